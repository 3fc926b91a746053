#include "platform/fs/AtomicWrite.h"

#include "platform/fs/DescriptorOutput.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StagedFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace Fs {

namespace {

QString errnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The rename is an entry of the folder: until the folder reaches the disk, a power loss can
// undo it. Empty when synced; a file system that cannot sync folders (EINVAL) counts as synced.
QString syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errnoText(errno);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncErrno = errno;
    ::close(fd);
    return synced ? QString() : errnoText(syncErrno);
}

// Where a write to `file` lands: a link is followed to the file it names, as a replacement
// of the link itself would cut it.
QString landingPath(const QString &file)
{
    const QFileInfo info(file);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    return QDir::cleanPath(info.absoluteFilePath());
}

// Fills the staged file and syncs it; the descriptor stays open (and the file locked) on success.
WriteResult fill(int fd, const QByteArray &staged, const std::function<bool(QIODevice &)> &write)
{
    const auto fail = [&](const QString &reason) {
        ::unlink(staged.constData());
        ::close(fd);
        return WriteResult{WriteResult::Io, reason};
    };
    DescriptorOutput output;
    if (!output.openOn(fd))
        return fail(output.errorString());
    const bool written = write(output) && output.error() == QFileDevice::NoError;
    const QString reason = output.errorString();
    output.close();
    if (!written)
        return fail(reason);
    if (::fdatasync(fd) != 0)
        return fail(errnoText(errno));
    return {};
}

// QSaveFile's direct-write fallback, for a file whose folder takes no new file beside it: the
// content is gathered first, so that a write that fails or is refused leaves the file untouched,
// then written over the file where it stands, cut to its length and synced. Only that last write
// failing (a full disk) can leave the file damaged, which the staged save is there to avoid.
WriteResult writeInPlace(const QString &target, const std::function<bool(QIODevice &)> &write)
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!write(content))
        return {WriteResult::Io, content.errorString()};
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {WriteResult::Io, errnoText(errno)};
    DescriptorOutput output;
    const bool written = output.openOn(fd) && output.write(content.data()) == content.size();
    const QString reason = output.errorString();
    output.close();
    const bool synced = written && ::ftruncate(fd, content.size()) == 0 && ::fsync(fd) == 0;
    const int syncErrno = errno;
    ::close(fd);
    if (!written)
        return {WriteResult::Io, reason};
    if (!synced)
        return {WriteResult::Io, errnoText(syncErrno)};
    return {};
}

WriteResult renameOver(const QByteArray &staged, const QString &target)
{
    if (::rename(staged.constData(), QFile::encodeName(target).constData()) == 0)
        return {};
    const QString reason = errnoText(errno);
    ::unlink(staged.constData());
    return {WriteResult::Io, QStringLiteral("\"%1\" could not be replaced: %2").arg(target, reason)};
}

// After a rename into the folder: the folder synced, and what stopped saves left there removed.
WriteResult settle(const QString &folder)
{
    const QString unsynced = syncFolder(folder);
    RemoveLeftStagedFiles(folder);
    if (!unsynced.isEmpty())
        return {WriteResult::Io,
                QStringLiteral("the file was replaced, but its folder could not be synced to disk: %1").arg(unsynced)};
    return {};
}

} // namespace

WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QString file = nativePath(path);
    if (FileReadOnly(file))
        return {WriteResult::ReadOnly, QStringLiteral("the file is read-only.")};
    const QString target = landingPath(file);
    QString staged;
    const int fd = CreateStagedFile(target, staged);
    if (fd < 0) {
        const int createErrno = errno;
        if ((createErrno == EACCES || createErrno == EPERM) && QFileInfo(target).isFile())
            return writeInPlace(target, write);
        return {WriteResult::Io, errnoText(createErrno)};
    }
    const QByteArray stagedName = QFile::encodeName(staged);
    if (WriteResult filled = fill(fd, stagedName, write); !filled)
        return filled;
    // The lock goes with the descriptor, once the rename took the staged name away.
    const WriteResult renamed = renameOver(stagedName, target);
    ::close(fd);
    if (!renamed)
        return renamed;
    return settle(QFileInfo(target).absolutePath());
}

WriteResult SettleFolder(const QString &folder)
{
    return settle(nativePath(folder));
}

QString SyncFolder(const QString &folder)
{
    return syncFolder(folder);
}

} // namespace Fs
