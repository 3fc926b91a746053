#include "designer/server/Publishing.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/DateTimeParts.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/cDocument.h"
#include "model/cCatalog.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cJobsCatalog.h"
#include "model/cUser.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/StagedFile.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/Prompts.h"
#include "platform/xml/Dom.h"
#include "platform/xml/VerifiedSave.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncUser.h"
#include "sync/client/cSynchronize.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace Halvane {

namespace {

const QString Source = QStringLiteral("Halvane");

// Leaves the busy state however the operation ends.
class BusyScope {
public:
    explicit BusyScope(const PublishingHost &host) : m_host(host) { m_host.busy(true); }
    ~BusyScope() { m_host.busy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    const PublishingHost &m_host;
};

template <class Record>
std::shared_ptr<Record> copyOf(const std::shared_ptr<Record> &record)
{
    auto copy = std::make_shared<Record>();
    copy->SetServerXML(record->GetXMLNode().cloneNode(true));
    return copy;
}

// The job of a marked job file; only a job definition is ever rewritten.
std::shared_ptr<Castowe::cJob> loadJob(const QString &path)
{
    Xml::Document file;
    if (!file.load(path))
        throw Com::ComError(file.parseError().errorCode, QStringLiteral("DOM : ") + file.parseError().reason, Source);
    const Xml::Node root = file.documentElement();
    if (root.nodeName() != QLatin1String("JobDefinition"))
        throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("The file %1 holds no job definition.").arg(path),
                            Source);
    // The file's document is the pass's alone: its root becomes the job without a copy.
    auto job = std::make_shared<Castowe::cJob>();
    job->SetJobNodeXML(root);
    return job;
}

} // namespace

Publishing::Publishing(PublishingHost host) : m_host(std::move(host)) {}

QString Publishing::url() const
{
    return oSyncro->Url();
}

bool Publishing::ask(const QString &question)
{
    m_host.busy(false);
    if (Outside::Prompts::current().MsgBox(question, Outside::vbYesNo, General::AppTitle()) != Outside::vbYes)
        return false;
    m_host.busy(true);
    return true;
}

void Publishing::reportServerFailure(const QString &label)
{
    m_host.busy(false);
    Com::ComError none(0, QString());
    QString title;
    General::LogError(oSyncro->GetErrorDescription(), oSyncro->GetErrorSource() + label, none, QString(), title, true);
}

void Publishing::stamp(const std::function<void(const QString &, const QString &)> &setDateTime,
                       Castowe::cUser &user) const
{
    // A record keeps whole seconds.
    QDateTime now = QDateTime::currentDateTime();
    now = now.addMSecs(-now.time().msec());
    QString date;
    QString time;
    General::SplitDateTime(now, date, time);
    setDateTime(date, time);
    const std::shared_ptr<Gorstel::cSyncUser> publisher = oSyncro->GetUserExtendedData();
    if (!publisher)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The connection holds no user."), Source);
    user.SetUsrId(publisher->GetUsrId());
    user.SetEMail(publisher->GetEMail());
    user.SetFirstName(publisher->GetFirstName());
    user.SetGender(publisher->GetGender());
    user.SetLastName(publisher->GetLastName());
}

void Publishing::NewJob(bool batch)
{
    const QString label = QStringLiteral(" frmSynchronization.NewJob() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        const std::shared_ptr<Castowe::cJobServers> servers = oJob->oJobServers();
        std::shared_ptr<Castowe::cJobServer> previous;
        if (servers->ExistServer(url())) {
            if (!ask(MsgNewJobWithSameDefinition))
                return;
            previous = copyOf(servers->GetServer(url()));
            servers->DeleteServer(url());
        }
        const qint32 id = oSyncro->GetNewJobId();
        if (oSyncro->ExistsErrors()) {
            if (previous)
                servers->AddServer(previous);
            reportServerFailure(label);
            return;
        }
        auto record = std::make_shared<Castowe::cJobServer>();
        record->Create();
        record->SetJobId(id);
        record->SetServerId(url());
        stamp(
            [&](const QString &date, const QString &time) {
                record->SetDate(date);
                record->SetTime(time);
            },
            *record->GetUser());
        servers->AddServer(record);
        if (batch)
            stagePassJob();
        const QString definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
        oSyncro->NewJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
        if (oSyncro->ExistsErrors()) {
            reportServerFailure(label);
            servers->DeleteServer(url());
            if (previous)
                servers->AddServer(previous);
            if (batch)
                dropPassJob();
            return;
        }
        if (!batch)
            published(true);
    });
}

