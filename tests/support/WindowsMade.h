#pragma once

#include <QHash>
#include <QObject>
#include <QRect>

class QWidget;
class QWindow;

namespace TestSupport {

// Where each window of the application was when the window system made it. A window placed
// only after it was made may stand elsewhere for the window manager than for Qt.
class WindowsMade : public QObject {
public:
    WindowsMade();
    ~WindowsMade() override;

    // The place of the widget's window when it was made; empty when it was not made while
    // this watch was up.
    QRect madeAt(const QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<const QWindow *, QRect> m_made;
};

} // namespace TestSupport
