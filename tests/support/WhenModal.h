#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

namespace TestSupport {

// Polls the active modal widget every 10 ms (for up to 10 s) until `wanted` takes it, then stops
// and runs `drive` on it. The poll ends with `context`. Giving up leaves a warning that names
// what was awaited and what was up instead.
void pollModal(QObject *context, const char *awaited, std::function<bool(QWidget *)> wanted,
               std::function<void(QWidget *)> drive);

} // namespace TestSupport

// Drives the next modal dialog of a class (and of that object name, when one is given) once it
// is up: a dialog's exec() may run queued work before the dialog shows, so a zero timer can fire
// before it and leave the test waiting in exec(). Give a context that ends with the case when the
// dialog may not come at all, so that a later dialog is not driven by this case's drive.
template <class Dialog, class Drive>
void whenModal(QObject *context, const QString &name, Drive drive)
{
    TestSupport::pollModal(
        context, Dialog::staticMetaObject.className(),
        [name](QWidget *modal) {
            const auto *dialog = qobject_cast<Dialog *>(modal);
            return dialog && (name.isNull() || dialog->objectName() == name);
        },
        [drive = std::move(drive)](QWidget *modal) mutable { drive(static_cast<Dialog *>(modal)); });
}

template <class Dialog, class Drive>
void whenModal(QObject *context, Drive drive)
{
    whenModal<Dialog>(context, QString(), std::move(drive));
}
