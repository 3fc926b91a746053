/*
 * Gives menu-bearing tools their menus and converts tool kinds to and from the names used in
 * layout files.
 */
#include "platform/toolbar/Tool.h"

#include "platform/com/RuntimeError.h"

#include <array>
#include <utility>

namespace Toolbar {

namespace {

const std::array<std::pair<ToolKind, const char *>, 7> kindNames = {{
    {ToolKind::Button, "Button"},
    {ToolKind::StateButton, "StateButton"},
    {ToolKind::Menu, "Menu"},
    {ToolKind::Separator, "Separator"},
    {ToolKind::ComboBox, "ComboBox"},
    {ToolKind::TextBox, "TextBox"},
    {ToolKind::DropDownButton, "DropDownButton"},
}};

} // namespace

Tool::Tool(QString id, ToolKind kind, QString caption)
    : m_id(std::move(id)), m_kind(kind), m_caption(std::move(caption))
{
    // Only Menu and DropDownButton tools get a menu, and only here, so hasMenu() stays fixed for a
    // tool's life, as its kind does.
    if (m_kind == ToolKind::Menu || m_kind == ToolKind::DropDownButton)
        m_menu = std::make_unique<ToolMenu>();
}

ToolMenu &Tool::Menu()
{
    // Both overloads share the const body; the cast removes only the const that as_const added,
    // since *this is non-const here.
    return const_cast<ToolMenu &>(std::as_const(*this).Menu());
}

const ToolMenu &Tool::Menu() const
{
    // Asking for the menu of a tool that has none throws ErrObjectNotSet with the tool's ID.
    if (!m_menu) {
        throw Com::ComError(Com::ErrObjectNotSet,
                            QStringLiteral("%1: the tool \"%2\" has no menu")
                                .arg(Com::runtimeErrorText(Com::ErrObjectNotSet), m_id),
                            QStringLiteral("Toolbar"));
    }
    return *m_menu;
}

QString toolKindName(ToolKind kind)
{
    for (const auto &[value, name] : kindNames) {
        if (value == kind)
            return QString::fromLatin1(name);
    }
    // An enum value outside the table gives an empty name.
    return {};
}

bool toolKindFromName(const QString &name, ToolKind &kind)
{
    for (const auto &[value, text] : kindNames) {
        // Names match exactly and case-sensitively, as toolKindName writes them.
        if (name == QLatin1String(text)) {
            kind = value;
            return true;
        }
    }
    return false;
}

} // namespace Toolbar
