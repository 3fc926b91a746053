/*
 * Builds the sensor control's toolbar model and its pictures. The Tools table defines each tool
 * once in the model's collection, in group "General". The bar and the popup menu then take those
 * same items by id, so every id in BarTools and PopupTools must be in the collection. Pictures
 * come from the "tressik" set and are cached once in a static hash keyed by tool id.
 */
#include "controls/sensor/SensorTools.h"

#include "platform/widgets/PictureSet.h"

namespace Tressik::SensorTools {

using Toolbar::ToolKind;

namespace {

struct ToolEntry {
    const char *id;
    ToolKind kind;
    const char *caption;
};

// Table order is the order of addition to the collection; "&" marks the access-key letter in a
// caption.
const ToolEntry Tools[] = {
    {"ID_GeneralProperties", ToolKind::Button, "&General Properties"},
    {"ID_ScheduleProperties", ToolKind::Button, "&Schedule Properties"},
    {"ID_Documentation", ToolKind::Button, "&Documentation"},
    {"ID_Evaluate", ToolKind::Button, "Eva&luate"},
    {"ID_LabelDescription", ToolKind::Button, "Description"},
    {"ID_Description", ToolKind::Button, "Description"},
    {"ID_Copy", ToolKind::Button, "Copy"},
    {"ID_Cut", ToolKind::Button, "Cut"},
    {"ID_Paste", ToolKind::Button, "Paste"},
    {"ID_Colorize", ToolKind::Button, "Colorize"},
    {"ID_CheckSyntax", ToolKind::Button, "CheckSyntax"},
    {"ID_Popup", ToolKind::Menu, "Popup"},
};

// Also the id of a real collection item, so the bar lists can name it like any tool.
const char *const Separator = "separator";

const char *const BarTools[] = {"ID_GeneralProperties", "ID_ScheduleProperties", "ID_Documentation", Separator,
                                "ID_Evaluate"};
const char *const PopupTools[] = {"ID_Cut", "ID_Copy", "ID_Paste", Separator, "ID_Colorize", "ID_CheckSyntax"};

} // namespace

std::shared_ptr<Toolbar::ToolBar> create()
{
    auto model = std::make_shared<Toolbar::ToolBar>();
    Toolbar::ToolCollection &tools = model->Tools();
    // Added before the table, so the later Item lookups of Separator find it.
    tools.Add(QString::fromLatin1(Separator), ToolKind::Separator);
    for (const ToolEntry &entry : Tools)
        tools.Add(QString::fromLatin1(entry.id), entry.kind, QString::fromLatin1(entry.caption))
            ->setGroup(QStringLiteral("General"));
    const auto bar = model->AddBar(QStringLiteral("ToolBarJob"));
    for (const char *id : BarTools)
        bar->Tools().Add(tools.Item(QString::fromLatin1(id)));
    // ID_Popup is the only Menu tool; its menu takes the PopupTools entries, Cut first.
    Toolbar::ToolMenu &popup = tools.Item(QStringLiteral("ID_Popup"))->Menu();
    for (const char *id : PopupTools)
        popup.Tools().Add(tools.Item(QString::fromLatin1(id)));
    return model;
}

QIcon picture(const QString &name)
{
    // Built once, on the first call, and reused for every picture.
    static Widgets::PictureSet pictures(QStringLiteral("tressik"));
    return pictures.picture(name);
}

const QHash<QString, QIcon> &imgToolbar()
{
    // Runs once; the list holds every id in Tools, and only the separator has no picture.
    static const QHash<QString, QIcon> pictures = [] {
        QHash<QString, QIcon> images;
        for (const char *key : {"ID_ScheduleProperties", "ID_Documentation", "ID_GeneralProperties", "ID_Paste",
                                "ID_Colorize", "ID_Copy", "ID_Cut", "ID_CheckSyntax", "ID_Evaluate",
                                "ID_LabelDescription", "ID_Description", "ID_Popup"}) {
            const QString name = QString::fromLatin1(key);
            images.insert(name, picture(name));
        }
        return images;
    }();
    return pictures;
}

} // namespace Tressik::SensorTools
