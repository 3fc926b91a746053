#pragma once

#include "platform/toolbar/ToolBar.h"

#include <QStringList>
#include <memory>

namespace Halvane {

// The main window's tool bar as the designer defines it: the bars "Menu Bar" (the menus File,
// Jobs, Tools, Window and Help) and "General", every tool with its ID and built-in caption, the
// recent-files tools hidden, and "ID_Catalog" and "ID_View", which stand on no bar.
namespace MainToolbar {

inline const QString MenuBar = QStringLiteral("Menu Bar");
inline const QString GeneralBar = QStringLiteral("General");
inline const QString WindowMenu = QStringLiteral("ID_Window");
inline const QString WindowListGroup = QStringLiteral("WindowList");
inline const QString SeparatorId = QStringLiteral("separator");

std::shared_ptr<Toolbar::ToolBar> make();

// The keys of the main window's pictures (its image list): a picture for each of these tools,
// and "ID_Disconnect" for the status bar.
QStringList pictureKeys();

} // namespace MainToolbar

} // namespace Halvane
