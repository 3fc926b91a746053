#pragma once

#include "platform/toolbar/Bar.h"
#include "platform/toolbar/Tool.h"

#include <QList>
#include <QString>
#include <memory>

namespace Toolbar {

class ToolBar;

// Every tool of a tool bar, whether or not a bar or menu shows it.
class ToolCollection {
public:
    qint32 Count() const { return m_tools.Count(); }
    // 5 when no tool has that ID.
    ToolPtr Item(const QString &id) const { return m_tools.Item(id); }
    bool Exists(const QString &id) const { return m_tools.Exists(id); }

    // A new tool; 5 for an empty ID, 457 when the ID is taken.
    ToolPtr Add(const QString &id, ToolKind kind, const QString &caption = {});
    // Takes the tool off the tool bar: out of this collection, every menu and every bar.
    // 5 when no tool has that ID.
    void Remove(const QString &id);

    auto begin() const { return m_tools.begin(); }
    auto end() const { return m_tools.end(); }

private:
    friend class ToolBar;
    explicit ToolCollection(ToolBar &owner) : m_owner(owner) {}

    ToolBar &m_owner;
    ToolList m_tools;
};

// A window's tool bar: its tools, and the bars (a menu bar among them) that show them.
// The arrangement survives between runs in a layout file (XML) that LoadLayout and
// SaveLayout read and write.
class ToolBar {
public:
    ToolBar() = default;
    ToolBar(const ToolBar &) = delete;
    ToolBar &operator=(const ToolBar &) = delete;

    ToolCollection &Tools() { return m_tools; }
    const ToolCollection &Tools() const { return m_tools; }

    const QList<std::shared_ptr<Bar>> &Bars() const { return m_bars; }
    // A new bar; 5 for an empty name, 457 when the name is taken.
    std::shared_ptr<Bar> AddBar(const QString &name, bool menuBar = false);
    // The bar of that name, or nothing.
    std::shared_ptr<Bar> FindBar(const QString &name) const;

    // Replaces every tool and bar by those of the layout file. A file that cannot be read or
    // is no valid layout raises an error naming the file and leaves the tool bar as it was.
    void LoadLayout(const QString &path);
    // Writes the tools, their menus and the bars to the layout file, replacing it atomically.
    void SaveLayout(const QString &path) const;

private:
    friend class ToolCollection;

    ToolCollection m_tools{*this};
    QList<std::shared_ptr<Bar>> m_bars;
};

} // namespace Toolbar
