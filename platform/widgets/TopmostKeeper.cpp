#include "platform/widgets/TopmostKeeper.h"

#include <QWidget>

namespace Widgets {

void TopmostKeeper::SetTopMost(QWidget *window, bool onTop)
{
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window's flags hides it.
    if (shown)
        window->show();
}

} // namespace Widgets
