#pragma once

#include <QStringList>

class QWidget;

namespace TestSupport {

// What a user without a mouse meets in a window.
//
// The controls of `window` that are shown, enabled and meant to take the focus from Tab, but that
// neither Tab nor Shift+Tab reaches: each is pressed from the focused control until the focus
// comes back to it or stops in a text box that keeps Tab for itself. Every page of every tab set
// is shown in turn, and the focus must lie inside the window to begin with. Each entry names the
// control and the page shown.
QStringList unreachedByTab(QWidget *window);

// The mnemonic letters ("&General") that more than one control shown in `window` at once
// carries, each entry with the captions that share it; every page of every tab set in turn.
QStringList mnemonicClashes(QWidget *window);

// Both of the above for `window` made the active window, once the focus lies inside it: each
// unreached control and each clash, marked as such; nothing for a window used from the keys.
QStringList keyboardFaults(QWidget *window);

// The interface languages a window is walked in, as the rows of a data-driven test: the column
// "language", rows ENG and ESP.
void addInterfaceLanguages();

} // namespace TestSupport
