#include "platform/fs/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fs {

bool openRegularFile(QFile &file, QString &why)
{
    const QString name = file.fileName();
    // Without O_NONBLOCK, opening a pipe that no one writes to would wait for a writer; the type
    // is then checked on what was opened, so nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = QStringLiteral("The file \"%1\" cannot be read: %2").arg(name, qt_error_string(errno));
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        why = QStringLiteral("\"%1\" is not a regular file.").arg(name);
        return false;
    }
    // Reads of a regular file do not wait anyway; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        why = QStringLiteral("The file \"%1\" cannot be read: %2").arg(name, file.errorString());
        return false;
    }
    return true;
}

} // namespace Fs
