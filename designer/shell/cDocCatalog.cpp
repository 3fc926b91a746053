/*
 * Implements the catalog document: DocLoad makes the catalog model, either new with the type of
 * the catalog entry held in oObject or read from an XML file, then builds the catalog window over
 * that model. The base class's save steps call chooseTarget for a path and write to store the
 * catalog there. The window's requests to open a job go out through the application notifier.
 * DocLoad must set the caption and the model before makeWindow, which copies both into the window.
 */
#include "designer/shell/cDocCatalog.h"

#include "designer/shell/CatalogWindow.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/SaveDialog.h"
#include "designer/shell/SaveName.h"
#include "model/cCatalog.h"
#include "model/cCatalogDisk.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/ApplicationNotifier.h"
#include "settings/cSettings.h"

namespace Halvane {

namespace {

const QString CatalogFilter = QStringLiteral("MORVEX Catalog Files (*.mcf)|*.mcf");
const QString CatalogExtension = QStringLiteral("mcf");

} // namespace

cDocCatalog::cDocCatalog()
    : DocumentBase(QStringLiteral("cDocCatalog"), QStringLiteral("ofrmCatalog"))
{
}

cDocCatalog::~cDocCatalog()
{
    // The window is held by a QPointer, so a window already destroyed is seen as null here, and
    // deleting null does nothing.
    delete m_frmCatalog;
}

CatalogWindow *cDocCatalog::Window() const
{
    return m_frmCatalog;
}

DocumentView *cDocCatalog::view() const
{
    return m_frmCatalog;
}

void cDocCatalog::releaseView()
{
    // Forgets the window without deleting it, so the destructor later deletes nothing.
    m_frmCatalog = nullptr;
}

// Operation is 0 for a new catalog and 1 for one read from a file. The window title copies the
// caption, so the caption has to be set before this is called.
void cDocCatalog::makeWindow(qint32 operation, const QString &catalogType)
{
    m_frmCatalog = CatalogWindow::make();
    m_frmCatalog->setWindowTitle(Caption());
    m_frmCatalog->Operation = operation;
    m_frmCatalog->CatalogType = catalogType;
    m_frmCatalog->setOCatalog(m_catalog);
    m_frmCatalog->ReportTo(this, this);
    connect(m_frmCatalog, &CatalogWindow::OpenJob, this, &cDocCatalog::ofrmCatalog_OpenJob);
}

bool cDocCatalog::DocLoad(qint32 pDocId, const QString &pDocFileName)
{
    return Com::trail(u" cDocCatalog.cDocument_DocLoad() ", [&] {
        m_catalog = std::make_shared<Castowe::cCatalog>();
        // An empty file name means a new catalog. Its type comes from oObject, which must hold a
        // non-null catalog entry, or a type mismatch is raised after the caption is already set.
        if (pDocFileName.isEmpty()) {
            setHasFile(false);
            m_catalog->Create();
            setCaption(newCaption(pDocId));
            const auto *entry = std::get_if<std::shared_ptr<Castowe::cCatalogDisk>>(&oObject());
            if (!entry || !*entry)
                throw Com::runtimeError(Com::ErrTypeMismatch, DesignerSource);
            m_catalog->SetType((*entry)->GetInterfaceType());
            makeWindow(0, (*entry)->GetInterfaceType());
            return true;
        }
        setHasFile(true);
        Xml::Document file;
        const std::optional<Fs::SeenFile> seen = file.loadSeen(pDocFileName);
        // A file that cannot be read or parsed raises the parser's error code and reason, naming
        // the path.
        if (!seen)
            throw Com::ComError(file.parseError().errorCode,
                                QStringLiteral("The catalog file %1 cannot be read: %2")
                                    .arg(pDocFileName, file.parseError().reason),
                                DesignerSource);
        // The caption is the full path, which is what FilePath later recognises as a file.
        setCaption(pDocFileName);
        m_catalog->SetCatalogXml(file.documentElement());
        // This comes after SetCatalogXml because the entries noted are read from the catalog's XML
        // as it now stands.
        NoteFileEntries(seen);
        makeWindow(1, m_catalog->GetType());
        return true;
    });
}

QString cDocCatalog::chooseTarget(SaveKind kind)
{
    // Save As proposes the caption and gives no starting folder. A plain save starts in the
    // application path and proposes a name built from the catalog's description.
    if (kind == SaveKind::SaveAs)
        return General::ChooseSaveFile([&](const QString &) { return Caption(); }, QString(), CatalogFilter,
                                       CatalogExtension, msgDocSaveAsFileExist());
    const auto proposal = [&](const QString &) {
        // The caption is the fallback in case the description throws.
        QString description = Caption();
        try {
            description = m_catalog->GetDefaultDescription();
        } catch (const std::exception &) {
            // A catalog without a readable description proposes its caption.
        }
        return General::ProposedFileName(description, Caption());
    };
    return General::ChooseSaveFile(proposal, Ilbrand::cSettings().GetPathApplication(), CatalogFilter, CatalogExtension,
                                   msgDocSaveFileExist());
}

Fs::WriteResult cDocCatalog::write(const QString &target, SaveKind, const Fs::Expected &expected)
{
    // The expected file state is passed on to the catalog's Save unchanged.
    return m_catalog->Save(target, expected);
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

void cDocCatalog::Refresh()
{
    // Once the window has gone, a refresh does nothing.
    if (m_frmCatalog)
        m_frmCatalog->RefreshJobs();
}

void cDocCatalog::ofrmCatalog_OpenJob(const QString &path)
{
    General::guard(QStringLiteral(" cDocCatalog.ofrmCatalog_OpenJob() "), true)([&] { oNotifier()->OpenJob(path); });
}

} // namespace Halvane
