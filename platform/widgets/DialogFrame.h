#pragma once

class QPainter;
class QWidget;

// The chrome of the suite's borderless dialogs, drawn by the dialogs themselves: a caption bar
// ("picCaption") across the top, a raised edge around the whole dialog, and dragging by the
// caption bar.
namespace Widgets {

// Paints an active caption bar onto `captionBar` (painter open on it): a colour gradient, the
// form's icon and its window title, inside a raised outer edge.
void DrawCaptionBorder(const QWidget *form, const QWidget *captionBar, QPainter &painter);

// Paints a raised inner edge around the form's whole client area (painter open on the form).
void DrawFormBorder(const QWidget *form, QPainter &painter);

// Hands the window to the window system's own move loop, as if its title bar had been pressed.
// False when the window system offers none; the caller then moves the window itself.
bool MoveForm(QWidget *window);

} // namespace Widgets
