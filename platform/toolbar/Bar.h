#pragma once

#include "platform/toolbar/ToolList.h"

#include <QString>

namespace Toolbar {

enum class DockArea { Top, Bottom, Left, Right };

QString dockAreaName(DockArea area);
// False when `name` names no area.
bool dockAreaFromName(const QString &name, DockArea &area);

// One bar of a tool bar: where it is docked and which tools it shows, in order.
class Bar {
public:
    explicit Bar(QString name, bool menuBar = false) : m_name(std::move(name)), m_menuBar(menuBar) {}

    const QString &name() const { return m_name; }
    bool isMenuBar() const { return m_menuBar; }

    DockArea area() const { return m_area; }
    void setArea(DockArea area) { m_area = area; }
    // Row within its area, counted from 0 at the window's edge towards its middle.
    qint32 row() const { return m_row; }
    void setRow(qint32 row) { m_row = row; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    ToolList &Tools() { return m_tools; }
    const ToolList &Tools() const { return m_tools; }

private:
    QString m_name;
    bool m_menuBar;
    DockArea m_area = DockArea::Top;
    qint32 m_row = 0;
    bool m_visible = true;
    ToolList m_tools;
};

} // namespace Toolbar
