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
#include "sync/client/cSyncCatalog.h"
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
        if (!batch)
            SettleDocument();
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
        if (!batch)
            m_target = documentFile();
        stage(oJob->GetJobNodeXML());
        const QString definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
        oSyncro->NewJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
        if (oSyncro->ExistsErrors()) {
            reportServerFailure(label);
            servers->DeleteServer(url());
            if (previous)
                servers->AddServer(previous);
            leaveStaged();
            return;
        }
        if (!batch)
            publishedAlone(true);
    });
}

void Publishing::UpdateJob(bool batch)
{
    const QString label = QStringLiteral(" frmSynchronization.UpdateJob() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        if (!batch)
            SettleDocument();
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
        if (!batch)
            m_target = documentFile();
        stage(oJob->GetJobNodeXML());
        const QString definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
        oSyncro->UpdateJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
        if (oSyncro->ExistsErrors()) {
            reportServerFailure(label);
            servers->ModifyServer(previous);
            leaveStaged();
            return;
        }
        if (!batch)
            publishedAlone(true);
    });
}

void Publishing::NewCatalog()
{
    const QString label = QStringLiteral(" frmSynchronization.NewCatalog() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        SettleDocument();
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
            m_target = documentFile();
            stage(oCatalog->GetCatalogXml());
            oSyncro->NewCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(),
                                oDocument->GetDocumentAsXML());
            if (oSyncro->ExistsErrors()) {
                reportServerFailure(label);
                putBack();
                leaveStaged();
                return;
            }
        } catch (...) {
            // A pending file written stays: the next publication asks the server about it.
            putBack();
            throw;
        }
        publishedAlone(JobsPublished);
        JobsPublished = false;
    });
}

QString Publishing::documentFile() const
{
    // A document named by its file has its full path for caption; a new one ("Job1") has none
    // yet, and its own save after the upload asks where it goes.
    const QString caption = oDocument->Caption();
    return QFileInfo(caption).isAbsolute() ? caption : QString();
}

void Publishing::stage(const Xml::Node &node)
{
    if (!m_target.isEmpty())
        m_pending = Xml::saveVerifiedPending(node, m_target, Source, m_reserved.take(m_target));
}

void Publishing::leaveStaged()
{
    // A failed upload may have reached the server all the same (the answer lost on its way): the
    // pending file stays for the next publication of its file to settle.
    m_pending.clear();
}

namespace {

void raiseUnwritten(const Fs::WriteResult &result, const QString &path)
{
    throw Com::ComError(result.failure == Fs::WriteResult::ReadOnly ? Com::ErrPermissionDenied : Com::ErrPathFileAccess,
                        QStringLiteral("\"%1\" was not written: %2").arg(path, result.reason), Source);
}

// The folder of a file, as the pass keys its folders.
QString folderOf(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

// The record for `url` of the job or catalog whose element `root` is, read into `entry`.
std::shared_ptr<Castowe::cJobServer> recordIn(Castowe::cJob &entry, const Xml::Node &root, const QString &url)
{
    entry.SetJobNodeXML(root);
    return entry.oJobServers()->GetServer(url);
}

std::shared_ptr<Castowe::cCatalogServer> recordIn(Castowe::cCatalog &entry, const Xml::Node &root, const QString &url)
{
    entry.SetCatalogXml(root);
    return entry.oCatalogServers()->GetServer(url);
}

std::shared_ptr<Gorstel::cSyncJob> heldEntry(Gorstel::cSynchronize &sync, const Castowe::cJobServer &record)
{
    return sync.GetJobOne(record.GetJobId());
}

std::shared_ptr<Gorstel::cSyncCatalog> heldEntry(Gorstel::cSynchronize &sync, const Castowe::cCatalogServer &record)
{
    return sync.GetCatalogOne(record.GetCatalogId());
}

// The record of a pending file of a job (Entry = cJob) or catalog (cCatalog) when the server
// holds the entry as that upload sent it; nothing otherwise.
template <class Entry>
auto landedRecord(Gorstel::cSynchronize &sync, const QString &pending)
    -> decltype(recordIn(std::declval<Entry &>(), Xml::Node(), QString()))
{
    Xml::Document file;
    if (!file.load(pending))
        return {};
    Entry staged;
    const auto record = recordIn(staged, file.documentElement(), sync.Url());
    if (!record)
        return {};
    const auto held = heldEntry(sync, *record);
    if (sync.ExistsErrors())
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("Cannot tell whether the server holds the entry of \"%1\": %2")
                                .arg(pending, sync.GetErrorDescription()),
                            Source);
    Xml::Document sent;
    if (!held || !sent.loadXML(held->GetDefinition()))
        return {};
    Entry entry;
    const auto heldRecord = recordIn(entry, sent.documentElement(), sync.Url());
    if (!heldRecord || heldRecord->GetXMLNode().xml() != record->GetXMLNode().xml())
        return {};
    return copyOf(record);
}

// Gives `servers` the record of a pending file whose upload landed, in place of the one they hold
// for its server; whether it landed. Only the record moves: the file may have been saved since.
template <class Entry, class Servers>
bool takeLanded(Gorstel::cSynchronize &sync, const QString &pending, Servers &servers)
{
    const auto record = landedRecord<Entry>(sync, pending);
    if (!record)
        return false;
    servers.DeleteServer(sync.Url());
    servers.AddServer(record);
    return true;
}

} // namespace

