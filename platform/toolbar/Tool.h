#pragma once

#include "platform/toolbar/ToolList.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace Toolbar {

enum class ToolKind {
    Button,         // a command
    StateButton,    // a command with a checked state; state buttons sharing a group are exclusive
    Menu,           // opens a list of tools
    Separator,      // a line between groups of tools
    ComboBox,       // a text box with a drop-down list of entries
    TextBox,        // a one-line text box
    DropDownButton, // a command with an arrow that opens a list of tools
};

// The menu of a menu tool: the tools it lists, in order.
class ToolMenu {
public:
    ToolList &Tools() { return m_tools; }
    const ToolList &Tools() const { return m_tools; }

private:
    ToolList m_tools;
};

// One tool of a tool bar. The same tool may stand on several bars and in several menus; its
// state is shared by every place that shows it.
class Tool {
public:
    Tool(QString id, ToolKind kind, QString caption = {});

    const QString &id() const { return m_id; }
    ToolKind kind() const { return m_kind; }

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    // What the tool does, in a sentence (shown as its tip).
    const QString &description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    const QString &group() const { return m_group; }
    void setGroup(const QString &group) { m_group = group; }
    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    // The text of a text box or of a box with a list.
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The entries of a box with a list, in order.
    const QStringList &items() const { return m_items; }
    void setItems(const QStringList &items) { m_items = items; }

    bool hasMenu() const { return m_menu != nullptr; }
    // The list of a menu tool or of a drop-down button; 91 for any other tool.
    ToolMenu &Menu();
    const ToolMenu &Menu() const;

private:
    QString m_id;
    ToolKind m_kind;
    QString m_caption;
    QString m_description;
    QString m_group;
    QString m_tag;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_checked = false;
    QString m_text;
    QStringList m_items;
    std::unique_ptr<ToolMenu> m_menu;
};

QString toolKindName(ToolKind kind);
// False when `name` names no kind.
bool toolKindFromName(const QString &name, ToolKind &kind);

} // namespace Toolbar
