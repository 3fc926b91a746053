#pragma once

#include <QByteArray>

#include <optional>

#include <sys/types.h>
#include <time.h>

namespace Fs {

// What tells one state of a regular file from another without reading it: the file itself
// (device and inode), its size and its modification and change times. A reader that keeps what
// it made of a file hands it out again while the stamp stays the same.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    // The stamp of the regular file at `file` (encoded as the system names it); nothing for a
    // file that is missing or not regular.
    static std::optional<FileStamp> of(const QByteArray &file);
    // The stamp of the regular file open as `fd`, whatever its name is now.
    static std::optional<FileStamp> of(int fd);

    // Whether the file at `file` still has this stamp and was last modified long enough ago
    // that a later change must show in its times (a write within the clock's coarse step, or a
    // file system's two seconds, of the one seen could leave them as they were): what was read
    // of it since the stamp was taken may be kept.
    bool stillSettled(const QByteArray &file) const;

    bool operator==(const FileStamp &other) const;
    // Whether the two stamps differ in the change time alone: the same file with the same size and
    // modification time, whose permissions, owner or links may have changed, or which was renamed.
    bool sameContent(const FileStamp &other) const;
};

} // namespace Fs
