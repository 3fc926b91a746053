#pragma once

#include <QWidget>

namespace Halvane {

// The window shown while the designer starts: a borderless panel with the program's picture,
// above all other windows. It shows and paints itself at once when made, since start-up does
// not return to the event loop before it ends. A box or dialog that start-up shows would sit
// under it, out of sight: the splash goes out of its way as it shows.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace Halvane
