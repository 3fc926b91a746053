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
    for (QMdiSubWindow *window : windows(area, false))
        window->resize(window->size().expandedTo(window->minimumSizeHint()));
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
