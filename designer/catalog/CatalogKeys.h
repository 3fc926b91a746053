#pragma once

#include <Qt>

class QKeyEvent;

// The catalog window's key and mouse events as its panes' handlers take them: key codes, shift
// states and buttons by number.
namespace Halvane::CatalogKeys {

constexpr int KeyEnter = 13;
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
constexpr int KeyC = 67;
constexpr int ShiftCtrl = 2;
constexpr int RightButton = 2;

// The code of a pressed key: Enter, Insert, Delete and the letters; 0 for any other key.
int keyCode(const QKeyEvent &event);
// 1 for Shift, 2 for Ctrl and 4 for Alt, added up.
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace Halvane::CatalogKeys
