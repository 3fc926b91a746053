#pragma once

#include "designer/shell/DocumentView.h"

#include <QMdiSubWindow>

namespace Halvane {

class DocumentBase;

// The window of a document in the main window. It tells its document when it becomes the active
// window and when the user closes it; the document then decides, through BaUnload, whether it
// closes. The document itself closes it from code with Unload, which asks nothing.
class DocumentWindow : public QMdiSubWindow, public DocumentView {
    Q_OBJECT
public:
    explicit DocumentWindow(QWidget *parent = nullptr);

    // Set by the document while it handles CloseForm: 1 keeps the window, 0 lets it close. It is
    // 1 until the document says otherwise.
    qint32 BaUnload = 1;

    // Reports the window's events to its document for as long as `context`, the document's
    // object, lives.
    void ReportTo(DocumentBase *document, QObject *context);

    void ShowInMain() override;
    void SetCaption(const QString &caption) override;
    void SetBaUnload(qint32 value) override;
    void Unload() override;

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
