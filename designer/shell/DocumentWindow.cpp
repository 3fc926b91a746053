#include "designer/shell/DocumentWindow.h"

#include <QCloseEvent>

namespace Halvane {

DocumentWindow::DocumentWindow(QWidget *parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
            Form_Activate();
    });
}

void DocumentWindow::Form_Activate()
{
    emit ActivateForm();
}

void DocumentWindow::Unload()
{
    m_unloading = true;
    close();
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (!m_unloading) {
        // The window stays unless its document lets it go: a close handler that fails keeps it.
        BaUnload = 1;
        emit CloseForm();
        if (BaUnload != 0) {
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace Halvane