void Publishing::putStagedInPlace()
{
    if (m_pending.isEmpty())
        return;
    const Fs::WriteResult result = Fs::putInPlace(std::exchange(m_pending, QString()), m_target);
    if (!result)
        raiseUnwritten(result, m_target);
    m_passFolders.insert(QFileInfo(m_target).absolutePath());
}

void Publishing::settleFolders()
{
    m_passLeft.clear();
    // A pending file reserved and never written holds no record: it needs no sync to go, and
    // one a stop leaves goes at the next publication of its file.
    for (const QString &pending : std::exchange(m_reserved, {}))
        QFile::remove(pending);
    for (const QString &folder : std::exchange(m_passFolders, {})) {
        if (const Fs::WriteResult result = Fs::SettleFolder(folder); !result)
            raiseUnwritten(result, folder);
    }
}

void Publishing::publishedAlone(bool syncJob)
{
    m_passFolders.clear();
    putStagedInPlace();
    settleFolders();
    published(syncJob);
}

void Publishing::settleLeft(const QStringList &left, const std::function<bool(const QString &)> &take,
                            const std::function<void()> &save)
{
    bool taken = false;
    for (const QString &pending : left) {
        if (take(pending))
            taken = true;
    }
    // The file holds the records before their pending files go.
    if (taken)
        save();
    for (const QString &pending : left)
        QFile::remove(pending);
}

void Publishing::recoverPassJob(const QString &path)
{
    // Each folder is read once a pass: only the pass itself adds pending files to it meanwhile,
    // its jobs' own reserved once it was read, with one sync of the folder for them all.
    const QFileInfo file(path);
    const QString folder = folderOf(path);
    auto left = m_passLeft.find(folder);
    if (left == m_passLeft.end()) {
        left = m_passLeft.insert(folder, Fs::PendingFilesIn(folder));
        if (const Fs::WriteResult result = Fs::reservePending(m_passTargets.value(folder), m_reserved); !result)
            raiseUnwritten(result, folder);
    }
    settleLeft(
        left->take(folder + QLatin1Char('/') + file.fileName()),
        [&](const QString &pending) { return takeLanded<Castowe::cJob>(*oSyncro, pending, *oJob->oJobServers()); },
        [&] { oJob->Save(path); });
}

void Publishing::SettleDocument()
{
    Com::trail(u" frmSynchronization.SettleDocument() ", [&] {
        const QString path = documentFile();
        if (path.isEmpty())
            return;
        const QFileInfo file(path);
        const QString folder = QDir::cleanPath(file.absolutePath());
        const QStringList left = Fs::PendingFilesIn(folder).value(folder + QLatin1Char('/') + file.fileName());
        if (left.isEmpty())
            return;
        // Saved as the document saves itself, so that its window knows it saved.
        if (oCatalog)
            settleLeft(
                left,
                [&](const QString &pending) {
                    return takeLanded<Castowe::cCatalog>(*oSyncro, pending, *oCatalog->oCatalogServers());
                },
                m_host.saveDocument);
        else
            settleLeft(
                left,
                [&](const QString &pending) {
                    return takeLanded<Castowe::cJob>(*oSyncro, pending, *oJob->oJobServers());
                },
                m_host.saveDocument);
    });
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
        SettleDocument();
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
            m_target = documentFile();
            stage(oCatalog->GetCatalogXml());
            oSyncro->UpdateCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(),
                                   oDocument->GetDocumentAsXML());
            if (oSyncro->ExistsErrors()) {
                reportServerFailure(label);
                servers->ModifyServer(previous);
                leaveStaged();
                return;
            }
        } catch (...) {
            servers->ModifyServer(previous);
            throw;
        }
        publishedAlone(JobsPublished);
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
                settleFolders();
            } catch (const Com::ComError &) {
                // The pass's own error is the one to report.
            }
            throw;
        }
        // A job file put in place stands on its pending file until its folder is synced: one
        // sync (and one sweep of what stopped saves left) for each folder of the pass.
        settleFolders();
    });
}

void Publishing::publishMarkedJobs()
{
    const QList<MarkedJob> jobs = m_host.markedJobs();
    m_passTargets.clear();
    for (const MarkedJob &marked : jobs)
        m_passTargets[folderOf(marked.jobPath)].append(marked.jobPath);
    // The references are looked up before the pass adds records to them: a lookup after a change
    // of the catalog reads all of them again.
    QList<std::shared_ptr<Castowe::cJobCatalog>> references;
    if (!jobs.isEmpty()) {
        const std::shared_ptr<Castowe::cJobsCatalog> catalog = oCatalog->oJobsCatalog();
        for (const MarkedJob &marked : jobs)
            references.append(catalog->GetJob(marked.jobCatalogId, QString()));
    }
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const MarkedJob &marked = jobs.at(i);
        oJob = loadJob(marked.jobPath);
        recoverPassJob(marked.jobPath);
        m_target = marked.jobPath;
        m_pending.clear();
        if (oJob->oJobServers()->ExistServer(url()))
            UpdateJob(true);
        else
            NewJob(true);
        // Whatever the outcome, the file holds the job as the pass leaves it: what was
        // written before a successful upload, or the job with its records put back.
        if (!m_pending.isEmpty())
            putStagedInPlace();
        else
            oJob->Save(marked.jobPath);
        // A job whose first publication failed has no record to hand on: its reference keeps its own.
        const std::shared_ptr<Castowe::cJobServer> record = oJob->oJobServers()->GetServer(url());
        if (record) {
            const std::shared_ptr<Castowe::cJobCatalog> &reference = references.at(i);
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
