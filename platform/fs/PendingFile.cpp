#include "platform/fs/PendingFile.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/Digest.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/HeldTarget.h"
#include "platform/fs/LockFile.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/WriteThrough.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Fs {

namespace {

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
    return info.absolutePath() + QStringLiteral("/.") + nameHash(info.fileName()) + QLatin1Char('.') + nameHash(owner)
           + QStringLiteral(".ilbpending");
}

// What the kept files of a pending file's records are named by, a random part and ".ilbkept" after it.
QString keptStem(const QString &pending)
{
    return pending.left(pending.size() - qsizetype(sizeof "ilbpending" - 1));
}

// Renames `from` to a kept file of its own after `stem` (a random part, then ".ilbkept"), never
// over another kept file: each was named in the error log as kept, and stays. Its path.
Result<QString> renameKept(const QString &from, const QString &stem)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString kept = stem + randomPart() + QStringLiteral(".ilbkept");
        const Outcome renamed = renameWithoutReplacing(QFile::encodeName(from), kept);
        if (renamed)
            return kept;
        if (!renamed.changed())
            return renamed;
    }
    return Outcome::systemFailure(EEXIST);
}

// Syncs `folder`, where a file of this layer was made or renamed, saying so when that fails.
Outcome folderSynced(const QString &folder)
{
    const Outcome synced = syncFolder(folder);
    if (synced)
        return synced;
    return Outcome::failed(QStringLiteral("the folder could not be synced to disk: %1").arg(synced.reason()));
}

// A new pending file, created exclusively with the target's permissions, owner and group
// (StagedFile.h's takeOwnership), a new file's when there is no target; or why not
// (Outcome::exists when there is one already).
Result<LockFile> createPending(const QByteArray &path, const QString &target)
{
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    LockFile made(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         replacing ? existing.st_mode & 07777 : 0666));
    if (!made.isOpen())
        return errno == EEXIST ? Outcome::existingFile() : Outcome::systemFailure(errno);
    if (replacing) {
        if (const Outcome given = takeOwnership(made.descriptor(), path, existing); !given)
            return given;
    }
    return made;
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

// A pending file opened: the file, its inode, and whether it was made here.
struct OpenedPending {
    LockFile file;
    ino_t inode = 0;
    bool created = false;
};

// Why the pending name `path` could not be opened, the system's `failure` unless what stands there
// says more: something other than a regular file (a socket gives ENXIO).
Outcome unopened(const QString &path, const Outcome &failure)
{
    struct stat there {};
    const bool regular = ::lstat(QFile::encodeName(path).constData(), &there) != 0 || S_ISREG(there.st_mode);
    return regular ? failure : Outcome::failed(notRegular(path));
}

// Opens the pending file at `path` of `file`, made when missing and `create` is set; or why not
// (Outcome::missing when there is none to hold).
Result<OpenedPending> openPending(const QString &path, const QString &file, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        OpenedPending opened{LockFile(::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))};
        if (!opened.file.isOpen() && errno == ENOENT) {
            if (!create)
                return Outcome::missingFile();
            Result<LockFile> made = createPending(name, file);
            if (made.exists())
                continue;
            if (!made)
                return unopened(path, made.outcome());
            opened = {std::move(*made), 0, true};
        } else if (!opened.file.isOpen()) {
            return unopened(path, Outcome::systemFailure(errno));
        }
        struct stat status {};
        if (::fstat(opened.file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode))
            return Outcome::failed(notRegular(path));
        opened.inode = status.st_ino;
        return opened;
    }
}

