#pragma once

#include <QString>

namespace Fs {

// The text in installed data files that stands for the system folder's absolute path.
inline constexpr char16_t SystemFolderMarker[] = u"@ILBRAND_HOME@";

// Lays the installed data into a ready system folder: copies every file and folder of
// `dataDir` into `target` (made when missing), writing the marker in text files (.xml, .lng,
// .sk, .xslt) as target's absolute path. Existing files are replaced. Returns an empty text
// on success, otherwise what failed, naming the file.
QString laySystemFolder(const QString &dataDir, const QString &target);

} // namespace Fs
