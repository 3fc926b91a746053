#pragma once

#include <QString>
#include <QStringList>

// What the suite uses of the file-system object. Paths may come in Windows form ("a\b"):
// they are mapped to "/" here, at the boundary, and nowhere else.
namespace Fs {

// "\" turned into "/".
QString nativePath(const QString &path);

// The suite's rule for the separators of a stored path: a path holding a drive colon or
// starting with two backslashes keeps the Windows form ("/" becomes "\"); any other takes "/".
QString validPath(const QString &path);

// The system's text for an error number (errno), as the user is told why.
QString systemReason(int number);

// True for an existing regular file only (a folder does not count).
bool FileExists(const QString &path);
bool FolderExists(const QString &path);

// True for an existing file that writes refuse to replace: one without any write permission
// bit, or one this user may not write. The bits count for root too, who may write anything.
bool FileReadOnly(const QString &path);

// Whether two paths name one file: the same text, or, their links followed, the same file (device
// and inode) whatever the spelling of its path (another link to its folder, a second hard link).
bool sameFile(const QString &a, const QString &b);

// The names of a folder's own files (no subfolders), sorted by name, without the files that
// saves stage (StagedFile.h); empty when the folder does not exist.
QStringList FolderFiles(const QString &path);

enum SpecialFolder { WindowsFolder = 0 };

// Special folder 0 is the system folder: $ILBRAND_HOME when set, else
// $XDG_CONFIG_HOME/ilbrand (~/.config/ilbrand). Other numbers give an empty text.
QString GetSpecialFolder(int folder);

} // namespace Fs
