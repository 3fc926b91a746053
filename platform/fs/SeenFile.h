#pragma once

#include "platform/fs/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace Fs {

// What a program last read from or wrote to a file, enough to tell later whether another program
// changed it since: its stamp and, when the file was modified so shortly before that a change
// made within the clock's coarse step (or a file system's two seconds) could leave the stamp as
// it was, a digest of its bytes, which then tells.
struct SeenFile {
    FileStamp stamp;
    std::optional<quint64> digest;

    // The digest of what a file holds (Digest.h), taken as its bytes were read or written; none
    // when the caller has none, and the file is then read for it.
    using KnownDigest = std::function<std::optional<quint64>()>;
    // The regular file open as `fd` as it is now; its digest, when one is needed, from `known`
    // or else read through `fd`. None when it cannot tell.
    static std::optional<SeenFile> of(int fd, const KnownDigest &known = {});

    // Whether the file open as `fd` is still as seen: the same file (device and inode) with the
    // same size and modification time (its change time alone may differ: a change of permissions
    // made and undone is none), and the same bytes when a digest was kept.
    bool stillAt(int fd) const;
};

// What a file holds, with how it was seen as it was read.
struct SeenBytes {
    QByteArray bytes;
    SeenFile seen;
};

// Reads the regular file open as `fd` from its start while it stays as it is (again when another
// program changes it meanwhile); none when it cannot be read, or keeps changing.
std::optional<SeenBytes> readSeen(int fd);
// The same for the regular file at `path` (its links followed); none also for no such file.
std::optional<SeenBytes> readSeen(const QString &path);

} // namespace Fs
