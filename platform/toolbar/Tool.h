#pragma once

#include "platform/toolbar/ToolList.h"

#include <QObject>
#include <QString>
#include <memory>

namespace Toolbar {

enum class ToolKind {
    Button,      // a command
    StateButton, // a command with a checked state
    Menu,        // opens a list of tools
    Separator,   // a line between groups of tools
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
// state is shared by every place that shows it, and `changed` tells those places (the actions
// that show it) when its caption, visibility, enabled or checked state changes.
class Tool : public QObject {
    Q_OBJECT
public:
    Tool(QString id, ToolKind kind, QString caption = {});

    const QString &id() const { return m_id; }
    ToolKind kind() const { return m_kind; }

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption);
    const QString &group() const { return m_group; }
    void setGroup(const QString &group) { m_group = group; }
    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);

    bool hasMenu() const { return m_menu != nullptr; }
    // The tool's menu; 91 when the tool is no menu tool.
    ToolMenu &Menu();
    const ToolMenu &Menu() const;

signals:
    void changed();

private:
    // Stores a shown property and tells the places that show it, when the value is new.
    template <class T>
    void update(T &member, const T &value);

    QString m_id;
    ToolKind m_kind;
    QString m_caption;
    QString m_group;
    QString m_tag;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_checked = false;
    std::unique_ptr<ToolMenu> m_menu;
};

QString toolKindName(ToolKind kind);
// False when `name` names no kind.
bool toolKindFromName(const QString &name, ToolKind &kind);

} // namespace Toolbar
