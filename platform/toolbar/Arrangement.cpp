/*
 * Rearranges a live tool bar after a stored one. counterpart maps each stored tool to the target's
 * tool with the same ID and kind, arrangeList rebuilds one list from that mapping, and
 * applyArrangement runs it over every shared menu and every stored bar.
 */
#include "platform/toolbar/Arrangement.h"

#include "platform/toolbar/ToolBar.h"

namespace Toolbar {

namespace {

// The tool of `target` that stands for `stored`: same ID and kind.
ToolPtr counterpart(const ToolBar &target, const Tool &stored)
{
    if (!target.Tools().Exists(stored.id()))
        return nullptr;
    ToolPtr tool = target.Tools().Item(stored.id());
    return tool->kind() == stored.kind() ? tool : nullptr;
}

// `list` as `stored` lists the tools, followed by the ones only `list` had.
void arrangeList(const ToolBar &target, ToolList &list, const ToolList &stored)
{
    // The old contents are copied first: with target [a, b, c] and stored [c, x, a], the list
    // becomes c, a (x has no counterpart), then b.
    ToolList before = list;
    list.Clear();
    for (const ToolPtr &item : stored) {
        if (const ToolPtr tool = counterpart(target, *item))
            list.Add(tool);
    }
    for (const ToolPtr &tool : before) {
        if (!list.Exists(tool->id()))
            list.Add(tool);
    }
}

} // namespace

void applyArrangement(ToolBar &target, const ToolBar &stored)
{
    // A menu is rearranged only where both sides have a menu tool of the same ID and kind.
    for (const ToolPtr &storedTool : stored.Tools()) {
        const ToolPtr tool = counterpart(target, *storedTool);
        if (tool && tool->hasMenu())
            arrangeList(target, tool->Menu().Tools(), storedTool->Menu().Tools());
    }
    for (const auto &storedBar : stored.Bars()) {
        std::shared_ptr<Bar> bar = target.FindBar(storedBar->name());
        // A missing bar is added with the stored name and menu-bar flag before its place and tools
        // are copied.
        if (!bar)
            bar = target.AddBar(storedBar->name(), storedBar->isMenuBar());
        bar->setArea(storedBar->area());
        bar->setRow(storedBar->row());
        bar->setVisible(storedBar->visible());
        arrangeList(target, bar->Tools(), storedBar->Tools());
    }
}

} // namespace Toolbar
