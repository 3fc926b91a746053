/*
 * An event filter on the application records each QWindow's geometry when its platform surface is
 * created, keyed by the window; madeAt looks a widget's window handle up in that record.
 */
#include "tests/support/WindowsMade.h"

#include <QCoreApplication>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>

namespace TestSupport {

WindowsMade::WindowsMade()
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowsMade::~WindowsMade()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

QRect WindowsMade::madeAt(const QWidget *widget) const
{
    // A window not recorded, or a widget without a handle, gives a default, empty QRect.
    return m_made.value(widget->windowHandle());
}

bool WindowsMade::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
        if (const auto *window = qobject_cast<QWindow *>(watched))
            m_made.insert(window, window->geometry());
    }
    // Returns false, so every event still reaches its target.
    return false;
}

} // namespace TestSupport
