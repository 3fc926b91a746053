/*
 * Turns Qt key events and modifiers into the numeric key codes and shift-state bits that the
 * catalog panes' handlers compare against.
 */
#include "designer/catalog/CatalogKeys.h"

#include <QKeyEvent>

namespace Halvane::CatalogKeys {

int keyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Insert:
        return KeyInsert;
    case Qt::Key_Delete:
        return KeyDelete;
    default:
        // For the letters, Qt's code equals the upper-case character: C is 67, the value of KeyC.
        return event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z ? event.key() : 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace Halvane::CatalogKeys
