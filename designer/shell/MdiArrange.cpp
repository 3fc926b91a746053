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

// Splits [start, start + length) into `parts` spans that meet without a gap or an overlap.
int partStart(int start, int length, int part, int parts)
{
    return start + static_cast<int>(static_cast<qint64>(length) * part / parts);
}

// How many of the tiling's lines (columns of windows one above the other, or rows of windows side
// by side) the windows take: the fewest whose cells each hold every window at the smallest size it
// can show; when no count does, the one that squeezes them least.
int lineCount(int count, QSize room, QSize least, bool oneAboveTheOther)
{
    int best = 1;
    double bestFit = 0;
    for (int lines = 1; lines <= count; ++lines) {
        const int perLine = (count + lines - 1) / lines;
        const QSize cell = oneAboveTheOther ? QSize(room.width() / lines, room.height() / perLine)
                                            : QSize(room.width() / perLine, room.height() / lines);
        const double fit = qMin(double(cell.width()) / qMax(1, least.width()),
                                double(cell.height()) / qMax(1, least.height()));
        if (fit >= 1)
            return lines;
        if (fit > bestFit) {
            bestFit = fit;
            best = lines;
        }
    }
    return best;
}

// The windows in a grid that covers the room without overlap: one line of them while each keeps
// the smallest size it can show, more lines when it would not; a line takes its share of the
// windows, the first lines one more when they do not share evenly.
void tile(QMdiArea *area, bool oneAboveTheOther)
{
    const QList<QMdiSubWindow *> open = windows(area, false);
    if (open.isEmpty())
        return;
    const QRect room = openRoom(area);
    const int count = static_cast<int>(open.size());
    QSize least;
    for (const QMdiSubWindow *window : open)
        least = least.expandedTo(window->minimumSizeHint());
    const int lines = lineCount(count, room.size(), least, oneAboveTheOther);
    int next = 0;
    for (int line = 0; line < lines; ++line) {
        const int inLine = count / lines + (line < count % lines ? 1 : 0);
        for (int i = 0; i < inLine; ++i, ++next) {
            QMdiSubWindow *window = open[next];
            if (window->isMaximized())
                window->showNormal();
            QRect cell;
            if (oneAboveTheOther) {
                cell.setLeft(partStart(room.left(), room.width(), line, lines));
                cell.setRight(partStart(room.left(), room.width(), line + 1, lines) - 1);
                cell.setTop(partStart(room.top(), room.height(), i, inLine));
                cell.setBottom(partStart(room.top(), room.height(), i + 1, inLine) - 1);
            } else {
                cell.setTop(partStart(room.top(), room.height(), line, lines));
                cell.setBottom(partStart(room.top(), room.height(), line + 1, lines) - 1);
                cell.setLeft(partStart(room.left(), room.width(), i, inLine));
                cell.setRight(partStart(room.left(), room.width(), i + 1, inLine) - 1);
            }
            window->setGeometry(cell);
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
