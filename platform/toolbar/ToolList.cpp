/*
 * Looks tools up in an ordered list, by position from 1 or by ID. Each lookup is a linear scan
 * that stops at the first match, and a miss is reported as a Com error with the source "Toolbar".
 */
#include "platform/toolbar/ToolList.h"

#include "platform/com/RuntimeError.h"
#include "platform/toolbar/Tool.h"

namespace Toolbar {

ToolPtr ToolList::Item(qint16 position) const
{
    // Positions run from 1 to size: with three tools, 3 gives m_tools[2], while 0 and 4 raise
    // ErrSubscript.
    if (position < 1 || position > m_tools.size())
        throw Com::runtimeError(Com::ErrSubscript, QStringLiteral("Toolbar"));
    return m_tools[position - 1];
}

ToolPtr ToolList::Item(const QString &id) const
{
    for (const ToolPtr &tool : m_tools) {
        if (tool->id() == id)
            return tool;
    }
    throw Com::ComError(Com::ErrInvalidCall,
                        QStringLiteral("%1: no tool with the ID \"%2\"")
                            .arg(Com::runtimeErrorText(Com::ErrInvalidCall), id),
                        QStringLiteral("Toolbar"));
}

bool ToolList::Exists(const QString &id) const
{
    for (const ToolPtr &tool : m_tools) {
        if (tool->id() == id)
            return true;
    }
    return false;
}

void ToolList::Add(const ToolPtr &tool)
{
    m_tools.append(tool);
}

void ToolList::Remove(const QString &id)
{
    // Add never checks for duplicates, so this takes out every entry with the ID, not only the
    // first.
    m_tools.removeIf([&id](const ToolPtr &tool) { return tool->id() == id; });
}

} // namespace Toolbar
