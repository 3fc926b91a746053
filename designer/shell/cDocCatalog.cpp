#include "designer/shell/cDocCatalog.h"

#include "designer/shell/DocumentClose.h"
#include "designer/shell/CatalogWindow.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Main.h"
#include "designer/shell/SaveDialog.h"
#include "designer/shell/SaveName.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmMain.h"
#include "model/cCatalog.h"
#include "model/cCatalogDisk.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/ApplicationNotifier.h"
#include "settings/cSettings.h"

#include <QMdiArea>

namespace Halvane {

namespace {

const QString Source = QStringLiteral("Halvane");
const QString CatalogFilter = QStringLiteral("MORVEX Catalog Files (*.mcf)|*.mcf");
const QString CatalogExtension = QStringLiteral("mcf");

} // namespace

cDocCatalog::cDocCatalog() = default;

cDocCatalog::~cDocCatalog()
{
    delete m_frmCatalog;
}

CatalogWindow *cDocCatalog::Window() const
{
    return m_frmCatalog;
}

void cDocCatalog::ChangeLanguage()
{
    try {
        if (const auto language = General::CurrentLanguage()) {
            const QString section = QStringLiteral("Document");
            const auto text = [&](const char16_t *key) { return language->FindText(section, key).value_or(QString()); };
            m_msgDocSaveFileExist = text(u"MsgDocSaveFileExist");
            m_msgDocSaveAsFileExist = text(u"MsgDocSaveAsFileExist");
            m_msgDocCloseSaveChanges = text(u"MsgDocCloseSaveChanges");
            m_msgDocSaveFileReadOnly = text(u"MsgDocSaveFileReadOnly");
        }
        if (m_frmCatalog)
            m_frmCatalog->ChangeLanguage();
    } catch (const std::exception &) {
        // The texts stay as they were.
    }
}

void cDocCatalog::ChangeSettings()
{
    if (m_frmCatalog)
        m_frmCatalog->ChangeSettings();
}

bool cDocCatalog::DocAskSave(bool)
{
    return false;
}

void cDocCatalog::makeWindow(qint32 operation, const QString &catalogType)
{
    m_frmCatalog = CatalogWindow::make();
    m_frmCatalog->setWindowTitle(Caption());
    m_frmCatalog->Operation = operation;
    m_frmCatalog->CatalogType = catalogType;
    m_frmCatalog->setOCatalog(m_catalog);
    connect(m_frmCatalog, &CatalogWindow::ActivateForm, this, &cDocCatalog::ofrmCatalog_ActivateForm);
    connect(m_frmCatalog, &CatalogWindow::ActivateMe, this, &cDocCatalog::ofrmCatalog_ActivateMe);
    connect(m_frmCatalog, &CatalogWindow::CloseForm, this, &cDocCatalog::ofrmCatalog_CloseForm);
    connect(m_frmCatalog, &CatalogWindow::Modified, this, &cDocCatalog::ofrmCatalog_Modified);
    connect(m_frmCatalog, &CatalogWindow::OpenJob, this, &cDocCatalog::ofrmCatalog_OpenJob);
}

bool cDocCatalog::DocLoad(qint32 pDocId, const QString &pDocFileName)
{
    return Com::trail(u" cDocCatalog.cDocument_DocLoad() ", [&] {
        m_catalog = std::make_shared<Castowe::cCatalog>();
        if (pDocFileName.isEmpty()) {
            m_hasFile = false;
            m_catalog->Create();
            setCaption(QStringLiteral("Document #%1 - %2 [%3]").arg(pDocId).arg(CaptionType(), CaptionInterfaceType()));
            const auto *entry = std::get_if<std::shared_ptr<Castowe::cCatalogDisk>>(&oObject());
            if (!entry || !*entry)
                throw Com::runtimeError(Com::ErrTypeMismatch, Source);
            m_catalog->SetType((*entry)->GetInterfaceType());
            makeWindow(0, (*entry)->GetInterfaceType());
            return true;
        }
        m_hasFile = true;
        Xml::Document file;
        if (!file.load(pDocFileName))
            throw Com::ComError(file.parseError().errorCode,
                                QStringLiteral("The catalog file %1 cannot be read: %2")
                                    .arg(pDocFileName, file.parseError().reason),
                                Source);
        setCaption(pDocFileName);
        m_catalog->SetCatalogXml(file.documentElement());
        makeWindow(1, m_catalog->GetType());
        return true;
    });
}

void cDocCatalog::DocShow()
{
    Com::trail(u" cDocCatalog.cDocument_DocShow() ", [&] {
        if (!m_frmCatalog)
            throw Com::runtimeError(Com::ErrObjectNotSet, Source);
        QMdiArea *area = General::App()->ofrmMain()->mdiArea();
        area->addSubWindow(m_frmCatalog);
        m_frmCatalog->show();
        area->setActiveSubWindow(m_frmCatalog);
    });
}

bool cDocCatalog::save(const std::function<QString(const QString &refused)> &proposal, const QString &folder,
                       const QString &openMessage, bool ask)
{
    const QString before = Caption();
    QString target = Caption();
    if (ask) {
        target = General::ChooseSaveFile(proposal, folder, CatalogFilter, CatalogExtension, openMessage);
        if (target.isEmpty())
            return false;
    }
    if (!General::CheckWritable(target, m_msgDocSaveFileReadOnly))
        return false;
    const bool hadFile = m_hasFile;
    m_hasFile = true;
    setCaption(target);
    m_frmCatalog->setWindowTitle(target);
    try {
        m_catalog->Save(target);
    } catch (...) {
        // A failed write leaves the document as it was: still named after its old file.
        m_hasFile = hadFile;
        setCaption(before);
        if (m_frmCatalog)
            m_frmCatalog->setWindowTitle(before);
        throw;
    }
    m_modified = false;
    oNotifier()->DocChangeCaption(before, target);
    return true;
}

bool cDocCatalog::DocSave(bool)
{
    return Com::trail(u" cDocCatalog.cDocument_DocSave() ", [&] {
        const auto proposal = [&](const QString &) {
            QString description = Caption();
            try {
                description = m_catalog->GetDefaultDescription();
            } catch (const std::exception &) {
                // A catalog without a readable description proposes its caption.
            }
            return General::ProposedFileName(description, Caption());
        };
        return save(proposal, Ilbrand::cSettings().GetPathApplication(), m_msgDocSaveFileExist, !m_hasFile);
    });
}

bool cDocCatalog::DocSaveAs()
{
    return Com::trail(u" cDocCatalog.cDocument_DocSaveAs() ", [&] {
        return save([&](const QString &) { return Caption(); }, QString(), m_msgDocSaveAsFileExist, true);
    });
}

void cDocCatalog::unloadWindow()
{
    if (m_frmCatalog)
        m_frmCatalog->Unload();
    m_frmCatalog = nullptr;
}

void cDocCatalog::DocClose(bool pCloseApp)
{
    Com::trail(u" cDocCatalog.cDocument_DocClose() ", [&] {
        // The application lets the document go while it closes.
        const std::shared_ptr<cDocCatalog> self = shared_from_this();
        closeDocument(*this, m_frmCatalog, m_modified, pCloseApp, m_msgDocCloseSaveChanges, [this] { unloadWindow(); });
    });
}

QString cDocCatalog::GetDocumentAsXML()
{
    return Com::trail(u" cDocCatalog.cDocument_GetDocumentAsXML() ", [&] { return m_catalog->GetCatalogXml().xml(); });
}

QString cDocCatalog::GetDocumentType()
{
    return QStringLiteral("Catalog");
}

DocumentObject cDocCatalog::GetObject()
{
    return m_catalog;
}

void cDocCatalog::MarkModified()
{
    m_modified = true;
}

void cDocCatalog::Refresh()
{
    if (m_frmCatalog)
        m_frmCatalog->RefreshJobs();
}

void cDocCatalog::UpdateLanguages()
{
    Com::trail(u" cDocCatalog.cDocument_UpdateLanguages() ", [&] {
        if (!m_frmCatalog)
            throw Com::runtimeError(Com::ErrObjectNotSet, Source);
        m_frmCatalog->UpdateLanguages();
    });
}

void cDocCatalog::ofrmCatalog_ActivateForm()
{
    General::guard(QStringLiteral(" cDocCatalog.ofrmCatalog_ActivateForm() "), true)(
        [&] { oNotifier()->DocActivate(DocKey()); });
}

void cDocCatalog::ofrmCatalog_ActivateMe()
{
    General::guard(QStringLiteral(" cDocCatalog.ofrmCatalog_ActivateMe() "), true)(
        [&] { oNotifier()->DocActivate(DocKey()); });
}

void cDocCatalog::ofrmCatalog_CloseForm()
{
    General::guard(QStringLiteral(" cDocCatalog.ofrmCatalog_CloseForm() "), true)([&] { DocClose(false); });
}

void cDocCatalog::ofrmCatalog_Modified()
{
    m_modified = true;
}

void cDocCatalog::ofrmCatalog_OpenJob(const QString &path)
{
    General::guard(QStringLiteral(" cDocCatalog.ofrmCatalog_OpenJob() "), true)([&] { oNotifier()->OpenJob(path); });
}

} // namespace Halvane
