/*
 * Implements pollModal with a 10 ms timer owned by context. The timer checks the active modal
 * widget until one that is visible and accepted by wanted turns up, then hands it to drive; after
 * 10 s it gives up with a warning.
 */
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtDebug>
#include <memory>

namespace TestSupport {

void pollModal(QObject *context, const char *awaited, std::function<bool(QWidget *)> wanted,
               std::function<void(QWidget *)> drive)
{
    auto *timer = new QTimer(context);
    // Shared so that the copies of the lambda that connect keeps all read one start time.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, context,
                     [timer, started, awaited, wanted = std::move(wanted), drive = std::move(drive)] {
                         QWidget *modal = QApplication::activeModalWidget();
                         if (modal && modal->isVisible() && wanted(modal)) {
                             // Stopped first: the drive may run modal loops of its own.
                             timer->stop();
                             timer->deleteLater();
                             drive(modal);
                             return;
                         }
                         // After giving up the timer is stopped and deleted, so the warning comes
                         // once.
                         if (started->elapsed() > 10000) {
                             timer->stop();
                             timer->deleteLater();
                             qWarning("whenModal: no %s came up within 10 s; up instead: %s \"%s\"", awaited,
                                      modal ? modal->metaObject()->className() : "nothing",
                                      modal ? qPrintable(modal->objectName()) : "");
                         }
                     });
    timer->start(10);
}

} // namespace TestSupport