void Publishing::UpdateJob(bool batch)
{
    const QString label = QStringLiteral(" frmSynchronization.UpdateJob() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        const std::shared_ptr<Castowe::cJobServers> servers = oJob->oJobServers();
        const std::shared_ptr<Castowe::cJobServer> record = servers->GetServer(url());
        if (!record)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job holds no record for %1.").arg(url()),
                                Source);
        const qint32 id = record->GetJobId();
        const std::shared_ptr<Castowe::cJobServer> previous = copyOf(record);
        stamp(
            [&](const QString &date, const QString &time) {
                record->SetDate(date);
                record->SetTime(time);
            },
            *record->GetUser());
        if (batch)
            stagePassJob();
        const QString definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
        oSyncro->UpdateJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
        if (oSyncro->ExistsErrors()) {
            reportServerFailure(label);
            servers->ModifyServer(previous);
            if (batch)
                dropPassJob();
            return;
        }
        if (!batch)
            published(true);
    });
}

void Publishing::NewCatalog()
{
    const QString label = QStringLiteral(" frmSynchronization.NewCatalog() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        const std::shared_ptr<Castowe::cCatalogServers> servers = oCatalog->oCatalogServers();
        std::shared_ptr<Castowe::cCatalogServer> previous;
        if (servers->ExistServer(url())) {
            if (!ask(MsgNewCatalogWithSameDefinition))
                return;
            previous = copyOf(servers->GetServer(url()));
            servers->DeleteServer(url());
        }
        // Until the upload went through, any failure leaves the catalog's records as they were.
        bool added = false;
        const auto putBack = [&] {
            if (added)
                servers->DeleteServer(url());
            if (previous)
                servers->AddServer(previous);
        };
        try {
            SyncJobsCatalog();
            m_host.busy(true);
            const qint32 id = oSyncro->GetNewCatalogId();
            if (oSyncro->ExistsErrors()) {
                putBack();
                reportServerFailure(label);
                return;
            }
            auto record = std::make_shared<Castowe::cCatalogServer>();
            record->Create();
            record->SetCatalogId(id);
            record->SetServerId(url());
            stamp(
                [&](const QString &date, const QString &time) {
                    record->SetDate(date);
                    record->SetTime(time);
                },
                *record->GetUser());
            record->SetOrganizationsXML(oOrganizations->GetXMLNode());
            servers->AddServer(record);
            added = true;
            oSyncro->NewCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(),
                                oDocument->GetDocumentAsXML());
            if (oSyncro->ExistsErrors()) {
                reportServerFailure(label);
                putBack();
                return;
            }
        } catch (...) {
            putBack();
            throw;
        }
        published(JobsPublished);
        JobsPublished = false;
    });
}

void Publishing::stagePassJob()
{
    m_passPending = Xml::saveVerifiedPending(oJob->GetJobNodeXML(), m_passJobPath, Source);
}

void Publishing::dropPassJob()
{
    QFile::remove(std::exchange(m_passPending, QString()));
}

namespace {

void raiseUnwritten(const Fs::WriteResult &result, const QString &path)
{
    throw Com::ComError(result.failure == Fs::WriteResult::ReadOnly ? Com::ErrPermissionDenied : Com::ErrPathFileAccess,
                        QStringLiteral("\"%1\" was not written: %2").arg(path, result.reason), Source);
}

} // namespace

void Publishing::putPassJobInPlace()
{
    const Fs::WriteResult result = Fs::putInPlace(std::exchange(m_passPending, QString()), m_passJobPath);
    if (!result)
        raiseUnwritten(result, m_passJobPath);
    m_passFolders.insert(QFileInfo(m_passJobPath).absolutePath());
}

void Publishing::settlePassFolders()
{
    m_passLeft.clear();
    for (const QString &folder : std::exchange(m_passFolders, {})) {
        if (const Fs::WriteResult result = Fs::SettleFolder(folder); !result)
            raiseUnwritten(result, folder);
    }
}

bool Publishing::uploadLanded(const QString &pending)
{
    Xml::Document file;
    if (!file.load(pending))
        return false;
    Castowe::cJob staged;
    staged.SetJobNodeXML(file.documentElement());
    const std::shared_ptr<Castowe::cJobServer> record = staged.oJobServers()->GetServer(url());
    if (!record)
        return false;
    const std::shared_ptr<Gorstel::cSyncJob> held = oSyncro->GetJobOne(record->GetJobId());
    if (oSyncro->ExistsErrors())
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("Cannot tell whether the server holds the job of \"%1\": %2")
                                .arg(pending, oSyncro->GetErrorDescription()),
                            Source);
    Xml::Document sent;
    if (!held || !sent.loadXML(held->GetDefinition()))
        return false;
    Castowe::cJob job;
    job.SetJobNodeXML(sent.documentElement());
    const std::shared_ptr<Castowe::cJobServer> heldRecord = job.oJobServers()->GetServer(url());
    return heldRecord && heldRecord->GetXMLNode().xml() == record->GetXMLNode().xml();
}

