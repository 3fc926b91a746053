/*
 * Copies the extended attributes of one open file to another: flistxattr gives the names,
 * NUL-separated, and each value is read with fgetxattr and set with fsetxattr. Both reads go
 * through readSized, which asks for the size first and reads again when the attribute grew in
 * between. EPERM and ENOTSUP are passed over, for both the list and each attribute. Any other
 * failure stops the copy at that attribute, with its name and the system's reason; attributes
 * already set on `to` stay.
 */
#include "platform/fs/Attributes.h"

#include "platform/fs/FileSystem.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/xattr.h>

namespace Fs {

namespace {

bool passedOver(int number)
{
    return number == EPERM || number == ENOTSUP;
}

// What `read` gives, asked first for its size and then into a buffer of that size, again while
// it grew in between (ERANGE); the error number when it fails.
std::optional<QByteArray> readSized(const std::function<ssize_t(char *, size_t)> &read, int &number)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        // A failed size query keeps its own errno, which the break below records.
        if (size < 0)
            break;
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        // With a size of zero there is nothing to read, so the second call is skipped. If a list
        // of 40 bytes grows to 60 between the two calls, the read fails with ERANGE and the loop
        // asks again.
        const ssize_t got = size == 0 ? 0 : read(bytes.data(), size_t(bytes.size()));
        if (got >= 0) {
            bytes.truncate(qsizetype(got));
            return bytes;
        }
        if (errno != ERANGE)
            break;
    }
    number = errno;
    return std::nullopt;
}

Outcome notKept(const QByteArray &name, int number)
{
    return Outcome::failed(QStringLiteral("the file's extended attribute \"%1\" could not be kept: %2")
                               .arg(QString::fromUtf8(name), systemReason(number)));
}

} // namespace

Outcome copyAttributes(int from, int to)
{
    int number = 0;
    const std::optional<QByteArray> names =
        readSized([from](char *list, size_t size) { return ::flistxattr(from, list, size); }, number);
    if (!names && passedOver(number))
        return {};
    if (!names)
        return Outcome::failed(
            QStringLiteral("the file's extended attributes could not be read: %1").arg(systemReason(number)));
    // The list ends in a NUL, so the split leaves an empty last name, skipped here.
    for (const QByteArray &name : names->split('\0')) {
        if (name.isEmpty())
            continue;
        const std::optional<QByteArray> value = readSized(
            [from, &name](char *bytes, size_t size) { return ::fgetxattr(from, name.constData(), bytes, size); },
            number);
        // One removed meanwhile is none to keep.
        if (!value && number != ENODATA && !passedOver(number))
            return notKept(name, number);
        // Flags of 0 create the attribute on `to` or replace one already there.
        if (value && ::fsetxattr(to, name.constData(), value->constData(), size_t(value->size()), 0) != 0
            && !passedOver(errno))
            return notKept(name, errno);
    }
    return {};
}

} // namespace Fs
