#include "platform/fs/HeldTarget.h"

#include "platform/fs/FileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Fs {

namespace {

Outcome notReplaced(const QString &target, int number)
{
    return Outcome::failed(QStringLiteral("\"%1\" could not be replaced: %2").arg(target, systemReason(number)));
}

// Whether the claim open as `claim` is still the empty file at `name` that it was made as.
bool stillClaimed(const LockFile &claim, const QByteArray &name)
{
    struct stat status {};
    return claim.hasName(name) && ::fstat(claim.descriptor(), &status) == 0 && status.st_size == 0;
}

// Renames `from` to `target` where no file is, without renameat2's no-replace nor a hard link:
// an empty file made there exclusively claims the name (a file there already is another
// program's: Outcome::changed), held as a replaced file is so that no other held writer comes in,
// and the rename replaces that claim. A failure removes the claim while it is still that empty
// file. A reader may meet the empty claim for that moment.
Outcome renameOverClaim(const QByteArray &from, const QString &target)
{
    const QByteArray to = QFile::encodeName(target);
    const LockFile claim(::open(to.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!claim.isOpen())
        return errno == EEXIST ? Outcome::changedFile() : notReplaced(target, errno);
    const Result<HeldTarget> held = HeldTarget::holdNew(claim.descriptor());
    Outcome renamed;
    // Another held writer that took the claim before its hold came at a file of this name.
    if (!held)
        renamed = held.heldElsewhere() ? Outcome::changedFile() : held.outcome();
    else if (!stillClaimed(claim, to))
        renamed = Outcome::changedFile();
    else if (::rename(from.constData(), to.constData()) != 0)
        renamed = notReplaced(target, errno);
    if (!renamed && stillClaimed(claim, to))
        ::unlink(to.constData());
    return renamed;
}

} // namespace

Result<HeldTarget> HeldTarget::take(const QString &target, const Expected &expected)
{
    const QByteArray name = QFile::encodeName(target);
    // Whatever cannot be opened to be replaced counts as none.
    Result<LockFile> taken = LockFile::take(name, LockFile::Mode::Replacement, LockFile::regularFile(name, O_RDWR));
    if (taken.missing())
        return expected.matches(-1) ? Result<HeldTarget>(HeldTarget()) : Outcome::changedFile();
    if (taken.heldElsewhere()) {
        const QString holder = LockFile::holder(target);
        return Outcome::lockedElsewhere(
            QStringLiteral("another program%1 is saving it; save again once that save is done.")
                .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder)));
    }
    if (!taken)
        return taken.outcome();
    HeldTarget held(std::move(*taken));
    if (!expected.matches(held.descriptor()))
        return Outcome::changedFile();
    return held;
}

Result<HeldTarget> HeldTarget::holdNew(int fd)
{
    LockFile made(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!made.isOpen())
        return Outcome::systemFailure(errno);
    if (const Outcome locked = made.tryLock(LockFile::Mode::Replacement); !locked)
        return locked;
    return HeldTarget(std::move(made));
}

HeldTarget &HeldTarget::operator=(HeldTarget &&other) noexcept
{
    if (this != &other) {
        release();
        m_lock = std::move(other.m_lock);
    }
    return *this;
}

void HeldTarget::release()
{
    if (!m_lock.isOpen())
        return;
    m_lock.unlock(LockFile::Mode::Replacement);
    m_lock.close();
}

Result<QByteArray> HeldTarget::read() const
{
    QByteArray bytes;
    QFile file;
    if (!exists())
        return bytes;
    if (file.open(descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && file.seek(0))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Outcome::failed(file.errorString());
    return bytes;
}

Outcome HeldTarget::renameOver(const QByteArray &from, const QString &target, const Expected &expected) const
{
    if (!exists() && !expected.takesWhatever())
        return renameWithoutReplacing(from, target);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) == 0)
        return {};
    return notReplaced(target, errno);
}

Outcome renameWithoutReplacing(const QByteArray &from, const QString &target)
{
    const QByteArray to = QFile::encodeName(target);
    int renamed = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // A file system that cannot rename without replacing links the new name, which fails alike;
    // one without hard links either has the name claimed first.
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
        renamed = ::link(from.constData(), to.constData());
        if (renamed == 0)
            ::unlink(from.constData());
        else if (errno != EEXIST)
            return renameOverClaim(from, target);
    }
    if (renamed == 0)
        return {};
    return errno == EEXIST ? Outcome::changedFile() : notReplaced(target, errno);
}

} // namespace Fs
