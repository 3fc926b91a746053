#pragma once

#include "platform/fs/Outcome.h"

#include <QString>

namespace Fs {

// The text in installed data files that stands for the system folder's absolute path.
inline constexpr char16_t SystemFolderMarker[] = u"@ILBRAND_HOME@";

// Lays the installed data into a ready system folder: copies every file and folder of
// `dataDir` into `target` (made when missing), writing the marker in text files (.xml, .lng,
// .sk, .xslt, .wsdl) as target's absolute path. A file that the folder holds already is kept as
// it is: a user's settings, key and logs are never overwritten. When it fails, what failed,
// naming the file.
Outcome laySystemFolder(const QString &dataDir, const QString &target);

// The settings file of a system folder: a folder that holds it is in use.
inline constexpr char16_t SettingsFileName[] = u"Ilbrand.xml";

} // namespace Fs
