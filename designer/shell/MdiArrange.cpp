#include "designer/shell/MdiArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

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

// Where a window of that size starts in its slot: at the slot, moved back as far as the room
// allows when the window is larger than its slot.
int slotStart(int slot, int size, int roomStart, int roomEnd)
{
    return qMax(roomStart, qMin(slot, roomEnd - size + 1));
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
        // A window keeps the smallest size it can show; then the windows overlap.
        const QSize least = window->minimumSizeHint();
        if (oneAboveTheOther) {
            const int height = qMax(room.height() / count, least.height());
            const int top = slotStart(room.top() + i * (room.height() / count), height, room.top(), room.bottom());
            window->setGeometry(room.left(), top, qMax(room.width(), least.width()), height);
        } else {
            const int width = qMax(room.width() / count, least.width());
            const int left = slotStart(room.left() + i * (room.width() / count), width, room.left(), room.right());
            window->setGeometry(left, room.top(), width, qMax(room.height(), least.height()));
        }
        keepInside(window);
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

void cascade(QMdiArea *area)
{
    area->cascadeSubWindows();
    const QRect room = openRoom(area);
    for (QMdiSubWindow *window : windows(area, false)) {
        // As far as the area reaches past its step, so that every title bar stays in sight.
        const QSize least = window->minimumSizeHint();
        const QSize reach(room.right() - window->x() + 1, room.bottom() - window->y() + 1);
        window->resize(window->size().expandedTo(least).boundedTo(reach).expandedTo(least));
        keepInside(window);
    }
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

void keepInside(QMdiSubWindow *window)
{
    const QMdiArea *area = window->mdiArea();
    if (!area || window->isMaximized() || window->isMinimized())
        return;
    const QRect room = area->viewport()->rect();
    QRect placed(window->pos(), window->size().boundedTo(room.size()));
    placed.moveRight(qMin(placed.right(), room.right()));
    placed.moveBottom(qMin(placed.bottom(), room.bottom()));
    placed.moveLeft(qMax(placed.left(), room.left()));
    placed.moveTop(qMax(placed.top(), room.top()));
    if (placed != window->geometry())
        window->setGeometry(placed);
}

void placeNew(QMdiSubWindow *window)
{
    const QMdiArea *area = window->mdiArea();
    if (!area || window->isMaximized() || window->isMinimized())
        return;
    const QRect room = area->viewport()->rect();
    if (room.contains(window->geometry()))
        return;
    QList<QPoint> taken;
    for (const QMdiSubWindow *other : windows(area, false)) {
        if (other != window)
            taken.append(other->pos());
    }
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    QPoint corner = room.topLeft();
    // Past half the area a step would leave the window too little room.
    while (taken.contains(corner) && corner.x() + step < room.center().x() && corner.y() + step < room.center().y())
        corner += QPoint(step, step);
    window->setGeometry(QRect(corner, window->size().boundedTo(QSize(room.right() - corner.x() + 1,
                                                                      room.bottom() - corner.y() + 1))));
    keepInside(window);
}

} // namespace Halvane::MdiArrange
