#pragma once

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace Fs {

struct WriteResult {
    enum Failure { None, ReadOnly, Io };
    Failure failure = None;
    QString reason; // what failed, when it did
    explicit operator bool() const { return failure == None; }
};

// Replaces a file by a staged one written beside it (StagedFile.h), synced, and renamed over it,
// so that a failed write leaves the old file whole; the folder is synced after the rename, so
// that a power loss cannot undo it, and the files left staged there by saves that never ended
// are removed. The file's permissions stay. An existing file without write permission is not
// replaced (its bits are checked, so this holds for root too). A file that may be written in a
// folder that takes no new file is written in place instead, and synced.
// `write` fills the staged file and says whether it succeeded.
[[nodiscard]] WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write);

// A file written ahead of its target, to take the target's place later or never: synced with its
// folder, so that it outlives a kill or a power loss, and kept beside the target as a pending
// file (StagedFile.h) until its owner puts it in place or removes it. A read-only target fails
// as in writeAtomically.
[[nodiscard]] WriteResult writePending(const QString &target, const std::function<bool(QIODevice &)> &write,
                                       QString &pending);
// Pending files reserved for `targets` (each reserved once) ahead of their writes: created
// empty, with one sync of each of their folders for them all, so that a write into one
// (writeReserved) syncs its own data alone, its entry in the folder being on disk already. A
// read-only target gets none. Each target's pending file, by target, in `reserved`; an empty
// pending file stands for no record and goes as any other its owner drops.
[[nodiscard]] WriteResult reservePending(const QStringList &targets, QHash<QString, QString> &reserved);
// Writes a reserved pending file as writePending writes a new one; the file goes when it fails.
[[nodiscard]] WriteResult writeReserved(const QString &pending, const QString &target,
                                        const std::function<bool(QIODevice &)> &write);
// Puts a pending file in its target's place, as writeAtomically puts its staged file, but leaves
// the rest to the caller (SettleFolder), so that many files share it: until the folder's sync a
// power loss may undo the rename, which leaves the pending file as it stood.
[[nodiscard]] WriteResult putInPlace(const QString &pending, const QString &target);
// Syncs a folder, so that the renames made in it reach the disk, and removes the files that
// stopped saves left there.
[[nodiscard]] WriteResult SettleFolder(const QString &folder);

} // namespace Fs
