#pragma once

#include <QString>

namespace Halvane::General {

// The title of the designer's message boxes and dialogs: "Halvane" at start, then the text of the
// interface language.
QString AppTitle();
void SetAppTitle(const QString &title);

} // namespace Halvane::General
