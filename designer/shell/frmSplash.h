#pragma once

#include <QWidget>

namespace Halvane {

// The window shown while the designer starts: a borderless panel with the program's picture,
// above all other windows. It shows and paints itself at once when made, since start-up does
// not return to the event loop before it ends.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
};

} // namespace Halvane