// A pending or kept file opened to be looked at, never through a link nor waiting to open.
LockFile openToLook(const QString &path)
{
    return LockFile(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

// What the pending or kept file open as `file` holds; empty when it is no regular file or cannot
// be read.
QByteArray recordIn(const LockFile &file)
{
    struct stat status {};
    QByteArray record;
    QFile input;
    if (::fstat(file.descriptor(), &status) == 0 && S_ISREG(status.st_mode)
        && input.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        record = input.readAll();
    return record;
}

} // namespace

PendingFile::PendingFile(PendingFile &&other) noexcept
    : m_lock(std::move(other.m_lock)), m_path(std::move(other.m_path)), m_target(std::move(other.m_target)),
      m_entrySynced(other.m_entrySynced), m_digest(std::exchange(other.m_digest, std::nullopt))
{
}

PendingFile &PendingFile::operator=(PendingFile &&other) noexcept
{
    if (this != &other) {
        release();
        m_lock = std::move(other.m_lock);
        m_path = std::move(other.m_path);
        m_target = std::move(other.m_target);
        m_entrySynced = other.m_entrySynced;
        m_digest = std::exchange(other.m_digest, std::nullopt);
    }
    return *this;
}

PendingFile::~PendingFile()
{
    release();
}

Result<PendingFile> PendingFile::hold(const QString &target, const QString &owner, bool create,
                                      const PendingReservations &reserved, const LockFile::Wait &wait)
{
    const QString file = resolved(target);
    const QString path = pendingPathOf(file, owner);
    bool created = false;
    ino_t inode = 0;
    const auto open = [&]() -> Result<LockFile> {
        Result<OpenedPending> opened = openPending(path, file, create);
        if (!opened)
            return opened.outcome();
        created = opened->created;
        inode = opened->inode;
        return std::move(opened->file);
    };
    Result<LockFile> taken = LockFile::take(QFile::encodeName(path), LockFile::Mode::Exclusive, open, wait);
    if (taken.missing())
        return PendingFile();
    if (!taken)
        return taken.outcome();
    PendingFile held;
    held.m_lock = std::move(*taken);
    held.m_path = path;
    held.m_target = file;
    // A file made here, or one another holder made, may not have its entry on disk yet.
    held.m_entrySynced = !created && reserved.value(path) == quint64(inode);
    return held;
}

Result<QByteArray> PendingFile::read() const
{
    struct stat status {};
    if (::fstat(m_lock.descriptor(), &status) != 0)
        return Outcome::systemFailure(errno);
    QByteArray record(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype at = 0;
    while (at < record.size()) {
        const ssize_t got = ::pread(m_lock.descriptor(), record.data() + at, size_t(record.size() - at), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? Outcome::systemFailure(errno)
                           : Outcome::failed(QStringLiteral("\"%1\" ended early.").arg(m_path));
        at += got;
    }
    return record;
}

Outcome PendingFile::write(const std::function<bool(QIODevice &)> &write)
{
    if (FileReadOnly(m_target))
        return Outcome::readOnlyFile();
    m_digest.reset();
    if (::ftruncate(m_lock.descriptor(), 0) != 0 || ::lseek(m_lock.descriptor(), 0, SEEK_SET) != 0)
        return Outcome::systemFailure(errno);
    Digest digest;
    Outcome written = writeThrough(m_lock.descriptor(), write, &digest);
    if (written && ::fdatasync(m_lock.descriptor()) != 0)
        written = Outcome::systemFailure(errno);
    if (written && !m_entrySynced) {
        written = folderSynced(QFileInfo(m_path).absolutePath());
        m_entrySynced = written.ok();
    }
    if (!written) {
        // Half a record is none.
        (void)::ftruncate(m_lock.descriptor(), 0);
        return written;
    }
    m_digest = digest.value();
    return written;
}

QStringList keptRecordsOf(const QString &pending)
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
    m_digest.reset();
    return ::ftruncate(m_lock.descriptor(), 0) == 0 ? Outcome() : Outcome::systemFailure(errno);
}

Result<QString> PendingFile::setAside()
{
    const Result<QString> kept = renameKept(m_path, keptStem(m_path));
    if (kept)
        m_path = *kept;
    return kept;
}

Result<QString> keepRecord(const QString &target, const QString &owner, const QByteArray &record)
{
    const QString file = resolved(target);
    const Result<StagedFile> staged = createStagedFile(file);
    if (!staged)
        return staged.outcome();
    const int fd = staged->file.descriptor();
    Outcome written =
        writeThrough(fd, [&record](QIODevice &output) { return output.write(record) == record.size(); });
    if (written && ::fdatasync(fd) != 0)
        written = Outcome::systemFailure(errno);
    const Result<QString> kept =
        written ? renameKept(staged->path, keptStem(pendingPathOf(file, owner))) : Result<QString>(written);
    if (!kept) {
        ::unlink(QFile::encodeName(staged->path).constData());
        return kept;
    }
    if (const Outcome synced = folderSynced(QFileInfo(*kept).absolutePath()); !synced)
        return synced;
    // The lock goes with the descriptor, once the kept file has its name.
    return kept;
}

WriteResult PendingFile::putInPlace(const Expected &expected)
{
    if (FileReadOnly(m_target))
        return Outcome::readOnlyFile();
    const Result<HeldTarget> held = HeldTarget::take(m_target, expected);
    if (!held)
        return held.outcome();
    const Result<HeldTarget> heldNew = HeldTarget::holdNew(m_lock.descriptor());
    if (!heldNew)
        return heldNew.outcome();
    if (held->exists()) {
        if (const Outcome kept = copyAttributes(held->descriptor(), m_lock.descriptor()); !kept)
            return kept;
    }
    if (const Outcome renamed = held->renameOver(QFile::encodeName(m_path), m_target, expected); !renamed)
        return renamed;
    // Seen while still held: the name is the target's now, and the lock goes with the descriptor.
    const std::optional<SeenFile> seen = SeenFile::of(m_lock.descriptor(), [this] { return m_digest; });
    m_lock.close();
    return {Outcome(), seen};
}

void PendingFile::release()
{
    if (!m_lock.isOpen())
        return;
    struct stat status {};
    if (m_path.endsWith(QLatin1String(".ilbpending")) && ::fstat(m_lock.descriptor(), &status) == 0
        && status.st_size == 0)
        ::unlink(QFile::encodeName(m_path).constData());
    m_lock.close();
}

QString pendingFilePath(const QString &target, const QString &owner)
{
    return pendingPathOf(resolved(target), owner);
}

Result<PendingReservations> reservePending(const QStringList &targets, const QString &owner,
                                           const PendingReservations &reserved)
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
        Result<LockFile> made = createPending(QFile::encodeName(path), file);
        // One there already (left, or another publication's) is held when its turn comes.
        if (made.exists())
            continue;
        if (!made)
            return fail(made.reason());
        struct stat status {};
        const bool known = ::fstat(made->descriptor(), &status) == 0;
        const QString reason = known ? QString() : systemReason(errno);
        made->close();
        if (!known)
            return fail(reason);
        created.insert(path, quint64(status.st_ino));
        folders.insert(QFileInfo(path).absolutePath());
    }
    for (const QString &folder : std::as_const(folders)) {
        if (const Outcome synced = folderSynced(folder); !synced)
            return fail(synced.reason());
    }
    return created;
}

void dropReserved(const PendingReservations &reserved)
{
    for (auto it = reserved.cbegin(); it != reserved.cend(); ++it) {
        const QByteArray name = QFile::encodeName(it.key());
        const LockFile file(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (file.isOpen() && file.tryLock(LockFile::Mode::Exclusive).ok() && ::fstat(file.descriptor(), &opened) == 0
            && opened.st_size == 0 && quint64(opened.st_ino) == it.value() && file.hasName(name))
            ::unlink(name.constData());
    }
}

QByteArray pendingRecordIn(const QString &path)
{
    const LockFile file = openToLook(path);
    return file.isOpen() ? recordIn(file) : QByteArray();
}

PendingLook lookAtPendingFile(const QString &path)
{
    const LockFile file = openToLook(path);
    if (!file.isOpen())
        return {};
    const bool held = file.tryLock(LockFile::Mode::Shared).heldElsewhere();
    return {recordIn(file), held};
}

} // namespace Fs
