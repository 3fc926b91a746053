/*
 * Collects a window's named widgets and actions with a depth-first walk of its QObject children.
 * The walk skips a child that is a window of its own, other than a menu, together with everything
 * under it. windowControl searches that list by objectName, and an empty name gives the root
 * itself.
 */
#include "platform/widgets/WindowControls.h"

#include <QMenu>
#include <QWidget>

namespace Widgets {

namespace {

// A QMenu is a top-level window in Qt but belongs to this window, so it is walked. Any other
// window child, such as a dialog, is left out with all it holds.
bool ownWindow(const QObject *child)
{
    const auto *widget = qobject_cast<const QWidget *>(child);
    return widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget);
}

void collect(QObject *parent, QList<QObject *> &controls)
{
    for (QObject *child : parent->children()) {
        // Children that are neither widgets nor actions, such as layouts, timers or models, are
        // skipped along with their own children.
        if (ownWindow(child) || !(child->isWidgetType() || child->inherits("QAction")))
            continue;
        // An unnamed widget is not listed but is still walked, so named controls inside an unnamed
        // container are found.
        if (!child->objectName().isEmpty())
            controls.append(child);
        collect(child, controls);
    }
}

} // namespace

QList<QObject *> windowControls(QWidget *root)
{
    QList<QObject *> controls;
    collect(root, controls);
    return controls;
}

QWidget *windowControl(QWidget *root, QStringView name)
{
    if (name.isEmpty())
        return root;
    // The whole list is rebuilt on each call. When names repeat, the first in depth-first order
    // wins, and actions are passed over because the result must be a widget.
    for (QObject *control : windowControls(root)) {
        if (control->isWidgetType() && control->objectName() == name)
            return static_cast<QWidget *>(control);
    }
    return nullptr;
}

} // namespace Widgets
