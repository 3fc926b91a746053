#include "designer/shell/cDocJob.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/DocumentClose.h"
#include "designer/shell/ChangeListMerge.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Main.h"
#include "designer/shell/PathHelpers.h"
#include "designer/shell/SaveDialog.h"
#include "designer/shell/SaveName.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cObjectFactory.h"
#include "designer/shell/frmJob.h"
#include "designer/shell/frmMain.h"
#include "model/cJob.h"
#include "model/cJobDisk.h"
#include "model/cJobsDisk.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/jobcontrol/Engine.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/Prompts.h"
#include "settings/cSettings.h"

#include <QMdiArea>

namespace Halvane {

using Outside::Prompts;

namespace {

const QString Source = QStringLiteral("Halvane");
const QString JobFilter = QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf");
const QString JobExtension = QStringLiteral("mjf");

void inform(const QString &text)
{
    Prompts::current().MsgBox(text, Outside::vbInformation, General::AppTitle());
}

} // namespace

cDocJob::cDocJob() = default;

cDocJob::~cDocJob()
{
    delete m_frmJob;
}

void cDocJob::loadTexts()
{
    const auto language = General::CurrentLanguage();
    if (!language)
        return;
    const QString section = QStringLiteral("Document");
    const auto text = [&](const char16_t *key) { return language->FindText(section, key).value_or(QString()); };
    m_msgDocSaveFileExist = text(u"MsgDocSaveFileExist");
    m_msgDocSaveAsFileExist = text(u"MsgDocSaveAsFileExist");
    m_msgDocCloseSaveChanges = text(u"MsgDocCloseSaveChanges");
    m_msgDocSaveFileReadOnly = text(u"MsgDocSaveFileReadOnly");
    m_msgNotExistEditor = text(u"MsgNotExistEditor");
}

frmJob *cDocJob::Window() const
{
    return m_frmJob;
}

void cDocJob::ChangeLanguage()
{
    try {
        loadTexts();
        if (m_frmJob)
            m_frmJob->ChangeLanguage();
    } catch (const std::exception &) {
        // The texts stay as they were.
    }
}

void cDocJob::ChangeSettings()
{
    if (m_frmJob)
        m_frmJob->ChangeSettings();
}

bool cDocJob::DocAskSave(bool)
{
    return false;
}

bool cDocJob::DocLoad(qint32 pDocId, const QString &pDocFileName)
{
    return Com::trail(u" cDocJob.cDocument_DocLoad() ", [&] {
        m_hasFile = false;
        setDocKey(General::MakeDocKey(pDocId));
        m_job = std::make_shared<Castowe::cJob>();
        ChangeLanguage();
        qint32 operation = 0;
        if (!pDocFileName.isEmpty()) {
            const Ilbrand::cSettings settings;
            const Xml::Node types = settings.GetJobs();
            if (!types)
                throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job types list cannot be read."), Source);
            Castowe::cJobsDisk jobTypes;
            jobTypes.SetJobsXML(types.cloneNode(true));
            Xml::Document file;
            if (!file.load(pDocFileName))
                throw Com::ComError(file.parseError().errorCode,
                                    QStringLiteral("The job file %1 cannot be read: %2")
                                        .arg(pDocFileName, file.parseError().reason),
                                    Source);
            // The file's document is ours alone: its root becomes the job without a copy.
            m_job->SetJobNodeXML(file.documentElement());
            setCaption(pDocFileName);
            operation = 1;
            const QString type = m_job->GetType();
            const QString subType = m_job->GetSubType();
            if (!jobTypes.ExistJob(type, subType)) {
                inform(m_msgNotExistEditor + QStringLiteral("\rJob Type : ") + type +
                       QStringLiteral("\rJob Interface Type : ") + subType);
                return false;
            }
            setOObject(jobTypes.GetJob(type, subType));
            m_hasFile = true;
        } else {
            m_job->Create();
            setCaption(QStringLiteral("Document #%1 - %2 [%3]").arg(pDocId).arg(CaptionType(), CaptionInterfaceType()));
        }
        const auto *entry = std::get_if<std::shared_ptr<Castowe::cJobDisk>>(&oObject());
        if (!entry || !*entry)
            throw Com::runtimeError(Com::ErrTypeMismatch, Source);
        m_frmJob = new frmJob;
        m_frmJob->setWindowTitle(Caption());
        m_frmJob->Operation = operation;
        m_frmJob->oJob = m_job;
        m_frmJob->oJobDisk = *entry;
        connect(m_frmJob, &frmJob::CloseForm, this, &cDocJob::ofrmJob_CloseForm);
        connect(m_frmJob, &frmJob::ActivateForm, this, &cDocJob::ofrmJob_ActivateForm);
        connect(m_frmJob, &frmJob::ActivateMe, this, &cDocJob::ofrmJob_ActivateMe);
        connect(m_frmJob, &frmJob::Modified, this, &cDocJob::ofrmJob_Modified);
        return true;
    });
}

void cDocJob::DocShow()
{
    Com::trail(u" cDocJob.cDocument_DocShow() ", [&] {
        if (!m_frmJob)
            throw Com::runtimeError(Com::ErrObjectNotSet, Source);
        QMdiArea *area = General::App()->ofrmMain()->mdiArea();
        area->addSubWindow(m_frmJob);
        m_frmJob->show();
        area->setActiveSubWindow(m_frmJob);
    });
}

void cDocJob::writeAs(const QString &target, const std::function<void()> &write)
{
    const QString before = Caption();
    const bool hadFile = m_hasFile;
    m_hasFile = true;
    setCaption(target);
    m_frmJob->setWindowTitle(target);
    try {
        write();
    } catch (...) {
        // A failed write leaves the document as it was: still named after its old file.
        m_hasFile = hadFile;
        setCaption(before);
        if (m_frmJob)
            m_frmJob->setWindowTitle(before);
        throw;
    }
}

bool cDocJob::handOver()
{
    if (!m_frmJob || !m_frmJob->oComponentEngine())
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job has no job control to save from."), Source);
    if (!m_frmJob->oComponentEngine()->Validate())
        return false;
    m_frmJob->GetDataForSave();
    return true;
}

bool cDocJob::DocSave(bool)
{
    return Com::trail(u" cDocJob.cDocument_DocSave() ", [&] {
        if (!handOver())
            return false;
        const QString before = Caption();
        QString target = Caption();
        if (!m_hasFile) {
            const QString proposal = General::ProposedFileName(m_job->GetDefaultDescription(), Caption());
            target = General::ChooseSaveFile(
                [&](const QString &refused) { return refused.isEmpty() ? proposal : refused; },
                Ilbrand::cSettings().GetPathApplication(), JobFilter, JobExtension, m_msgDocSaveFileExist);
            m_dialogMarker = QStringLiteral("1");
            if (target.isEmpty())
                return false;
        }
        if (!General::CheckWritable(target, m_msgDocSaveFileReadOnly))
            return false;
        writeAs(target, [&] {
            if (m_dialogMarker == QLatin1String("1") || m_frmJob->mszVistrel != 1) {
                m_job->Save(target);
                return;
            }
            const Xml::Node merged = ChangeListMerge::Merge(m_job->GetFreeDefinition(), target, m_frmJob->mszUserChoose);
            if (merged)
                m_job->SetFreeDefinition(merged);
            m_job->Save(target);
        });
        Ilbrand::cSettings().SetLastSaved(General::GetPathFolder(target));
        m_modified = false;
        m_frmJob->ChangeListSaved();
        oNotifier()->DocChangeCaption(before, Caption());
        m_dialogMarker = QStringLiteral("0");
        return true;
    });
}

bool cDocJob::DocSaveAs()
{
    return Com::trail(u" cDocJob.cDocument_DocSaveAs() ", [&] {
        if (!handOver())
            return false;
        const QString before = Caption();
        const QString target = General::ChooseSaveFile([&](const QString &) { return Caption(); }, QString(),
                                                       JobFilter, JobExtension, m_msgDocSaveAsFileExist);
        if (target.isEmpty() || !General::CheckWritable(target, m_msgDocSaveFileReadOnly))
            return false;
        // The copy leaves without server records; a failed write gives them back. A job written
        // without a server list has none to strip.
        const Xml::Node list = m_job->oJobServers()->GetServersXML();
        const Xml::Node servers = list.isNull() ? Xml::Node() : list.cloneNode(true);
        try {
            writeAs(target, [&] {
                if (!servers.isNull())
                    m_job->oJobServers()->DeleteAllServers();
                m_job->Save(target);
            });
        } catch (...) {
            if (!servers.isNull())
                m_job->SetServersXML(servers);
            throw;
        }
        Ilbrand::cSettings().SetLastSaved(General::GetPathFolder(target));
        m_modified = false;
        m_frmJob->ChangeListSaved();
        oNotifier()->DocChangeCaption(before, Caption());
        return true;
    });
}

void cDocJob::unloadWindow()
{
    if (m_frmJob)
        m_frmJob->Unload();
    m_frmJob = nullptr;
}

void cDocJob::DocClose(bool pCloseApp)
{
    Com::trail(u" cDocJob.cDocument_DocClose() ", [&] {
        // The application lets the document go while it closes.
        const std::shared_ptr<cDocJob> self = shared_from_this();
        closeDocument(*this, m_frmJob, m_modified, pCloseApp, m_msgDocCloseSaveChanges, [this] { unloadWindow(); });
    });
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

void cDocJob::MarkModified()
{
    m_modified = true;
}

void cDocJob::Refresh()
{
}

void cDocJob::UpdateLanguages()
{
    Com::trail(u" cDocJob.cDocument_UpdateLanguages() ", [&] {
        if (!m_frmJob)
            throw Com::runtimeError(Com::ErrObjectNotSet, Source);
        m_frmJob->UpdateLanguages();
    });
}

void cDocJob::ofrmJob_CloseForm()
{
    General::guard(QStringLiteral(" cDocJob.ofrmJob_CloseForm() "), true)([&] { DocClose(false); });
}

void cDocJob::ofrmJob_ActivateForm()
{
    General::guard(QStringLiteral(" cDocJob.ofrmJob_ActivateForm() "), true)([&] {
        m_dialogMarker = QStringLiteral("0");
        oNotifier()->DocActivate(DocKey());
    });
}

void cDocJob::ofrmJob_ActivateMe()
{
    General::guard(QStringLiteral(" cDocJob.ofrmJob_ActivateMe() "), true)([&] { oNotifier()->DocActivate(DocKey()); });
}

void cDocJob::ofrmJob_Modified()
{
    m_modified = true;
}

} // namespace Halvane
