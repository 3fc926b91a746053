/*
 * Builds the catalog tool bar from two static tables. Band lays out the General bar in its order,
 * and PopUps builds menus whose entries reuse tools already in the collection. Each tool is added
 * once to the tool bar's shared collection and then placed on the band or in a menu, so one tool
 * can appear in both places. buttonIds and areaTools read the same identifiers, for pictures and
 * for per-pane enabling.
 */
#include "designer/catalog/CatalogToolbar.h"

namespace Halvane::CatalogToolbar {

using Toolbar::ToolKind;
using Toolbar::ToolPtr;

namespace {

struct Item {
    const char *id; // nullptr: a separator
    const char *caption;
};

// The band, in its order.
const std::initializer_list<Item> Band = {
    {"ID_GeneralProperties", "General Properties"},
    {"ID_Documentation", "Documentation"},
    {nullptr, nullptr},
    {"ID_NewProfile", "New Profile"},
    {"ID_DuplicateProfile", "Duplicate Profile"},
    {"ID_EditProfile", "Edit Profile"},
    {"ID_DeleteProfile", "Delete Profile"},
    {"ID_ImportProfiles", "Import Profiles"},
    {nullptr, nullptr},
    {"ID_ExpandAll", "Expand All"},
    {"ID_CollapseAll", "Collapse All"},
    {"ID_NewRootMenuItem", "New Root Menu Item"},
    {"ID_NewMenuItem", "New Menu Item"},
    {"ID_EditMenuItem", "Edit Menu Item"},
    {"ID_DeleteMenuItem", "Delete Menu Item"},
    {"ID_Languages", "Languages"},
    {nullptr, nullptr},
    {"ID_AddJobs", "Add Jobs"},
    {"ID_RemoveJobs", "Remove Jobs"},
    {"ID_RefreshJobs", "Refresh Jobs"},
};

struct PopUp {
    const char *id;
    const char *caption;
    std::initializer_list<const char *> entries;
};

const std::initializer_list<PopUp> PopUps = {
    {"ID_ProfilesMenues", "ProfilesMenues",
     {"ID_NewProfile", "ID_DuplicateProfile", "ID_EditProfile", "ID_DeleteProfile"}},
    {"ID_MenuItems", "MenuItems", {"ID_NewRootMenuItem", "ID_NewMenuItem", "ID_EditMenuItem", "ID_DeleteMenuItem"}},
    {"ID_JobsMenues", "JobsMenues", {"ID_AddJobs", "ID_RemoveJobs", "ID_RefreshJobs"}},
};

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QStringList texts(std::initializer_list<const char *> ids)
{
    QStringList list;
    for (const char *id : ids)
        list.append(text(id));
    return list;
}

} // namespace

std::shared_ptr<Toolbar::ToolBar> make()
{
    auto toolbar = std::make_shared<Toolbar::ToolBar>();
    Toolbar::ToolCollection &tools = toolbar->Tools();
    // A single separator tool is created and placed at every null entry of the band, so all the
    // separators share it.
    const ToolPtr separator = tools.Add(QStringLiteral("separator"), ToolKind::Separator);
    auto band = toolbar->AddBar(GeneralBar);
    for (const Item &item : Band) {
        if (!item.id) {
            band->Tools().Add(separator);
            continue;
        }
        const QString id = text(item.id);
        // Only ID_Languages becomes a combo box; every other named entry becomes a button.
        const ToolKind kind = id == LanguagesTool ? ToolKind::ComboBox : ToolKind::Button;
        band->Tools().Add(tools.Add(id, kind, text(item.caption)));
    }
    // The menus are built after the band, because their entries look up by id the tools that the
    // band loop has already added.
    for (const PopUp &popUp : PopUps) {
        const ToolPtr menu = tools.Add(text(popUp.id), ToolKind::Menu, text(popUp.caption));
        for (const char *entry : popUp.entries)
            menu->Menu().Tools().Add(tools.Item(text(entry)));
    }
    return toolbar;
}

QStringList buttonIds()
{
    QStringList ids;
    for (const Item &item : Band) {
        // Separators and the language combo are left out, because only buttons take a picture.
        if (item.id && text(item.id) != LanguagesTool)
            ids.append(text(item.id));
    }
    return ids;
}

QStringList areaTools(qint16 area)
{
    switch (area) {
    case 0:
        return texts({"ID_EditProfile", "ID_DuplicateProfile", "ID_DeleteProfile"});
    case 1:
        return texts({"ID_ExpandAll", "ID_CollapseAll", "ID_Languages", "ID_NewRootMenuItem", "ID_NewMenuItem",
                      "ID_EditMenuItem", "ID_DeleteMenuItem"});
    case 2:
        return texts({"ID_RemoveJobs", "ID_RefreshJobs"});
    // An unknown area number yields an empty list, so it sets the state of no tool.
    default:
        return {};
    }
}

} // namespace Halvane::CatalogToolbar
