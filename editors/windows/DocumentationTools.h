#pragma once

#include "platform/toolbar/ToolBar.h"

#include <QList>
#include <QString>
#include <memory>

// The tools of the documentation editor: the bar "Formato", the colour menu "ID_Colors" and the
// context menu "ID_Popup", with the built-in captions and descriptions, in their order.
namespace Olmeret::DocumentationTools {

// A colour entry of the menu "ID_Colors": its tool ID and its colour (0x00BBGGRR).
struct ColourEntry {
    const char *id;
    const char *caption;
    qint32 value;
};

// White, Yellow, Red, Green, Cyan, Blue, Gray, Black, as the menu lists them.
const QList<ColourEntry> &colours();

// The font sizes of "ID_Size".
QStringList sizes();

std::shared_ptr<Toolbar::ToolBar> create();

} // namespace Olmeret::DocumentationTools
