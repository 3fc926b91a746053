#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

// Drives the next modal dialog of a class once it is up: checked every 10 ms (for up to 10 s),
// since a dialog's exec() may run queued work before the dialog is shown.
template <class Dialog, class Drive>
void whenModal(QObject *context, Drive drive)
{
    auto *timer = new QTimer(context);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, context, [timer, drive, started] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (started->elapsed() > 10000)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        drive(dialog);
    });
    timer->start(10);
}
