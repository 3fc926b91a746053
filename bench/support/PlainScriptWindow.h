#pragma once

#include <QString>

namespace Bench {

// The sensor control's window built from bare Qt widgets, its four script boxes (the general
// script and the three levels', each showing `level`) holding the scripts as plain text: shown,
// painted once, the scripts read back as a save does, closed. The baseline of the sensor window's
// cycle; returns whether the boxes gave the scripts back whole.
bool showPlainScripts(const QString &general, const QString &level);

} // namespace Bench
