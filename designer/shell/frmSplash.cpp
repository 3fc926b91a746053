/*
 * Builds the splash as a frameless window holding one raised picture label and centres it on the
 * primary screen's free area. It keeps itself topmost and filters every object's events, so that
 * it hides when a modal window shows.
 */
#include "designer/shell/frmSplash.h"

#include "designer/shell/Pictures.h"
#include "platform/widgets/TopmostKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace Halvane {

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *panel = new QLabel;
    panel->setObjectName(QStringLiteral("panelSplash"));
    panel->setPixmap(Pictures::splash());
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Widgets::TopmostKeeper().SetTopMost(this, true);
    // An application-wide filter sees the events of every object, not only this window's.
    QApplication::instance()->installEventFilter(this);
    show();
    repaint();
    // Once, so that the window system maps the window before start-up goes on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    // Only a top-level window other than the splash that has some modality hides it; non-modal
    // windows and child widgets do not.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto *shown = static_cast<QWidget *>(watched);
        if (shown->isWindow() && shown->windowModality() != Qt::NonModal)
            hide();
    }
    // Returning false lets every event reach its target unchanged.
    return false;
}

} // namespace Halvane
