#pragma once

class QMdiArea;
class QMdiSubWindow;

// Arrangements of the document windows: every window stays inside the area.
namespace Halvane::MdiArrange {

// One above the other, each as wide as the area; in columns side by side when so many would be
// squeezed below the smallest size they can show. Tiled windows never overlap.
void tileHorizontally(QMdiArea *area);
// Side by side, each as high as the area; in rows one above the other when so many would be
// squeezed below the smallest size they can show. Tiled windows never overlap.
void tileVertically(QMdiArea *area);
// One over the other, each a step further down and right, as the MDI area cascades them, and
// no smaller than it can show unless that is larger than the area.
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
