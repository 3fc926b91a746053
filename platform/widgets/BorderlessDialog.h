#pragma once

#include <QDialog>

namespace Widgets {

class CaptionBar;

// A modal dialog without the window system's frame: it draws its own caption bar
// ("picCaption") and border and is dragged by the caption bar. Its window title begins with a
// blank, as the caption bar shows it.
//
// Cancelado is false at creation and true once the user cancelled. Escape, Alt+F4 and closing
// the window all count as Cancel; a dialog's OK handler clears Cancelado and accepts.
class BorderlessDialog : public QDialog {
    Q_OBJECT
public:
    explicit BorderlessDialog(QWidget *parent = nullptr);

    bool Cancelado() const { return m_cancelado; }
    void setCancelado(bool cancelado) { m_cancelado = cancelado; }

    CaptionBar *captionBar() const { return m_captionBar; }
    // The area below the caption bar; the dialog lays its own controls out in it.
    QWidget *clientArea() const { return m_clientArea; }

    // Sets Cancelado and hides the dialog.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_cancelado = false;
    CaptionBar *m_captionBar;
    QWidget *m_clientArea;
};

} // namespace Widgets
