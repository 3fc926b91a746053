/*
 * Keeps the tool bar's tools and bars in order. ToolCollection::Add and ToolBar::AddBar refuse an
 * empty ID or name and one already taken, and raise a Com::ComError with the source "Toolbar".
 * Removing a tool also takes it out of every other tool's menu and out of every bar of the owning
 * ToolBar, which it reaches through m_owner. LoadLayout and SaveLayout pass all tools and bars
 * through one Layout value.
 */
#include "platform/toolbar/ToolBar.h"

#include "platform/com/RuntimeError.h"
#include "platform/toolbar/LayoutFile.h"

namespace Toolbar {

namespace {

const QString errorSource = QStringLiteral("Toolbar");

// The message is the standard text of ErrInvalidCall, a colon and `what`, e.g. "<text>: a tool
// needs an ID".
Com::ComError invalidArgument(const QString &what)
{
    return Com::ComError(Com::ErrInvalidCall,
                         QStringLiteral("%1: %2").arg(Com::runtimeErrorText(Com::ErrInvalidCall), what),
                         errorSource);
}

} // namespace

ToolPtr ToolCollection::Add(const QString &id, ToolKind kind, const QString &caption)
{
    if (id.isEmpty())
        throw invalidArgument(QStringLiteral("a tool needs an ID"));
    // IDs are compared exactly with QString equality, so two IDs that differ only in case can both
    // be added.
    if (m_tools.Exists(id)) {
        throw Com::ComError(Com::ErrKeyExists,
                            QStringLiteral("%1: \"%2\"").arg(Com::runtimeErrorText(Com::ErrKeyExists), id),
                            errorSource);
    }
    auto tool = std::make_shared<Tool>(id, kind, caption);
    m_tools.Add(tool);
    return tool;
}

void ToolCollection::Remove(const QString &id)
{
    if (!m_tools.Exists(id))
        throw invalidArgument(QStringLiteral("no tool with the ID \"%1\"").arg(id));
    m_tools.Remove(id);
    // The tool is already gone from m_tools at this point, so only the menus of the remaining
    // tools are cleaned.
    for (const ToolPtr &tool : m_tools) {
        if (tool->hasMenu())
            tool->Menu().Tools().Remove(id);
    }
    for (const auto &bar : m_owner.m_bars)
        bar->Tools().Remove(id);
}

std::shared_ptr<Bar> ToolBar::AddBar(const QString &name, bool menuBar)
{
    if (name.isEmpty())
        throw invalidArgument(QStringLiteral("a bar needs a name"));
    if (FindBar(name)) {
        throw Com::ComError(Com::ErrKeyExists,
                            QStringLiteral("%1: \"%2\"").arg(Com::runtimeErrorText(Com::ErrKeyExists), name),
                            errorSource);
    }
    auto bar = std::make_shared<Bar>(name, menuBar);
    m_bars.append(bar);
    return bar;
}

std::shared_ptr<Bar> ToolBar::FindBar(const QString &name) const
{
    for (const auto &bar : m_bars) {
        if (bar->name() == name)
            return bar;
    }
    return nullptr;
}

void ToolBar::LoadLayout(const QString &path)
{
    Layout layout = readLayout(path);
    // These members are assigned only after readLayout has returned, so when it throws neither
    // tools nor bars change.
    m_tools.m_tools = std::move(layout.tools);
    m_bars = std::move(layout.bars);
}

void ToolBar::SaveLayout(const QString &path) const
{
    writeLayout(path, Layout{m_tools.m_tools, m_bars});
}

} // namespace Toolbar
