#include "platform/fs/HeldTarget.h"

#include "platform/fs/FileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace Fs {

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
    const QByteArray to = QFile::encodeName(target);
    const bool replacing = exists() || expected.takesWhatever();
    const int renamed = replacing ? ::rename(from.constData(), to.constData())
                                  : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (renamed == 0)
        return {};
    // A file system that cannot rename without replacing links the new name, which fails alike.
    if (!replacing && errno == EINVAL && ::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return {};
    }
    if (!replacing && errno == EEXIST)
        return Outcome::changedFile();
    return Outcome::failed(QStringLiteral("\"%1\" could not be replaced: %2").arg(target, systemReason(errno)));
}

} // namespace Fs
