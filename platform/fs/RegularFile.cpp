#include "platform/fs/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fs {

Result<LockFile> openRegularDescriptor(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status {};
    if (::stat(encoded.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return Outcome::missingFile();
    LockFile file(::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return errno == ENOENT ? Outcome::missingFile() : Outcome::systemFailure(errno);
    if (::fstat(file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode))
        return Outcome::missingFile();
    return file;
}

Outcome openRegularFile(QFile &file)
{
    const QString name = file.fileName();
    const QByteArray encoded = QFile::encodeName(name);
    const Outcome notRegular = Outcome::failed(QStringLiteral("\"%1\" is not a regular file.").arg(name));
    // Anything else is refused before it is even opened: opening a pipe to read tells a writer
    // waiting on it that someone reads.
    struct stat status {};
    if (::stat(encoded.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return notRegular;
    // Should a pipe take the file's place meanwhile, O_NONBLOCK keeps the open from waiting for
    // a writer, and the type is checked again on what was opened.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Outcome::failed(QStringLiteral("The file \"%1\" cannot be read: %2").arg(name, qt_error_string(errno)));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return notRegular;
    }
    // Reads of a regular file do not wait anyway; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Outcome::failed(QStringLiteral("The file \"%1\" cannot be read: %2").arg(name, file.errorString()));
    }
    return {};
}

} // namespace Fs
