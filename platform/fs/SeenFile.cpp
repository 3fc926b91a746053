/*
 * Records how a file looked when it was read, so that a later look can tell whether another
 * program changed it. SeenFile::of takes the descriptor's stamp, and adds a digest only when the
 * last modification is under two seconds old; that digest comes from the caller or is read through
 * pread. readSeen reads the whole file and builds a SeenFile from a digest of exactly those bytes.
 * It keeps the result only when the stamp before, the stamp after and the byte count agree, and
 * otherwise tries again, up to eight times.
 */
#include "platform/fs/SeenFile.h"

#include "platform/fs/Digest.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <time.h>
#include <unistd.h>

namespace Fs {

namespace {

// How long after its last modification a file's stamp is sure to show the next one.
constexpr time_t SettledSeconds = 2;

// A failed clock read leaves `now` at zero, so the file counts as unsettled and gets a digest. A
// file modified at second 100 and seen at 101 is also unsettled, since 1 < 2.
bool settled(const FileStamp &stamp)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - stamp.modified.tv_sec >= SettledSeconds;
}

// A digest of the file open as `fd`, read from its start a block at a time; none when it cannot be
// read whole.
std::optional<quint64> digestAt(int fd, off_t size)
{
    // The buffer holds at most 1 MiB, or the whole file when it is smaller, so a 3 MiB file takes
    // three reads.
    QByteArray block(qsizetype(std::min<off_t>(size, off_t(1) << 20)), Qt::Uninitialized);
    Digest digest;
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(fd, block.data(), size_t(std::min<off_t>(block.size(), size - at)), at);
        if (got < 0 && errno == EINTR)
            continue;
        // A zero read before `size` is reached means the file shrank, so no digest is given.
        if (got <= 0)
            return std::nullopt;
        digest.add(QByteArrayView(block.constData(), got));
        at += got;
    }
    return digest.value();
}

} // namespace

std::optional<SeenFile> SeenFile::of(int fd, const KnownDigest &known)
{
    const std::optional<FileStamp> stamp = FileStamp::of(fd);
    if (!stamp)
        return std::nullopt;
    SeenFile seen{*stamp, std::nullopt};
    if (settled(*stamp))
        return seen;
    // A digest taken from bytes the caller already holds avoids reading the file a second time.
    if (known)
        seen.digest = known();
    if (!seen.digest)
        seen.digest = digestAt(fd, stamp->size);
    // Changed while it was read: the next look tells it from this one.
    const std::optional<FileStamp> after = FileStamp::of(fd);
    // The digest may come from bytes that changed during the read, so the stamp is taken again and
    // compared with the one from before.
    if (!seen.digest || !after || !after->sameContent(*stamp))
        return std::nullopt;
    return seen;
}

bool SeenFile::stillAt(int fd) const
{
    const std::optional<FileStamp> now = FileStamp::of(fd);
    if (!now || !now->sameContent(stamp))
        return false;
    // Without a kept digest, the stamp alone decides.
    return !digest || digestAt(fd, now->size) == digest;
}

std::optional<SeenBytes> readSeen(int fd)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<FileStamp> before = FileStamp::of(fd);
        if (!before)
            return std::nullopt;
        // Reading stops at the stamped size even if the file has grown since. The later stamp
        // check then rejects that attempt.
        QByteArray bytes(qsizetype(before->size), Qt::Uninitialized);
        qsizetype at = 0;
        for (ssize_t got = 1; at < bytes.size() && got != 0;) {
            got = ::pread(fd, bytes.data() + at, size_t(bytes.size() - at), off_t(at));
            if (got < 0 && errno != EINTR)
                return std::nullopt;
            // An interrupted read adds nothing and is retried at the same offset.
            at += std::max<ssize_t>(got, 0);
        }
        bytes.truncate(at);
        // The digest is made from the bytes just read, so SeenFile::of does not read the file
        // again.
        const std::optional<SeenFile> seen = SeenFile::of(fd, [&bytes] { return Digest::of(bytes); });
        if (seen && seen->stamp.sameContent(*before) && at == before->size)
            return SeenBytes{bytes, *seen};
    }
    return std::nullopt;
}

std::optional<SeenBytes> readSeen(const QString &path)
{
    // An empty path gives none without trying to open anything.
    if (path.isEmpty())
        return std::nullopt;
    const Result<LockFile> file = openRegularDescriptor(nativePath(path));
    return file ? readSeen(file->descriptor()) : std::nullopt;
}

} // namespace Fs
