/*
 * Wraps one descriptor and its lock: flock for Shared and Exclusive, an open-file-description
 * record lock for Replacement. take opens by name through an Opener, locks without blocking, then
 * checks that the name still leads to the opened file, retrying on a mismatch; the waiting
 * overload repeats that through a caller's Wait. holder reads /proc/locks, and for record locks
 * scans every process's fdinfo, to name who blocks.
 */
#include "platform/fs/LockFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <chrono>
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
constexpr std::chrono::milliseconds Retry{50};

} // namespace

// The moved-from object keeps -1, so its destructor closes nothing.
LockFile::LockFile(LockFile &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

LockFile &LockFile::operator=(LockFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

LockFile::~LockFile()
{
    close();
}

Outcome LockFile::tryLock(Mode mode) const
{
    int locked;
    if (mode == Mode::Replacement) {
        // The zero l_start and l_len left by the brace initialiser cover the whole file, however
        // far it grows.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        // Each call is retried when a signal interrupts it, so EINTR is never reported.
        do
            locked = ::fcntl(m_fd, F_OFD_SETLK, &whole);
        while (locked != 0 && errno == EINTR);
    } else {
        const int kind = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        do
            locked = ::flock(m_fd, kind);
        while (locked != 0 && errno == EINTR);
    }
    if (locked == 0)
        return {};
    // A record lock held elsewhere may also read EACCES.
    const bool elsewhere = errno == EWOULDBLOCK || errno == EAGAIN || (mode == Mode::Replacement && errno == EACCES);
    // Any other errno, such as EBADF for a closed descriptor, becomes a plain system failure with
    // the system's text.
    return elsewhere ? Outcome::lockedElsewhere() : Outcome::systemFailure(errno);
}

void LockFile::unlock(Mode mode) const
{
    if (mode != Mode::Replacement) {
        ::flock(m_fd, LOCK_UN);
        return;
    }
    struct flock whole {};
    whole.l_type = F_UNLCK;
    whole.l_whence = SEEK_SET;
    ::fcntl(m_fd, F_OFD_SETLK, &whole);
}

bool LockFile::hasName(const QByteArray &name, Naming naming) const
{
    struct stat opened {};
    struct stat named {};
    if (::fstat(m_fd, &opened) != 0)
        return false;
    // Entry uses lstat, so a symbolic link at `name` never matches the file it leads to.
    const int found = naming == Naming::Entry ? ::lstat(name.constData(), &named) : ::stat(name.constData(), &named);
    return found == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

void LockFile::close()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

LockFile::Opener LockFile::regularFile(const QByteArray &name, int flags)
{
    return [name, flags]() -> Result<LockFile> {
        // O_NONBLOCK keeps the open from stalling on a FIFO at the name; O_NOFOLLOW makes a link
        // there fail to open.
        LockFile file(::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        // A failed open, a failed fstat and a non-regular file all report missing, whatever errno
        // says.
        if (!file.isOpen() || ::fstat(file.descriptor(), &opened) != 0 || !S_ISREG(opened.st_mode))
            return Outcome::missingFile();
        return file;
    };
}

Result<LockFile> LockFile::take(const QByteArray &name, Mode mode, const Opener &open, Naming naming)
{
    // Loops only while a file was opened and locked but no longer carries `name`, renamed or
    // replaced in between; each such round's file closes as `opened` goes out of scope.
    for (;;) {
        Result<LockFile> opened = open();
        if (!opened)
            return opened;
        if (const Outcome locked = opened->tryLock(mode); !locked)
            return locked;
        if (opened->hasName(name, naming))
            return opened;
    }
}

Result<LockFile> LockFile::take(const QByteArray &name, Mode mode, const Opener &open, const Wait &wait)
{
    Result<LockFile> taken = take(name, mode, open);
    // Success, a failure of another kind, or no wait returns the first attempt as is.
    if (!taken.heldElsewhere() || !wait)
        return taken;
    // Each attempt replaces `taken`, so after the wait it holds the last attempt's file or reason.
    const Outcome waited = waitFor(QFile::decodeName(name), [&] {
        taken = take(name, mode, open);
        return !taken.heldElsewhere();
    }, wait);
    if (!waited)
        return waited;
    return taken;
}

Outcome LockFile::waitFor(const QString &path, const std::function<bool()> &attempt, const Wait &wait)
{
    // The holder is looked up once, before waiting, so the text shown does not follow a change of
    // holder.
    return wait(holder(path), attempt) ? Outcome() : Outcome::waitGivenUp();
}

bool LockFile::waitQuietly(const QString &, const std::function<bool()> &done)
{
    // Asked again by name, never blocked on a file opened: a holder that renamed or removed it
    // and lives on keeps that file's lock.
    while (!done())
        std::this_thread::sleep_for(Retry);
    return true;
}

namespace {

// "PID <pid>, <program>", or "PID <pid>" when its program cannot be read.
QString namedProcess(const QString &pid)
{
    QFile program(QStringLiteral("/proc/%1/comm").arg(pid));
    const QString name = program.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(program.readAll()).trimmed()
                                                            : QString();
    return name.isEmpty() ? QStringLiteral("PID %1").arg(pid) : QStringLiteral("PID %1, %2").arg(pid, name);
}

// The process that has open the descriptor holding the record lock (OFDLCK) of the file `file`
// ("08:01:1234567"): the system lists such a lock with no process (-1), but lists it again in the
// descriptor's own entry under /proc/<pid>/fdinfo.
QString recordLockHolder(const QString &file)
{
    const QByteArray lock = " OFDLCK ";
    // Spaces around the id keep "08:01:12" from matching inside "08:01:123".
    const QByteArray id = ' ' + file.toLatin1() + ' ';
    for (const QFileInfo &process : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        process.fileName().toUInt(&number);
        if (!number)
            continue;
        for (const QFileInfo &descriptor : QDir(process.filePath() + QStringLiteral("/fdinfo")).entryInfoList(QDir::Files)) {
            QFile info(descriptor.filePath());
            if (!info.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = info.readAll();
            // The first descriptor entry holding both texts names the holder.
            if (text.contains(lock) && text.contains(id))
                return namedProcess(process.fileName());
        }
    }
    return {};
}

} // namespace

QString LockFile::holder(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // A line reads "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234567 0 EOF", or for a record lock
    // "2: OFDLCK ADVISORY  WRITE -1 08:01:1234567 0 EOF".
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(status.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(status.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(quint64(status.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    bool recordLock = false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Field 5 is the file id; lines of other files, or too short to hold one, are skipped.
        if (fields.size() < 6 || fields.at(5) != file)
            continue;
        // An flock lists its process in field 4 and answers at once; a record lock only marks that
        // the slower fdinfo scan is needed.
        if (fields.at(1) == QLatin1String("FLOCK"))
            return namedProcess(fields.at(4));
        recordLock = recordLock || fields.at(1) == QLatin1String("OFDLCK");
    }
    return recordLock ? recordLockHolder(file) : QString();
}

} // namespace Fs
