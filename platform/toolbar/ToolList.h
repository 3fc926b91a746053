#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace Toolbar {

class Tool;
using ToolPtr = std::shared_ptr<Tool>;

// An ordered list of tools shown in one place (a menu or a bar), numbered from 1.
class ToolList {
public:
    qint32 Count() const { return static_cast<qint32>(m_tools.size()); }
    // The tool at a position from 1; 9 when there is none.
    ToolPtr Item(qint16 position) const;
    // The first tool with that ID; 5 when there is none.
    ToolPtr Item(const QString &id) const;
    bool Exists(const QString &id) const;

    void Add(const ToolPtr &tool);
    // Takes every entry of that tool out of this list.
    void Remove(const QString &id);
    void Clear() { m_tools.clear(); }

    auto begin() const { return m_tools.begin(); }
    auto end() const { return m_tools.end(); }

private:
    QList<ToolPtr> m_tools;
};

} // namespace Toolbar
