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
        return false;
    }
};

QWidget *openerOf(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        return parent->window();
    QWidget *active = QApplication::activeWindow();
    return active == window ? nullptr : active;
}

} // namespace

void CentreOverOpener(QWidget *window)
{
    const QWidget *opener = openerOf(window);
    QScreen *screen = opener ? opener->screen() : window->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QRect over = opener ? opener->frameGeometry() : room;
    if (over.isEmpty())
        return;
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(over.center());
    if (!room.isEmpty()) {
        // A box larger than its screen keeps its top left corner on it.
        placed.moveRight(qMin(placed.right(), room.right()));
        placed.moveBottom(qMin(placed.bottom(), room.bottom()));
        placed.moveLeft(qMax(placed.left(), room.left()));
        placed.moveTop(qMax(placed.top(), room.top()));
    }
    window->move(placed.topLeft());
}

void CentreWhenShown(QWidget *dialog)
{
    dialog->installEventFilter(new ShowWatch(dialog));
}

} // namespace Widgets
