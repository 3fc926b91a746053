/*
 * Paints the self-drawn chrome of borderless dialogs and hands dragging to the window system. The
 * caption painter fills a gradient from the active Highlight colour, draws the window icon and a
 * bold, elided title, and then frames the bar. The form painter frames the whole form, and both
 * frames come from drawEdge.
 */
#include "platform/widgets/DialogFrame.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace Widgets {

namespace {

constexpr int IconSize = 16;
constexpr int Padding = 3;

// One-pixel edge: `topLeft` along the top and left sides, `bottomRight` along the others.
void drawEdge(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

void DrawCaptionBorder(const QWidget *form, const QWidget *captionBar, QPainter &painter)
{
    const QPalette palette = form->palette();
    const QRect rect = captionBar->rect();

    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    gradient.setColorAt(0, active);
    // Both ends use the Active colour group, so the bar looks active even when the dialog is not;
    // the right end is that colour lightened to 165 percent.
    gradient.setColorAt(1, active.lighter(165));
    painter.fillRect(rect, gradient);

    int textLeft = Padding;
    const QIcon icon = form->windowIcon();
    if (!icon.isNull()) {
        // The icon is centred vertically: in a 22-pixel bar it sits at y 3, and the text then
        // starts at 3 + 16 + 3 = 22.
        const int top = (rect.height() - IconSize) / 2;
        icon.paint(&painter, QRect(Padding, top, IconSize, IconSize));
        textLeft += IconSize + Padding;
    }

    QFont font = form->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Active, QPalette::HighlightedText));
    const QRect textRect = rect.adjusted(textLeft, 0, -Padding, 0);
    // The title is elided to the width between textLeft and the right padding, so it never runs
    // under the edge.
    const QString title = QFontMetrics(font).elidedText(form->windowTitle(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title);

    // Midlight along the top and left and Shadow along the bottom and right give the bar a raised
    // look.
    drawEdge(painter, rect.adjusted(0, 0, -1, -1), palette.color(QPalette::Midlight), palette.color(QPalette::Shadow));
}

void DrawFormBorder(const QWidget *form, QPainter &painter)
{
    const QPalette palette = form->palette();
    // Light and Dark give the form's edge its raised look; it is drawn after QDialog's own
    // painting, so it lies on top.
    drawEdge(painter, form->rect().adjusted(0, 0, -1, -1), palette.color(QPalette::Light),
             palette.color(QPalette::Dark));
}

bool MoveForm(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    // A null handle, when the window has no native window yet, also gives false, and CaptionBar
    // then moves the window by hand.
    return handle && handle->startSystemMove();
}

} // namespace Widgets
