#include "platform/fs/HeldTarget.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Fs {

Outcome HeldTarget::take(const QString &target, HeldTarget &held)
{
    held.release();
    const QByteArray name = QFile::encodeName(target);
    const auto open = [&name] {
        const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat opened {};
        if (fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
            ::close(fd);
            errno = ENOENT;
            return -1;
        }
        return fd;
    };
    switch (LockFile::take(name, LockFile::Mode::Replacement, open, held.m_lock)) {
    case LockFile::Taken::Held:
    case LockFile::Taken::Unopened:
        return {};
    case LockFile::Taken::HeldElsewhere:
        return Outcome::failed(QStringLiteral("another program is saving it; save again once that save is done."));
    case LockFile::Taken::Failed:
        break;
    }
    return Outcome::systemFailure(errno);
}

Outcome HeldTarget::holdNew(int fd, HeldTarget &held)
{
    held.release();
    LockFile made(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!made.isOpen() || !made.tryLock(LockFile::Mode::Replacement))
        return Outcome::systemFailure(errno);
    held.m_lock = std::move(made);
    return {};
}

void HeldTarget::release()
{
    if (!m_lock.isOpen())
        return;
    m_lock.unlock(LockFile::Mode::Replacement);
    m_lock.close();
}

bool HeldTarget::isAsExpected(const std::optional<SeenFile> &expected) const
{
    return !expected || !exists() || expected->stillAt(descriptor());
}

std::optional<SeenFile> HeldTarget::seenNow() const
{
    return exists() ? SeenFile::of(descriptor()) : std::nullopt;
}

Outcome HeldTarget::read(QByteArray &bytes) const
{
    QFile file;
    bytes.clear();
    if (!exists())
        return {};
    if (file.open(descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && file.seek(0))
        bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? Outcome() : Outcome::failed(file.errorString());
}

} // namespace Fs
