/*
 * Implements the job document. DocLoad reads a job file and accepts it only when its type and
 * sub-type are among the job types listed in the settings; a new job instead takes its type entry
 * from oObject. It then hosts the job in a frmJob window. The base class's save steps run here in
 * this order: handOver validates the control and pulls its data into the job, chooseTarget asks
 * for a path, write stores the job, and saved records the folder. m_dialogMarker links these
 * steps: chooseTarget sets it for a plain save, write then skips the change-list merge, and saved
 * or a window activation resets it.
 */
#include "designer/shell/cDocJob.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ChangeListMerge.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/PathHelpers.h"
#include "designer/shell/SaveDialog.h"
#include "designer/shell/SaveName.h"
#include "designer/shell/cObjectFactory.h"
#include "designer/shell/frmJob.h"
#include "model/cJob.h"
#include "model/cJobDisk.h"
#include "model/cJobsDisk.h"
#include "platform/com/OnFailure.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/jobcontrol/Engine.h"
#include "platform/outside/LanguageManager.h"
#include "platform/outside/Prompts.h"
#include "settings/cSettings.h"

#include <QGuiApplication>
#include <QScopeGuard>

namespace Halvane {

using Outside::Prompts;

namespace {

const QString JobFilter = QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf");
const QString JobExtension = QStringLiteral("mjf");

void inform(const QString &text)
{
    // An information box titled with the application title.
    Prompts::current().MsgBox(text, Outside::vbInformation, General::AppTitle());
}

// The busy cursor until the guard goes, also when the work fails: taking a large job from its
// control and writing it take a while.
[[nodiscard]] auto busyCursor()
{
    // Override cursors stack in Qt, so the guard's restore removes exactly this one. Discarding
    // the returned guard would restore the cursor at once, which is why it is marked nodiscard.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}

} // namespace

cDocJob::cDocJob()
    : DocumentBase(QStringLiteral("cDocJob"), QStringLiteral("ofrmJob"))
{
}

cDocJob::~cDocJob()
{
    // The window is held by a QPointer, so a window already destroyed is null here, and deleting
    // null does nothing.
    delete m_frmJob;
}

void cDocJob::readTexts(const Outside::LanguageManager &language)
{
    // The base texts are read first. The extra message is the one DocLoad shows for a job type
    // that is not installed.
    DocumentBase::readTexts(language);
    m_msgNotExistEditor = documentText(language, u"MsgNotExistEditor");
}

frmJob *cDocJob::Window() const
{
    return m_frmJob;
}

DocumentView *cDocJob::view() const
{
    return m_frmJob;
}

void cDocJob::releaseView()
{
    m_frmJob = nullptr;
}

bool cDocJob::DocLoad(qint32 pDocId, const QString &pDocFileName)
{
    return Com::trail(u" cDocJob.cDocument_DocLoad() ", [&] {
        // The document counts as having no file until a loaded file's type has been found
        // installed, so a refused file leaves it without one.
        setHasFile(false);
        setDocKey(General::MakeDocKey(pDocId));
        m_job = std::make_shared<Castowe::cJob>();
        ChangeLanguage();
        // Passed to the window: 0 for a new job, 1 for a job read from a file.
        qint32 operation = 0;
        if (!pDocFileName.isEmpty()) {
            const Ilbrand::cSettings settings;
            const Xml::Node types = settings.GetJobs();
            if (!types)
                throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job types list cannot be read."), DesignerSource);
            Castowe::cJobsDisk jobTypes;
            // A deep copy, so the job-types object works on its own node rather than on the
            // settings' tree.
            jobTypes.SetJobsXML(types.cloneNode(true));
            Xml::Document file;
            const std::optional<Fs::SeenFile> seen = file.loadSeen(pDocFileName);
            if (!seen)
                throw Com::ComError(file.parseError().errorCode,
                                    QStringLiteral("The job file %1 cannot be read: %2")
                                        .arg(pDocFileName, file.parseError().reason),
                                    DesignerSource);
            // The file's document is ours alone: its root becomes the job without a copy.
            m_job->SetJobNodeXML(file.documentElement());
            // This comes after SetJobNodeXML, so the server entries noted are the ones in the
            // loaded job.
            NoteFileEntries(seen);
            setCaption(pDocFileName);
            operation = 1;
            const QString type = m_job->GetType();
            const QString subType = m_job->GetSubType();
            // If the type is not installed, the user is told the type and sub-type on separate
            // lines, and DocLoad returns false before any window is made.
            if (!jobTypes.ExistJob(type, subType)) {
                inform(m_msgNotExistEditor + QStringLiteral("\rJob Type : ") + type +
                       QStringLiteral("\rJob Interface Type : ") + subType);
                return false;
            }
            // For a file, the matching installed entry replaces oObject, so the check below
            // passes; a new job relies on the entry the caller put there.
            setOObject(jobTypes.GetJob(type, subType));
            setHasFile(true);
        } else {
            m_job->Create();
            setCaption(newCaption(pDocId));
        }
        const auto *entry = std::get_if<std::shared_ptr<Castowe::cJobDisk>>(&oObject());
        if (!entry || !*entry)
            throw Com::runtimeError(Com::ErrTypeMismatch, DesignerSource);
        m_frmJob = new frmJob;
        m_frmJob->setWindowTitle(Caption());
        m_frmJob->Operation = operation;
        // The window shares the same job object, so what it edits is what write later saves.
        m_frmJob->oJob = m_job;
        m_frmJob->oJobDisk = *entry;
        m_frmJob->ReportTo(this, this);
        return true;
    });
}

bool cDocJob::handOver()
{
    // Saving without a window or its control is an error, not a refusal.
    if (!m_frmJob || !m_frmJob->oComponentEngine())
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job has no job control to save from."), DesignerSource);
    // A control that refuses says why in a box, which the user reads under the normal pointer.
    if (!m_frmJob->oComponentEngine()->Validate())
        return false;
    const auto busy = busyCursor();
    m_frmJob->GetDataForSave();
    return true;
}

QString cDocJob::chooseTarget(SaveKind kind)
{
    if (kind == SaveKind::SaveAs)
        return General::ChooseSaveFile([&](const QString &) { return Caption(); }, QString(), JobFilter, JobExtension,
                                       msgDocSaveAsFileExist());
    // The proposal is built once, from the job's description and its caption, before the dialog
    // opens.
    const QString proposal = General::ProposedFileName(m_job->GetDefaultDescription(), Caption());
    const QString target = General::ChooseSaveFile(
        [&](const QString &refused) { return refused.isEmpty() ? proposal : refused; },
        Ilbrand::cSettings().GetPathApplication(), JobFilter, JobExtension, msgDocSaveFileExist());
    // A job saved through the dialog is written as the control gave it, without a merge.
    m_dialogMarker = QStringLiteral("1");
    return target;
}

Fs::WriteResult cDocJob::write(const QString &target, SaveKind kind, const Fs::Expected &expected)
{
    // The busy cursor covers the whole write, including the merge and the Save As bookkeeping.
    const auto busy = busyCursor();
    const auto save = [&] { return m_job->Save(target, expected); };
    if (kind == SaveKind::SaveAs) {
        // The copy leaves without server records; a write that does not complete gives them back.
        // A job written without a server list has none to strip.
        const Xml::Node list = m_job->oJobServers()->GetServersXML();
        // The server list is deep-copied before it is deleted, so it can be restored. A job with
        // no list has nothing to delete or restore.
        const Xml::Node servers = list.isNull() ? Xml::Node() : list.cloneNode(true);
        const auto giveBack = [&] {
            if (!servers.isNull())
                m_job->SetServersXML(servers);
        };
        if (!servers.isNull())
            m_job->oJobServers()->DeleteAllServers();
        Fs::WriteResult written = Com::onFailure(save, giveBack);
        // A write that returns a failed result, rather than throwing, also gets its records back.
        // After a successful Save As, the job itself holds no server records.
        if (!written)
            giveBack();
        return written;
    }
    // The merge is skipped when this save's path came from the dialog (marker "1") or when
    // mszVistrel is not 1. A plain save of a file-backed job with mszVistrel 1 merges.
    if (m_dialogMarker == QLatin1String("1") || m_frmJob->mszVistrel != 1)
        return save();
    // Merged into the definition the file holds as it is written: a file changed after the merge
    // read it is not written over.
    const Xml::Node merged = ChangeListMerge::Merge(m_job->GetFreeDefinition(), target, m_frmJob->mszUserChoose);
    // A null merge result leaves the free definition as it was, and the job is saved unmerged.
    if (merged)
        m_job->SetFreeDefinition(merged);
    return save();
}

void cDocJob::saved(const QString &target, SaveKind kind)
{
    // The folder of the saved file becomes the settings' last saved folder.
    Ilbrand::cSettings().SetLastSaved(General::GetPathFolder(target));
    m_frmJob->ChangeListSaved();
    // Only a plain save resets the marker that chooseTarget set for it.
    if (kind == SaveKind::Save)
        m_dialogMarker = QStringLiteral("0");
}

QString cDocJob::GetDocumentAsXML()
{
    return Com::trail(u" cDocJob.cDocument_GetDocumentAsXML() ", [&] { return m_job->GetJobNodeXML().xml(); });
}

QString cDocJob::GetDocumentType()
{
    return QStringLiteral("Job");
}

DocumentObject cDocJob::GetObject()
{
    return m_job;
}

void cDocJob::Refresh()
{
}

void cDocJob::onActivateForm()
{
    // Activation clears a marker left by a dialog whose save never reached saved.
    m_dialogMarker = QStringLiteral("0");
    DocumentBase::onActivateForm();
}

} // namespace Halvane
