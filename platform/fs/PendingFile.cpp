#include "platform/fs/PendingFile.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/WriteThrough.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Fs {

namespace {

// How often a wait for another holder asks again, as the publishing dialog's wait does.
constexpr std::chrono::milliseconds HoldRetry{50};

// Where the file really is: a link, or a chain of links, is followed here to the file at its end.
QString resolved(const QString &target)
{
    const QFileInfo info(nativePath(target));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString pendingPathOf(const QString &target, const QString &owner)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + NameHash(info.fileName()) + QLatin1Char('.') + NameHash(owner)
           + QStringLiteral(".ilbpending");
}

// What the kept files of a pending file's records are named by, a random part and ".ilbkept" after it.
QString keptStem(const QString &pending)
{
    return pending.left(pending.size() - qsizetype(sizeof "ilbpending" - 1));
}

// Renames `from` to a kept file of its own after `stem` (a random part, then ".ilbkept"), never
// over another kept file: each was named in the error log as kept, and stays. `kept` receives its
// path.
Outcome renameKept(const QString &from, const QString &stem, QString &kept)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        kept = stem + RandomPart() + QStringLiteral(".ilbkept");
        if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(kept).constData(),
                        RENAME_NOREPLACE)
            == 0)
            return {};
        if (errno != EEXIST)
            return Outcome::systemFailure(errno);
    }
    return Outcome::systemFailure(EEXIST);
}

// The permissions the target has, for a file that is to take its place; a new file's otherwise.
mode_t modeFor(const QString &target)
{
    struct stat existing {};
    return ::stat(QFile::encodeName(target).constData(), &existing) == 0 ? existing.st_mode & 07777 : 0666;
}

// A new pending file, created exclusively with the target's permissions; -1 with errno set.
int createPending(const QByteArray &path, const QString &target)
{
    const mode_t mode = modeFor(target);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 && mode != 0666 && !GiveMode(fd, path, mode))
        return -1;
    return fd;
}

// What stands at a pending name that is no regular file, and that removing it lets publishing go on.
QString notRegular(const QString &path)
{
    struct stat there {};
    QString what = QStringLiteral("something other than a regular file");
    if (::lstat(QFile::encodeName(path).constData(), &there) == 0) {
        if (S_ISLNK(there.st_mode))
            what = QStringLiteral("a symbolic link");
        else if (S_ISDIR(there.st_mode))
            what = QStringLiteral("a directory");
        else if (S_ISFIFO(there.st_mode))
            what = QStringLiteral("a FIFO");
        else if (S_ISSOCK(there.st_mode))
            what = QStringLiteral("a socket");
        else if (S_ISCHR(there.st_mode) || S_ISBLK(there.st_mode))
            what = QStringLiteral("a device");
    }
    return QStringLiteral("\"%1\", where this file's pending publishing record belongs, is %2, which is never read "
                          "as one. Remove it to let publishing go on.")
        .arg(path, what);
}

} // namespace

PendingFile::PendingFile(PendingFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_target(std::move(other.m_target)),
      m_entrySynced(other.m_entrySynced)
{
}

PendingFile &PendingFile::operator=(PendingFile &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_target = std::move(other.m_target);
        m_entrySynced = other.m_entrySynced;
    }
    return *this;
}

PendingFile::~PendingFile()
{
    release();
}

