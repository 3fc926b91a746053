/*
 * Builds the tool bar from two static tables. Menus lists each menu with its items; every item
 * with an ID becomes a button, registered in the collection and added to its menu. GeneralItems
 * names tools by ID only, so each of its IDs must already be in Menus. One separator tool is
 * registered once and shared by every separator position. A null ID marks a separator in both
 * tables.
 */
#include "designer/shell/MainToolbar.h"

namespace Halvane::MainToolbar {

using Toolbar::ToolKind;
using Toolbar::ToolPtr;

namespace {

// make tests `id`, not `caption`, to tell a separator.
struct Item {
    const char *id;
    const char *caption; // nullptr: a separator
};

struct Menu {
    const char *id;
    const char *caption;
    std::initializer_list<Item> items;
};

// Both fields are null; it stands in each menu's item list for the shared separator tool.
const Item Separator{nullptr, nullptr};

const std::initializer_list<Menu> Menus = {
    {"ID_File", "&File",
     {{"ID_New", "New"}, {"ID_Open", "Open"}, {"ID_Close", "Close"}, {"ID_CloseAll", "Close All"}, Separator,
      {"ID_Save", "Save"}, {"ID_SaveAs", "Save As ..."}, {"ID_SaveAll", "Save All"}, Separator,
      {"ID_MRU1", "MRU1"}, {"ID_MRU2", "MRU2"}, {"ID_MRU3", "MRU3"}, {"ID_MRU4", "MRU4"}, Separator,
      {"ID_Exit", "Exit"}}},
    {"ID_Jobs", "&Jobs",
     {{"ID_Connect", "Connect"}, {"ID_Manage", "Manage"}, {"ID_Synchronize", "Synchronize"},
      {"ID_ObjectProperties", "Object Properties"}}},
    {"ID_Tools", "&Tools", {{"ID_Options", "Options"}, {"ID_DocumentationLanguages", "Documentation Languages"}}},
    {"ID_Window", "&Window",
     {{"ID_ArrangeIcons", "Arrange Icons"}, {"ID_Cascade", "Cascade"}, {"ID_TileHorizontally", "Tile Horizontally"},
      {"ID_TileVertically", "TileVertically"}}},
    {"ID_Help", "Help", {{"ID_About", "About"}}},
};

// Each null entry becomes the shared separator on the General bar.
const std::initializer_list<const char *> GeneralItems = {
    "ID_New",     "ID_Open",   "ID_Save",        "ID_SaveAll", nullptr,
    "ID_Connect", "ID_Manage", "ID_Synchronize", nullptr,      "ID_Options",
    "ID_DocumentationLanguages"};

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

std::shared_ptr<Toolbar::ToolBar> make()
{
    auto toolbar = std::make_shared<Toolbar::ToolBar>();
    Toolbar::ToolCollection &tools = toolbar->Tools();
    // Registered once and added wherever a separator stands, in a menu or on a bar.
    const ToolPtr separator = tools.Add(SeparatorId, ToolKind::Separator);
    auto menuBar = toolbar->AddBar(MenuBar, true);
    for (const Menu &menu : Menus) {
        const ToolPtr menuTool = tools.Add(text(menu.id), ToolKind::Menu, text(menu.caption));
        for (const Item &item : menu.items) {
            // An item with an ID is registered here and nowhere else, so an ID repeated in Menus
            // would be added to the collection twice.
            const ToolPtr tool = item.id ? tools.Add(text(item.id), ToolKind::Button, text(item.caption)) : separator;
            menuTool->Menu().Tools().Add(tool);
        }
        menuBar->Tools().Add(menuTool);
    }
    // ID_MRU1 to ID_MRU4 are all File menu items, so each lookup finds a tool, which starts
    // hidden.
    for (int i = 1; i <= 4; ++i)
        tools.Item(QStringLiteral("ID_MRU%1").arg(i))->setVisible(false);

    auto general = toolbar->AddBar(GeneralBar);
    // Looks each ID up instead of adding it: ID_New, ID_Open, ID_Save, ID_SaveAll, ID_Connect,
    // ID_Manage, ID_Synchronize, ID_Options and ID_DocumentationLanguages were all made by the
    // menu loop.
    for (const char *id : GeneralItems)
        general->Tools().Add(id ? tools.Item(text(id)) : separator);

    // Registered in the collection but placed on no bar or menu, as is ID_View.
    tools.Add(QStringLiteral("ID_Catalog"), ToolKind::Button, QStringLiteral("Catalog ..."));
    tools.Add(QStringLiteral("ID_View"), ToolKind::Menu, QStringLiteral("&View"));
    return toolbar;
}

QStringList pictureKeys()
{
    // ID_Disconnect and ID_Profiles are keys of pictures that make adds no tool for, while the
    // Window menu's tools have no key here.
    return {QStringLiteral("ID_New"),         QStringLiteral("ID_Open"),
            QStringLiteral("ID_Close"),       QStringLiteral("ID_CloseAll"),
            QStringLiteral("ID_Save"),        QStringLiteral("ID_SaveAs"),
            QStringLiteral("ID_SaveAll"),     QStringLiteral("ID_Exit"),
            QStringLiteral("ID_Connect"),     QStringLiteral("ID_Disconnect"),
            QStringLiteral("ID_Manage"),      QStringLiteral("ID_Synchronize"),
            QStringLiteral("ID_ObjectProperties"), QStringLiteral("ID_Options"),
            QStringLiteral("ID_DocumentationLanguages"), QStringLiteral("ID_About"),
            QStringLiteral("ID_Catalog"),     QStringLiteral("ID_Profiles")};
}

} // namespace Halvane::MainToolbar
