#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures drawn for the designer (SVG, built into the program).
namespace Halvane::Pictures {

// The picture of a key: a tool ID ("ID_New"), "CHECK", "Halvane" (the program's own) or
// "Splash"; a null icon for a key without picture. "CHECK" shows on a checked tool alone.
QIcon picture(const QString &key);

// The splash picture (drawn at its size when the program is built).
QPixmap splash();

} // namespace Halvane::Pictures
