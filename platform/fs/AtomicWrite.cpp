#include "platform/fs/AtomicWrite.h"

#include "platform/fs/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Fs {

namespace {

// The rename is an entry of the folder: until the folder reaches the disk, a power loss can
// undo it. Empty when synced; a file system that cannot sync folders (EINVAL) counts as synced.
QString syncFolder(const QString &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncErrno = errno;
    ::close(fd);
    return synced ? QString() : QString::fromLocal8Bit(std::strerror(syncErrno));
}

} // namespace

WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QString file = nativePath(path);
    const QFileInfo info(file);
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writable)))
        return {WriteResult::ReadOnly, QStringLiteral("the file is read-only.")};
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly))
        return {WriteResult::Io, output.errorString()};
    if (!write(output)) {
        output.cancelWriting();
        return {WriteResult::Io, output.errorString()};
    }
    if (!output.commit())
        return {WriteResult::Io, output.errorString()};
    const QString unsynced = syncFolder(file);
    if (!unsynced.isEmpty())
        return {WriteResult::Io,
                QStringLiteral("the file was replaced, but its folder could not be synced to disk: %1")
                    .arg(unsynced)};
    return {};
}

} // namespace Fs
