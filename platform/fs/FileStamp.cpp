/*
 * Builds stamps from stat or fstat of regular files only and compares them field by field,
 * nanoseconds included; stillSettled and sameContent both reduce to that equality.
 */
#include "platform/fs/FileStamp.h"

#include <sys/stat.h>

namespace Fs {

namespace {

std::optional<FileStamp> stampOf(const struct stat &status)
{
    // A folder, pipe or device gives no stamp, so callers treat it as missing.
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QByteArray &file)
{
    struct stat status {};
    return ::stat(file.constData(), &status) == 0 ? stampOf(status) : std::nullopt;
}

std::optional<FileStamp> FileStamp::of(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? stampOf(status) : std::nullopt;
}

bool FileStamp::stillSettled(const QByteArray &file) const
{
    const std::optional<FileStamp> current = of(file);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // With modification at second 100, a check at 101 says no even when every field matches; from
    // 102 on it says yes.
    return current && *current == *this && now.tv_sec - modified.tv_sec >= 2;
}

bool FileStamp::sameContent(const FileStamp &other) const
{
    // Copying this stamp's change time into the other makes equality test every field but that
    // one.
    FileStamp changedAlike = other;
    changedAlike.changed = changed;
    return *this == changedAlike;
}

bool FileStamp::operator==(const FileStamp &other) const
{
    const auto same = [](const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified)
        && same(changed, other.changed);
}

} // namespace Fs
