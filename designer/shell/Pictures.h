#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures drawn for the designer (SVG, built into the program).
namespace Halvane::Pictures {

// The picture of a key: a tool ID ("ID_New"), "CHECK", "Halvane" (the program's own) or
// "Splash"; a null icon for a key without picture.
QIcon picture(const QString &key);

// The splash picture at its own size.
QPixmap splash();

} // namespace Halvane::Pictures
