#pragma once

#include <QKeyEvent>
#include <QWidget>

namespace Widgets {

// A text box that keeps Tab for typing a tab, left for the control before it with Shift+Tab, so
// that a user without a mouse is not caught in it.
template <class Box>
class BacktabLeaves : public Box {
public:
    using Box::Box;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool back = event->key() == Qt::Key_Backtab
                          || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        if (back && !(event->modifiers() & Qt::ControlModifier)) {
            // The box itself refuses to hand the focus on while it keeps Tab.
            QWidget::focusNextPrevChild(false);
            return;
        }
        Box::keyPressEvent(event);
    }
};

} // namespace Widgets
