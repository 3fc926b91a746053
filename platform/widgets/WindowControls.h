#pragma once

#include <QList>
#include <QStringView>

class QObject;
class QWidget;

namespace Widgets {

// The named widgets and actions of a window, the window itself left out: its children at any
// depth, its menus included, but not another window it owns (a dialog, a form) nor what that
// window holds.
QList<QObject *> windowControls(QWidget *root);

// The window itself for an empty name, else its control of that name; nothing when none.
QWidget *windowControl(QWidget *root, QStringView name);

} // namespace Widgets
