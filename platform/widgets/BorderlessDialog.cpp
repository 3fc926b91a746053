#include "platform/widgets/BorderlessDialog.h"

#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/Placement.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Widgets {

namespace {

// Room for the one-pixel raised edge around the dialog.
constexpr int BorderWidth = 2;

} // namespace

BorderlessDialog::BorderlessDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_captionBar(new CaptionBar)
    , m_clientArea(new QWidget)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    layout->setSpacing(0);
    layout->addWidget(m_captionBar);
    layout->addWidget(m_clientArea, 1);
}

void BorderlessDialog::reject()
{
    m_cancelado = true;
    QDialog::reject();
}

void BorderlessDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawFormBorder(this, painter);
}

void BorderlessDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange
        || event->type() == QEvent::ActivationChange)
        m_captionBar->update();
    QDialog::changeEvent(event);
}

void BorderlessDialog::setVisible(bool visible)
{
    // Sized and placed before its window is made: a frameless window made at the screen's corner
    // and moved before it is mapped is known to the window manager at the corner, so a later
    // resize puts it there and its pop-ups open there; and a window resized or moved between
    // being made and being mapped may be told, by a late answer of the window system, that it
    // stands where the window manager's frame stood for a moment (the screen's corner), over
    // which its boxes would then be centred.
    if (visible && !isVisible()) {
        ensurePolished();
        if (QLayout *laid = layout())
            laid->activate();
        CentreOverOpener(this);
    }
    QDialog::setVisible(visible);
}

void BorderlessDialog::showEvent(QShowEvent *event)
{
    // Again once the dialog's own loading has sized it.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        CentreOverOpener(this);
}

void BorderlessDialog::resizeEvent(QResizeEvent *event)
{
    // A dialog that grows where it stands (longer captions in another language) stays on its
    // screen.
    QDialog::resizeEvent(event);
    if (isVisible())
        KeepOnScreen(this);
}

} // namespace Widgets
