#pragma once

class QMdiArea;

// Arrangements of the document windows; none squeezes a window below the smallest size it can
// show.
namespace Halvane::MdiArrange {

// One above the other, each as wide as the area.
void tileHorizontally(QMdiArea *area);
// Side by side, each as high as the area.
void tileVertically(QMdiArea *area);
// One over the other, each a step further down and right, as the MDI area cascades them.
void cascade(QMdiArea *area);
// The minimised windows in a row along the bottom of the area.
void arrangeIcons(QMdiArea *area);

} // namespace Halvane::MdiArrange
