#pragma once

#include <sys/stat.h>

#include "platform/fs/LockFile.h"
#include "platform/fs/Outcome.h"
#include "platform/fs/Result.h"

#include <QByteArray>
#include <QString>

// What a save writes before it takes its target's place: a hidden file beside the target,
// ".<name hash>.<ten random letters or digits>.ilbsave", locked (LockFile) for as long as its save
// runs. A save that never ended (a kill, a crash, a power loss) leaves one that no one holds: it
// is never taken for a document, and the next save in its folder removes it. The names have one
// length whatever the target's name, so that a target whose name fills the folder's limit can
// still be saved.
namespace Fs {

// The sixteen hexadecimal digits that stand for a name (a file's, a server's) in staged and
// pending file names.
QString nameHash(const QString &name);
// The ten random letters or digits that make a staged or kept file's name its own.
QString randomPart();
// Gives the file just made at `path`, open as `fd`, to take the place of the file whose status
// is `target`, that file's permissions and, where this program may give them, its owner and
// group; when the permissions cannot be given, it is removed (its descriptor left to the caller
// to close), and why (Outcome::denied for want of permission).
Outcome takeOwnership(int fd, const QByteArray &path, const struct stat &target);

// Whether the file's name is a staged, pending (PendingFile.h) or kept pending file's.
bool isStagedFile(const QString &path);
// Whether it is a pending file's, and whether it is one for `owner`.
bool isPendingFile(const QString &name);
bool isPendingFileOf(const QString &name, const QString &owner);
// The hash of the target's name that a pending file's name begins with.
QString pendingTargetHash(const QString &name);

// A staged file: held (its lock goes with its descriptor), and its path.
struct StagedFile {
    LockFile file;
    QString path;
};

// A new staged file for `target`, created exclusively and locked, with the permissions a new
// file gets (the umask applies) or, when the target exists, the target's own; or why not
// (Outcome::denied when its folder takes no new file).
Result<StagedFile> createStagedFile(const QString &target);

// Removes the staged files of `folder` that no save holds any more.
void removeLeftStagedFiles(const QString &folder);

} // namespace Fs
