/*
 * Paints a dialog's caption bar through DrawCaptionBorder and drags its top-level window. A left
 * press records the grip. The first move then offers the window system's move loop, and only when
 * that is refused does each later move place the window by hand.
 */
#include "platform/widgets/CaptionBar.h"

#include "platform/widgets/DialogFrame.h"

#include <QMouseEvent>
#include <QPainter>

namespace Widgets {

CaptionBar::CaptionBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picCaption"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CaptionBar::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    // The height is the bold title's line height plus 8, and at least 20; the width of 100 matters
    // little, as the bar expands.
    return {100, qMax(20, QFontMetrics(bold).height() + 8)};
}

QSize CaptionBar::minimumSizeHint() const
{
    return sizeHint();
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawCaptionBorder(window(), this, painter);
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_grabbed = true;
    m_systemMove = false;
    // The grip is measured from the frame's top left, the same point that move() places.
    m_grip = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    // The left button alone drags.
    if (!m_grabbed || event->buttons() != Qt::LeftButton || m_systemMove) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_systemMove = MoveForm(window());
    // When the system move started, m_systemMove makes later moves skip to the base class until
    // the button is released.
    if (!m_systemMove)
        window()->move(event->globalPosition().toPoint() - m_grip);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_grabbed = false;
    m_systemMove = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace Widgets
