#pragma once

#include "platform/toolbar/ToolBar.h"

#include <QStringList>
#include <memory>

namespace Halvane {

// The catalog window's tool bar: the band "General" with every command, the display-language
// combo "ID_Languages", and the pop-up menus of the three panes, whose entries are the same tools.
namespace CatalogToolbar {

inline const QString GeneralBar = QStringLiteral("General");
inline const QString LanguagesTool = QStringLiteral("ID_Languages");
inline const QString ProfilesMenu = QStringLiteral("ID_ProfilesMenues");
inline const QString MenuItemsMenu = QStringLiteral("ID_MenuItems");
inline const QString JobsMenu = QStringLiteral("ID_JobsMenues");

std::shared_ptr<Toolbar::ToolBar> make();

// The button tools, each of which has a picture under its ID.
QStringList buttonIds();

// The tools whose enabled state an area (0 profiles, 1 menu tree, 2 jobs) sets.
QStringList areaTools(qint16 area);

} // namespace CatalogToolbar

} // namespace Halvane
