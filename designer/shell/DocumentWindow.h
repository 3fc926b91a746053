#pragma once

#include <QMdiSubWindow>

namespace Halvane {

// The window of a document in the main window. It tells its document when it becomes the active
// window and when the user closes it; the document then decides, through BaUnload, whether it
// closes. The document itself closes it from code with Unload, which asks nothing.
class DocumentWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit DocumentWindow(QWidget *parent = nullptr);

    // Set by the document while it handles CloseForm: 1 keeps the window, 0 lets it close. It is
    // 1 until the document says otherwise.
    qint32 BaUnload = 1;

    void Unload();

Q_SIGNALS:
    void CloseForm();
    void ActivateForm();
    void ActivateMe();
    void Modified();

protected:
    // The window became the active one: ActivateForm.
    virtual void Form_Activate();
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_unloading = false;
};

} // namespace Halvane
