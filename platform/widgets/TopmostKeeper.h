#pragma once

class QWidget;

namespace Widgets {

// Keeps a window above all others (the splash window while the designer starts).
class TopmostKeeper {
public:
    // A window system that ignores the request leaves an ordinary window.
    void SetTopMost(QWidget *window, bool onTop);
};

} // namespace Widgets