Outcome PendingFile::hold(const QString &target, const QString &owner, bool create, PendingFile &held,
                          const PendingReservations &reserved, bool *heldElsewhere)
{
    held.release();
    // Told afresh by each call: a wait that asks again learns when the holder let go.
    if (heldElsewhere)
        *heldElsewhere = false;
    const QString file = resolved(target);
    const QString path = pendingPathOf(file, owner);
    const QByteArray name = QFile::encodeName(path);
    // The one holding the file's name: whoever removes or renames the name holds its lock, so
    // a holder that waited checks that its file still has the name once it holds it.
    for (;;) {
        bool created = false;
        int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && create) {
            fd = createPending(name, file);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0 && errno == ENOENT && !create)
            return {};
        if (fd < 0) {
            // What is there says more than the error of opening it (a socket gives ENXIO).
            const int openErrno = errno;
            struct stat there {};
            const bool regular = ::lstat(name.constData(), &there) != 0 || S_ISREG(there.st_mode);
            return regular ? Outcome::systemFailure(openErrno) : Outcome::failed(notRegular(path));
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Outcome::failed(notRegular(path));
        }
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockErrno = errno;
            ::close(fd);
            if (lockErrno != EWOULDBLOCK)
                return Outcome::systemFailure(lockErrno);
            if (heldElsewhere) {
                *heldElsewhere = true;
                return {};
            }
            // Asked again by name, never blocked on the file opened: a holder that renamed or
            // removed it and lives on keeps that file's lock.
            std::this_thread::sleep_for(HoldRetry);
            continue;
        }
        if (::lstat(name.constData(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) {
            ::close(fd);
            continue;
        }
        held.m_fd = fd;
        held.m_path = path;
        held.m_target = file;
        // A file made here, or one another holder made, may not have its entry on disk yet.
        held.m_entrySynced = !created && reserved.value(path) == quint64(opened.st_ino);
        return {};
    }
}

Outcome PendingFile::read(QByteArray &record) const
{
    record.clear();
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        return Outcome::systemFailure(errno);
    record.resize(qsizetype(status.st_size));
    qsizetype at = 0;
    while (at < record.size()) {
        const ssize_t got = ::pread(m_fd, record.data() + at, size_t(record.size() - at), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? Outcome::systemFailure(errno)
                           : Outcome::failed(QStringLiteral("\"%1\" ended early.").arg(m_path));
        at += got;
    }
    return {};
}

Outcome PendingFile::write(const std::function<bool(QIODevice &)> &write)
{
    if (FileReadOnly(m_target))
        return Outcome::readOnlyFile();
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return Outcome::systemFailure(errno);
    Outcome written = WriteThrough(m_fd, write);
    if (written && ::fdatasync(m_fd) != 0)
        written = Outcome::systemFailure(errno);
    if (written && !m_entrySynced) {
        const Outcome synced = SyncFolder(QFileInfo(m_path).absolutePath());
        m_entrySynced = synced.ok();
        if (!synced)
            written =
                Outcome::failed(QStringLiteral("the folder could not be synced to disk: %1").arg(synced.reason()));
    }
    if (!written) {
        // Half a record is none.
        (void)::ftruncate(m_fd, 0);
    }
    return written;
}

QStringList KeptRecordsOf(const QString &pending)
{
    const QFileInfo stem(keptStem(pending));
    QStringList kept;
    for (const QString &name : QDir(stem.absolutePath())
                                   .entryList({stem.fileName() + QStringLiteral("*.ilbkept")},
                                              QDir::Files | QDir::Hidden | QDir::System))
        kept.append(stem.dir().filePath(name));
    return kept;
}

Outcome PendingFile::clear()
{
    return ::ftruncate(m_fd, 0) == 0 ? Outcome() : Outcome::systemFailure(errno);
}

Outcome PendingFile::setAside(QString &kept)
{
    const Outcome renamed = renameKept(m_path, keptStem(m_path), kept);
    if (renamed)
        m_path = kept;
    return renamed;
}

Outcome KeepRecord(const QString &target, const QString &owner, const QByteArray &record, QString &kept)
{
    const QString file = resolved(target);
    QString staged;
    const int fd = CreateStagedFile(file, staged);
    if (fd < 0)
        return Outcome::systemFailure(errno);
    Outcome result =
        WriteThrough(fd, [&record](QIODevice &output) { return output.write(record) == record.size(); });
    if (result && ::fdatasync(fd) != 0)
        result = Outcome::systemFailure(errno);
    if (result)
        result = renameKept(staged, keptStem(pendingPathOf(file, owner)), kept);
    if (result) {
        if (const Outcome synced = SyncFolder(QFileInfo(kept).absolutePath()); !synced)
            result =
                Outcome::failed(QStringLiteral("the folder could not be synced to disk: %1").arg(synced.reason()));
    } else {
        ::unlink(QFile::encodeName(staged).constData());
    }
    // The lock goes with the descriptor, once the kept file has its name.
    ::close(fd);
    return result;
}

Outcome PendingFile::putInPlace()
{
    if (FileReadOnly(m_target))
        return Outcome::readOnlyFile();
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
        return Outcome::failed(QStringLiteral("\"%1\" could not be replaced: %2").arg(m_target, SystemReason(errno)));
    // The lock goes with the descriptor; the name is the target's now.
    ::close(std::exchange(m_fd, -1));
    return {};
}

void PendingFile::release()
{
    if (m_fd < 0)
        return;
    struct stat status {};
    if (m_path.endsWith(QLatin1String(".ilbpending")) && ::fstat(m_fd, &status) == 0 && status.st_size == 0)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(std::exchange(m_fd, -1));
}

QString PendingFilePath(const QString &target, const QString &owner)
{
    return pendingPathOf(resolved(target), owner);
}

Outcome reservePending(const QStringList &targets, const QString &owner, PendingReservations &reserved)
{
    PendingReservations created;
    QSet<QString> folders;
    const auto fail = [&](const QString &reason) {
        for (auto it = created.cbegin(); it != created.cend(); ++it)
            ::unlink(QFile::encodeName(it.key()).constData());
        return Outcome::failed(reason);
    };
    for (const QString &target : targets) {
        const QString file = resolved(target);
        const QString path = pendingPathOf(file, owner);
        if (created.contains(path) || reserved.contains(path) || FileReadOnly(file))
            continue;
        const int fd = createPending(QFile::encodeName(path), file);
        // One there already (left, or another publication's) is held when its turn comes.
        if (fd < 0 && errno == EEXIST)
            continue;
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0) {
            const QString reason = SystemReason(errno);
            if (fd >= 0)
                ::close(fd);
            return fail(reason);
        }
        ::close(fd);
        created.insert(path, quint64(status.st_ino));
        folders.insert(QFileInfo(path).absolutePath());
    }
    for (const QString &folder : std::as_const(folders)) {
        if (const Outcome synced = SyncFolder(folder); !synced)
            return fail(QStringLiteral("the folder could not be synced to disk: %1").arg(synced.reason()));
    }
    reserved.insert(created);
    return {};
}

