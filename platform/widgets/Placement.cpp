/*
 * Places windows relative to their opener and to the available screen area. CentreOverOpener
 * centres a window over the opener's frame, or over the screen when there is no opener, then pulls
 * it inside the available area. KeepOnScreen only pulls the window in. CentreWhenShown installs a
 * ShowWatch filter that centres the window again on each non-spontaneous show.
 */
#include "platform/widgets/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace Widgets {

namespace {

class ShowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            CentreOverOpener(static_cast<QWidget *>(watched));
        // Returning false lets the show event still reach the window.
        return false;
    }
};

QWidget *openerOf(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        return parent->window();
    QWidget *active = QApplication::activeWindow();
    // With no parent, the active window counts as the opener, unless it is the window itself.
    return active == window ? nullptr : active;
}

// `placed` moved inside `room` where it sticks out; a rectangle larger than the room keeps its top
// left corner in it.
QRect inside(QRect placed, const QRect &room)
{
    if (room.isEmpty())
        return placed;
    // Right and bottom are pulled in first and then left and top: a window 900 high in a room 700
    // high ends with its top at the room's top and hangs out below.
    placed.moveRight(qMin(placed.right(), room.right()));
    placed.moveBottom(qMin(placed.bottom(), room.bottom()));
    placed.moveLeft(qMax(placed.left(), room.left()));
    placed.moveTop(qMax(placed.top(), room.top()));
    return placed;
}

QRect roomOf(const QScreen *screen)
{
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void CentreOverOpener(QWidget *window)
{
    const QWidget *opener = openerOf(window);
    const QRect room = roomOf(opener ? opener->screen() : window->screen());
    // Without an opener the window is centred on its own screen's available area; an empty
    // rectangle, as with no screen, leaves the window where it is.
    const QRect over = opener ? opener->frameGeometry() : room;
    if (over.isEmpty())
        return;
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(over.center());
    window->move(inside(placed, room).topLeft());
}

void KeepOnScreen(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect placed = inside(frame, roomOf(window->screen()));
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

void CentreWhenShown(QWidget *dialog)
{
    // The filter is a child of the dialog and is deleted with it; each call installs one more
    // filter.
    dialog->installEventFilter(new ShowWatch(dialog));
}

} // namespace Widgets
