/*
 * Converts skin colour longs to QColors and writes them into a widget's palette roles. A negative
 * value leaves the palette as it is.
 */
#include "platform/widgets/SkinColours.h"

#include <QWidget>

namespace Widgets {

QColor colorFromLong(qint32 value)
{
    // Red sits in the low byte, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void setBackColor(QWidget *widget, qint32 value)
{
    if (value < 0)
        return;
    const QColor colour = colorFromLong(value);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    // A window paints its own background, but a child widget paints its Window role only when
    // auto-fill is on.
    if (!widget->isWindow())
        widget->setAutoFillBackground(true);
}

void setForeColor(QWidget *widget, qint32 value)
{
    if (value < 0)
        return;
    const QColor colour = colorFromLong(value);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace Widgets