void dropReserved(const PendingReservations &reserved)
{
    for (auto it = reserved.cbegin(); it != reserved.cend(); ++it) {
        const QByteArray name = QFile::encodeName(it.key());
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_size == 0
            && quint64(opened.st_ino) == it.value() && ::lstat(name.constData(), &named) == 0
            && named.st_ino == opened.st_ino)
            ::unlink(name.constData());
        ::close(fd);
    }
}

QByteArray PendingRecordIn(const QString &path, bool *held)
{
    if (held)
        *held = false;
    QFile input;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat status {};
    QByteArray record;
    if (held && ::flock(fd, LOCK_SH | LOCK_NB) != 0)
        *held = errno == EWOULDBLOCK;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && input.open(fd, QIODevice::ReadOnly))
        record = input.readAll();
    input.close();
    ::close(fd);
    return record;
}

QString PendingHolder(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // A line reads "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234567 0 EOF".
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(status.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(status.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(quint64(status.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 6 || fields.at(1) != QLatin1String("FLOCK") || fields.at(5) != file)
            continue;
        QFile program(QStringLiteral("/proc/%1/comm").arg(fields.at(4)));
        const QString name = program.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(program.readAll()).trimmed()
                                                                : QString();
        return name.isEmpty() ? QStringLiteral("PID %1").arg(fields.at(4))
                              : QStringLiteral("PID %1, %2").arg(fields.at(4), name);
    }
    return {};
}

} // namespace Fs
