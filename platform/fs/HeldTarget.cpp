#include "platform/fs/HeldTarget.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace Fs {

Result<HeldTarget> HeldTarget::take(const QString &target, const std::optional<SeenFile> &expected)
{
    const QByteArray name = QFile::encodeName(target);
    // Whatever cannot be opened to be replaced counts as none.
    Result<LockFile> taken = LockFile::take(name, LockFile::Mode::Replacement, LockFile::regularFile(name, O_RDWR));
    if (taken.missing())
        return HeldTarget();
    if (taken.heldElsewhere())
        return Outcome::lockedElsewhere(
            QStringLiteral("another program is saving it; save again once that save is done."));
    if (!taken)
        return taken.outcome();
    HeldTarget held(std::move(*taken));
    if (expected && !expected->stillAt(held.descriptor()))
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

} // namespace Fs
