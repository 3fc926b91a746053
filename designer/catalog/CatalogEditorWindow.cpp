/*
 * Wraps a frmCatalog editor in the catalog sub-window. The editor's activation, modification and
 * open-job signals go out through the sub-window's own signals, and language, settings and
 * job-refresh calls from the sub-window are passed in to it. The operation, catalog and catalog
 * type set on the sub-window reach the editor once, on the first activation, before the editor's
 * own Form_Activate runs.
 */
#include "designer/catalog/CatalogEditorWindow.h"

#include "designer/catalog/frmCatalog.h"

namespace Halvane {

CatalogEditorWindow::CatalogEditorWindow()
    : m_editor(new frmCatalog)
{
    setObjectName(QStringLiteral("frmCatalogWindow"));
    setWidget(m_editor);
    resize(900, 560);
    // The sub-window's own close box and activation carry CloseForm and ActivateForm.
    // The editor's boxes are titled with the catalog window's caption: the document's, on the
    // sub-window.
    connect(this, &QWidget::windowTitleChanged, m_editor, &QWidget::setWindowTitle);
    connect(m_editor, &frmCatalog::ActivateForm, this, &CatalogWindow::ActivateForm);
    connect(m_editor, &frmCatalog::ActivateMe, this, &CatalogWindow::ActivateMe);
    connect(m_editor, &frmCatalog::Modified, this, &CatalogWindow::Modified);
    connect(m_editor, &frmCatalog::OpenJob, this, &CatalogWindow::OpenJob);
}

void CatalogEditorWindow::ChangeLanguage()
{
    m_editor->ChangeLanguage();
}

void CatalogEditorWindow::ChangeSettings()
{
    m_editor->ChangeSettings();
}

void CatalogEditorWindow::RefreshJobs()
{
    m_editor->RefreshJobs();
}

void CatalogEditorWindow::UpdateLanguages()
{
    m_editor->UpdateLanguages();
}

void CatalogEditorWindow::Form_Activate()
{
    // Only the first activation hands these values over; every later activation goes straight to
    // the editor's Form_Activate.
    if (!m_handedOver) {
        m_handedOver = true;
        m_editor->setOperation(Operation);
        m_editor->setOCatalog(oCatalog());
        m_editor->setCatalogType(CatalogType);
    }
    m_editor->Form_Activate();
}

void installCatalogWindow()
{
    CatalogWindow::setMaker([] { return new CatalogEditorWindow; });
}

} // namespace Halvane
