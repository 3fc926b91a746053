#pragma once

namespace Toolbar {

class ToolBar;

// Arranges `target` as `stored` (a tool bar read from a layout file) arranges the same tools:
// which tools each menu and bar lists, in which order, and where each bar stands. The tools of
// `target` stay the same objects with their own state. A tool that `stored` lists but `target`
// lacks (or has with another kind) is left out; a tool that a menu or bar of `target` lists but
// the stored one does not is kept, after the stored ones. A bar that `target` lacks is added;
// menus and bars that `stored` does not know stay as they are.
void applyArrangement(ToolBar &target, const ToolBar &stored);

} // namespace Toolbar
