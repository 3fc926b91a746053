#pragma once

class QMdiArea;

// Arrangements of the document windows that the MDI area does not offer itself.
namespace Halvane::MdiArrange {

// One above the other, each as wide as the area.
void tileHorizontally(QMdiArea *area);
// Side by side, each as high as the area.
void tileVertically(QMdiArea *area);
// The minimised windows in a row along the bottom of the area.
void arrangeIcons(QMdiArea *area);

} // namespace Halvane::MdiArrange
