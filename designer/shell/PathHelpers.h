#pragma once

#include <QString>

// Paths split at their last separator: "\" of the Windows form or "/", whichever comes later.
namespace Halvane::General {

// The folder part: what stands before the last separator. A drive keeps its backslash ("C:\a.mjf"
// gives "C:\") and the root its slash ("/a.mjf" gives "/"). A path without separator raises 5.
QString GetPathFolder(const QString &path);

// The file-name part: what follows the last separator, or the whole path when it has none.
QString GetPathFileName(const QString &path);

} // namespace Halvane::General