void Publishing::recoverPassJob(const QString &path)
{
    // Each folder is read once a pass: only the pass itself adds pending files to it meanwhile.
    const QFileInfo file(path);
    const QString folder = QDir::cleanPath(file.absolutePath());
    auto left = m_passLeft.find(folder);
    if (left == m_passLeft.end())
        left = m_passLeft.insert(folder, Fs::PendingFilesIn(folder));
    for (const QString &pending : left->take(folder + QLatin1Char('/') + file.fileName())) {
        if (!uploadLanded(pending)) {
            QFile::remove(pending);
            continue;
        }
        m_passJobPath = path;
        m_passPending = pending;
        putPassJobInPlace();
    }
}

void Publishing::published(bool syncJob)
{
    m_host.saveDocument();
    m_host.busy(false);
    m_host.refill();
    if (syncJob && oNotifier)
        oNotifier->SyncJob();
}

void Publishing::UpdateCatalog()
{
    const QString label = QStringLiteral(" frmSynchronization.UpdateCatalog() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        const std::shared_ptr<Castowe::cCatalogServers> servers = oCatalog->oCatalogServers();
        const std::shared_ptr<Castowe::cCatalogServer> record = servers->GetServer(url());
        if (!record)
            throw Com::ComError(Com::ErrObjectNotSet,
                                QStringLiteral("The catalog holds no record for %1.").arg(url()), Source);
        const qint32 id = record->GetCatalogId();
        const std::shared_ptr<Castowe::cCatalogServer> previous = copyOf(record);
        try {
            SyncJobsCatalog();
            m_host.busy(true);
            stamp(
                [&](const QString &date, const QString &time) {
                    record->SetDate(date);
                    record->SetTime(time);
                },
                *record->GetUser());
            record->SetOrganizationsXML(oOrganizations->GetXMLNode());
            oSyncro->UpdateCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(),
                                   oDocument->GetDocumentAsXML());
            if (oSyncro->ExistsErrors()) {
                reportServerFailure(label);
                servers->ModifyServer(previous);
                return;
            }
        } catch (...) {
            servers->ModifyServer(previous);
            throw;
        }
        published(JobsPublished);
        JobsPublished = false;
    });
}

void Publishing::SyncJobsCatalog()
{
    Com::trail(u" frmSynchronization.SyncJobsCatalog() ", [&] {
        if (!m_host.syncJobs())
            return;
        JobsPublished = false;
        m_passFolders.clear();
        m_passLeft.clear();
        try {
            publishMarkedJobs();
        } catch (...) {
            // The files put in place before the error are settled all the same.
            try {
                settlePassFolders();
            } catch (const Com::ComError &) {
                // The pass's own error is the one to report.
            }
            throw;
        }
        // A job file put in place stands on its pending file until its folder is synced: one
        // sync (and one sweep of what stopped saves left) for each folder of the pass.
        settlePassFolders();
    });
}

void Publishing::publishMarkedJobs()
{
    for (const MarkedJob &marked : m_host.markedJobs()) {
        recoverPassJob(marked.jobPath);
        oJob = loadJob(marked.jobPath);
        m_passJobPath = marked.jobPath;
        m_passPending.clear();
        if (oJob->oJobServers()->ExistServer(url()))
            UpdateJob(true);
        else
            NewJob(true);
        // Whatever the outcome, the file holds the job as the pass leaves it: what was
        // written before a successful upload, or the job with its records put back.
        if (!m_passPending.isEmpty())
            putPassJobInPlace();
        else
            oJob->Save(marked.jobPath);
        // A job whose first publication failed has no record to hand on: its reference keeps its own.
        const std::shared_ptr<Castowe::cJobServer> record = oJob->oJobServers()->GetServer(url());
        if (record) {
            const std::shared_ptr<Castowe::cJobsCatalog> references = oCatalog->oJobsCatalog();
            const std::shared_ptr<Castowe::cJobCatalog> reference =
                references->GetJob(marked.jobCatalogId, QString());
            if (!reference)
                throw Com::ComError(Com::ErrObjectNotSet,
                                    QStringLiteral("The catalog holds no job reference %1.").arg(marked.jobCatalogId),
                                    Source);
            const std::shared_ptr<Castowe::cJobServers> servers = reference->oJobServers();
            servers->DeleteServer(url());
            servers->AddServer(record);
        }
        oJob.reset();
        JobsPublished = true;
    }
}

} // namespace Halvane
