#include "designer/shell/MdiArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace Halvane::MdiArrange {

namespace {

QList<QMdiSubWindow *> windows(const QMdiArea *area, bool minimized)
{
    QList<QMdiSubWindow *> result;
    for (QMdiSubWindow *window : area->subWindowList()) {
        if (window->isVisible() && window->isMinimized() == minimized)
            result.append(window);
    }
    return result;
}

// The room left above the row of minimised windows.
QRect openRoom(const QMdiArea *area)
{
    QRect room = area->viewport()->rect();
    const QList<QMdiSubWindow *> icons = windows(area, true);
    if (!icons.isEmpty())
        room.setBottom(room.bottom() - icons.first()->height());
    return room;
}

void tile(QMdiArea *area, bool oneAboveTheOther)
{
    const QList<QMdiSubWindow *> open = windows(area, false);
    if (open.isEmpty())
        return;
    const QRect room = openRoom(area);
    const int count = static_cast<int>(open.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = open[i];
        if (window->isMaximized())
            window->showNormal();
        if (oneAboveTheOther) {
            const int height = room.height() / count;
            window->setGeometry(room.left(), room.top() + i * height, room.width(), height);
        } else {
            const int width = room.width() / count;
            window->setGeometry(room.left() + i * width, room.top(), width, room.height());
        }
    }
}

} // namespace

void tileHorizontally(QMdiArea *area)
{
    tile(area, true);
}

void tileVertically(QMdiArea *area)
{
    tile(area, false);
}

void arrangeIcons(QMdiArea *area)
{
    const QRect room = area->viewport()->rect();
    int left = room.left();
    for (QMdiSubWindow *icon : windows(area, true)) {
        icon->move(left, room.bottom() - icon->height() + 1);
        left += icon->width();
    }
}

} // namespace Halvane::MdiArrange
