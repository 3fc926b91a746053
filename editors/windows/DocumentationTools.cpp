/*
 * Builds the documentation editor's tool model from static tables: every tool is registered once
 * in the ToolBar's collection, and the same ToolPtr is then added to the bar "Formato", to the two
 * colour menus and to the popup menu, so one tool object appears in several places. Lookups by ID
 * only work after registration, which fixes the order of steps in create.
 */
#include "editors/windows/DocumentationTools.h"

namespace Olmeret::DocumentationTools {

using Toolbar::ToolKind;
using Toolbar::ToolPtr;

namespace {

// id is the key that Item looks tools up by; an empty description means the tool has none.
struct ToolEntry {
    const char *id;
    ToolKind kind;
    const char *caption;
    const char *description;
};

const ToolEntry Tools[] = {
    {"ID_Languages", ToolKind::ComboBox, "Languages", ""},
    {"ID_SetDefaultForDisplay", ToolKind::Button, "Set Default for Display", ""},
    {"ID_Font", ToolKind::ComboBox, "&Font", "Changes the font of the selected text."},
    {"ID_Size", ToolKind::ComboBox, "Font &Size", "Changes the size of the selected text."},
    {"ID_Bold", ToolKind::StateButton, "&Bold", "Makes the selected text bold."},
    {"ID_Italic", ToolKind::StateButton, "&Italic", "Makes the selected text italic."},
    {"ID_Underline", ToolKind::StateButton, "&Underline", "Underlines the selected text."},
    {"ID_FontColor", ToolKind::DropDownButton, "Font Color", ""},
    {"ID_Left", ToolKind::StateButton, "&Align Left", "Aligns the selected text to the left."},
    {"ID_Center", ToolKind::StateButton, "&Center", "Centers the selected text."},
    {"ID_Right", ToolKind::StateButton, "Align &Right", "Aligns the selected text to the right."},
    {"ID_Cut", ToolKind::Button, "Cu&t", "Removes the selected text and places it on the Clipboard."},
    {"ID_Copy", ToolKind::Button, "&Copy", "Copies the selected text to the Clipboard."},
    {"ID_Paste", ToolKind::Button, "&Paste",
     "Inserts the contents of the Clipboard at the insertion point, and replaces any selection."},
    {"ID_Find", ToolKind::Button, "&Find", "Finds a text string within the current document."},
    {"ID_FindWhat", ToolKind::TextBox, "Find &What", "Text to be sought."},
    {"ID_Colors", ToolKind::Menu, "Colors", ""},
    {"ID_ColorMore...", ToolKind::Button, "More ...", ""},
    {"ID_Popup", ToolKind::Menu, "Popup", ""},
};

// A single tool stands for every separator; BarTools and PopupTools name it by this ID each time.
const char *const Separator = "separator";

// Every ID here and in PopupTools has to be registered by create before these lists are walked.
const char *const BarTools[] = {
    "ID_Languages", "ID_SetDefaultForDisplay", Separator, "ID_Font", "ID_Size", "ID_Bold", "ID_Italic",
    "ID_Underline", "ID_FontColor", Separator, "ID_Left", "ID_Center", "ID_Right", Separator, "ID_Cut",
    "ID_Copy", "ID_Paste", Separator, "ID_Find", "ID_FindWhat",
};

const char *const PopupTools[] = {
    "ID_Cut", "ID_Copy", "ID_Paste", Separator, "ID_Font", "ID_Size", "ID_Bold", "ID_Italic",
    "ID_Underline", "ID_FontColor", Separator, "ID_Left", "ID_Center", "ID_Right",
};

} // namespace

const QList<ColourEntry> &colours()
{
    // A function-local static, built on the first call and shared by reference afterwards.
    static const QList<ColourEntry> entries = {
        {"ID_ColorWhite", "White", 16777215}, {"ID_ColorYellow", "Yellow", 65535},
        {"ID_ColorRed", "Red", 255},          {"ID_ColorGreen", "Green", 65280},
        {"ID_ColorCyan", "Cyan", 16776960},   {"ID_ColorBlue", "Blue", 16711680},
        {"ID_ColorGray", "Gray", 12632256},   {"ID_ColorBlack", "Black", 0},
    };
    return entries;
}

QStringList sizes()
{
    return {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
            QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("36")};
}

std::shared_ptr<Toolbar::ToolBar> create()
{
    auto model = std::make_shared<Toolbar::ToolBar>();
    Toolbar::ToolCollection &tools = model->Tools();
    // The separator is registered first, apart from Tools, because the colour menus, the bar and
    // the popup all reuse it.
    tools.Add(QString::fromLatin1(Separator), ToolKind::Separator);
    for (const ToolEntry &entry : Tools) {
        const ToolPtr tool = tools.Add(QString::fromLatin1(entry.id), entry.kind, QString::fromLatin1(entry.caption));
        tool->setDescription(QString::fromLatin1(entry.description));
    }
    // The three alignment buttons get the same group name, "Align".
    for (const char *id : {"ID_Left", "ID_Center", "ID_Right"})
        tools.Item(QString::fromLatin1(id))->setGroup(QStringLiteral("Align"));
    const ToolPtr size = tools.Item(QStringLiteral("ID_Size"));
    size->setItems(sizes());
    // The starting size "10" is one of the sizes() entries.
    size->setText(QStringLiteral("10"));
    tools.Item(QStringLiteral("ID_Font"))->setText(QStringLiteral("Arial"));

    const ToolPtr colourMenu = tools.Item(QStringLiteral("ID_Colors"));
    const ToolPtr fontColour = tools.Item(QStringLiteral("ID_FontColor"));
    // Each colour is registered once and the same tool is added to both menus, so ID_Colors and
    // ID_FontColor list identical tools in colours() order.
    for (const ColourEntry &entry : colours()) {
        const ToolPtr tool = tools.Add(QString::fromLatin1(entry.id), ToolKind::Button, QString::fromLatin1(entry.caption));
        colourMenu->Menu().Tools().Add(tool);
        fontColour->Menu().Tools().Add(tool);
    }
    // Both menus end with the separator and "More ..." after the eight colours.
    for (const ToolPtr &menu : {colourMenu, fontColour}) {
        menu->Menu().Tools().Add(tools.Item(QString::fromLatin1(Separator)));
        menu->Menu().Tools().Add(tools.Item(QStringLiteral("ID_ColorMore...")));
    }

    const auto bar = model->AddBar(QStringLiteral("Formato"));
    for (const char *id : BarTools)
        bar->Tools().Add(tools.Item(QString::fromLatin1(id)));
    const ToolPtr popup = tools.Item(QStringLiteral("ID_Popup"));
    // The popup starts with the clipboard tools, unlike the bar, which starts with the language
    // tools.
    for (const char *id : PopupTools)
        popup->Menu().Tools().Add(tools.Item(QString::fromLatin1(id)));
    return model;
}

} // namespace Olmeret::DocumentationTools
