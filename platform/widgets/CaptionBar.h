#pragma once

#include <QPoint>
#include <QWidget>

namespace Widgets {

// The caption bar ("picCaption") of a borderless dialog: it shows the dialog's icon and title and
// drags the dialog while the left button is held on it.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Where the left button went down, relative to the dialog; null when it is up.
    QPoint m_grip;
    bool m_grabbed = false;
    bool m_systemMove = false;
};

} // namespace Widgets
