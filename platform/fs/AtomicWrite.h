#pragma once

#include "platform/fs/Outcome.h"
#include "platform/fs/Expected.h"
#include "platform/fs/SeenFile.h"

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace Fs {

// What a save gives: whether it worked and, when not, why (an Outcome), and the written file as
// seen by what wrote it, also when a step after the write failed; none when nothing was written
// or it cannot tell. There is none that does not say what happened.
struct [[nodiscard]] WriteResult : Outcome {
    WriteResult(const Outcome &outcome, const std::optional<SeenFile> &written = {})
        : Outcome(outcome), seen(written)
    {
    }
    std::optional<SeenFile> seen;
};

// Replaces a file by a staged one written beside it (StagedFile.h), synced, and renamed over it,
// so that a failed write leaves the old file whole; the folder is synced after the rename, so
// that a power loss cannot undo it, and the files left staged there by saves that never ended
// are removed. The file's permissions and extended attributes stay. An existing file without write permission is not
// replaced (its bits are checked, so this holds for root too). A file that may be written in a
// folder that takes no new file is written in place instead, and synced: the room for a longer
// content is reserved (past the file's end, which stays where it is) and the old content kept as
// a synced recovery copy in the system folder (RecoveryCopy.h) before its first byte is
// overwritten, and its old bytes are put back if a write, the cut or the sync fails; the file is
// held (HeldTarget) for the whole save, and one that another program replaces meanwhile refuses
// this save rather than make it wait. What then holds: a save refused before a byte changed
// (another program's save, no room, the size limit, no copy could be kept) leaves the file as it
// was, its modification time included, and so does a failed save whose file holds its old bytes
// again (put back, or never overwritten), named by the system's reason alone; a failed save whose
// file may hold anything else (a full copy-on-write disk, room freed by the cut and taken
// meanwhile) says that the file may be damaged and names the copy, which stays; a save that never
// ended (a kill, a crash) leaves the copy, which the next start names (leftRecoveryCopies).
// `write` fills the staged file and says whether it succeeded. A file refused as read-only says so
// (Outcome::readOnly). The file is held (HeldTarget) from before it is compared with `expected`
// until what takes its place has its stamp taken: a file that is not as the writer expects it
// (changed since it was seen, gone, or made where there was none) is not replaced
// (Outcome::changed), whatever it expects: a replace the user confirmed is held too. A file whose
// last writer wins (Expected::lastWriterWins) is held only to be written in place, as before
// another program's save in place. What makes way for the write (Expected::makingWay) is taken
// back when the write then fails with the file as it was.
// `sync` leaves the folder to the caller to settle (settleFolder) once, after the many files it
// writes there.
enum class FolderSync { Now, ByCaller };
WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                            const Expected &expected, FolderSync sync = FolderSync::Now);

// Syncs a folder, so that the renames made in it reach the disk, and removes the files that
// stopped saves left there.
Outcome settleFolder(const QString &folder);
// Syncs a folder's entries (a file created or renamed there) to disk; a file system that cannot
// sync folders counts as synced. When it fails, the system's reason.
Outcome syncFolder(const QString &folder);

} // namespace Fs
