#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What a save writes before it takes its target's place: a hidden file beside the target,
// ".<name>.<ten random letters or digits>.ilbsave", locked (flock) for as long as its save runs.
// A save that never ended (a kill, a crash, a power loss) leaves one that no one holds: it is
// never taken for a document, and the next save in its folder removes it.
namespace Fs {

// A pending file (writePending, AtomicWrite.h) ends in ".ilbpending" instead and is kept until
// its owner puts it in place or drops it: saves leave it.
enum class Staging { Save, Pending };

// Whether the file's name is a staged or pending file's.
bool IsStagedFile(const QString &path);

// A new staged file for `target`, created exclusively and locked, with the permissions a new
// file gets (the umask applies) or, when the target exists, the target's own. Its descriptor
// (the lock goes with it), or -1 with errno set; `staged` receives its path.
int CreateStagedFile(const QString &target, QString &staged, Staging staging = Staging::Save);

// The pending files of a folder, by the path of their target (in the folder's absolute, clean
// path), each target's sorted by name.
QHash<QString, QStringList> PendingFilesIn(const QString &folder);

// Removes the staged files of `folder` that no save holds any more.
void RemoveLeftStagedFiles(const QString &folder);

} // namespace Fs
