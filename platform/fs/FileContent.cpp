/*
 * Checks an open file's bytes against given ones, and whether its last byte ends a line.
 */
#include "platform/fs/FileContent.h"

#include "platform/fs/RegularFile.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace Fs {

bool fileHolds(int fd, const QByteArray &bytes)
{
    struct stat status {};
    // A different size decides at once, with no read.
    if (::fstat(fd, &status) != 0 || status.st_size != bytes.size())
        return false;
    QFile file;
    // The seek matters because the descriptor's offset may lie anywhere, such as at the end after
    // a write; `fd` stays open.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0))
        return false;
    return file.readAll() == bytes && file.error() == QFileDevice::NoError;
}

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return openRegularFile(file).ok() && fileHolds(file.handle(), bytes);
}

bool endsMidLine(int fd)
{
    struct stat status {};
    char last = '\n';
    // An empty file counts as not ending mid-line; pread leaves the offset where it was.
    return ::fstat(fd, &status) == 0 && status.st_size > 0 && ::pread(fd, &last, 1, status.st_size - 1) == 1
           && last != '\n';
}

} // namespace Fs
