#pragma once

class QMdiArea;
class QMdiSubWindow;

// Arrangements of the document windows; none squeezes a window below the smallest size it can
// show, unless that is larger than the area: every window stays inside the area.
namespace Halvane::MdiArrange {

// One above the other, each as wide as the area.
void tileHorizontally(QMdiArea *area);
// Side by side, each as high as the area.
void tileVertically(QMdiArea *area);
// One over the other, each a step further down and right, as the MDI area cascades them.
void cascade(QMdiArea *area);
// The minimised windows in a row along the bottom of the area.
void arrangeIcons(QMdiArea *area);
// Makes a window placed by the program no larger than its area and moves it back inside, so that
// its frame and buttons stay in reach; a maximised or minimised window stays as it is.
void keepInside(QMdiSubWindow *window);
// A window just opened: where the area put it, when it fits there; else at the first step of a
// cascade from the area's corner that no other window's corner takes, as far as the area reaches,
// so that the title bars of the windows under it stay in sight.
void placeNew(QMdiSubWindow *window);

} // namespace Halvane::MdiArrange
