#pragma once

#include <QString>

namespace Halvane::General {

// True when an open document of the designer has that path (blanks around and letter case
// aside): the documents' save commands refuse such a path.
bool ExistFile(const QString &path);

} // namespace Halvane::General
