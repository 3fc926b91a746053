#pragma once

#include <QColor>

class QWidget;

// Skin colours reach widgets through their palettes. A skin colour is a long with red in the
// low byte (0x00BBGGRR); a negative value leaves the widget's own colour.
namespace Widgets {

QColor colorFromLong(qint32 value);

// The widget's background (window and button roles); a child widget then fills its background.
void setBackColor(QWidget *widget, qint32 value);
// The widget's text (window text, button text and text roles).
void setForeColor(QWidget *widget, qint32 value);

} // namespace Widgets
