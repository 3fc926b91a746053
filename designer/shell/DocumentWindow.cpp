#include "designer/shell/DocumentWindow.h"

#include "designer/shell/DocumentBase.h"
#include "designer/shell/Main.h"
#include "designer/shell/MdiArrange.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmMain.h"

#include <QCloseEvent>
#include <QMdiArea>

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

void DocumentWindow::ReportTo(DocumentBase *document, QObject *context)
{
    connect(this, &DocumentWindow::CloseForm, context, [document] { document->onCloseForm(); });
    connect(this, &DocumentWindow::ActivateForm, context, [document] { document->onActivateForm(); });
    connect(this, &DocumentWindow::ActivateMe, context, [document] { document->onActivateMe(); });
    connect(this, &DocumentWindow::Modified, context, [document] { document->onModified(); });
}

void DocumentWindow::ShowInMain()
{
    QMdiArea *area = General::App()->ofrmMain()->mdiArea();
    area->addSubWindow(this);
    show();
    area->setActiveSubWindow(this);
    // The area placed the window by its first size, which its filling may since have changed.
    MdiArrange::placeNew(this);
    // The main window may be inactive here (the new-document selector has just closed); when it
    // is given back its activation, its focus returns to where it last was, and that widget's
    // window comes to the front. It must be this one.
    if (!isAncestorOf(window()->focusWidget()))
        setFocus();
}

void DocumentWindow::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void DocumentWindow::SetBaUnload(qint32 value)
{
    BaUnload = value;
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
