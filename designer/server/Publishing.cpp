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
#include <QScopeGuard>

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
        const auto letGo = qScopeGuard([&] {
            if (!batch)
                m_held.release();
        });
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
        // Until the upload went through, any failure leaves the job's records as they were.
        const auto putBack = [&] {
            servers->DeleteServer(url());
            if (previous)
                servers->AddServer(previous);
        };
        QString definition;
        qint32 id = 0;
        try {
            id = oSyncro->GetNewJobId();
            if (oSyncro->ExistsErrors()) {
                putBack();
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
                holdDocument(previous ? previous->GetJobId() : 0);
            definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
            stage(oJob->GetJobNodeXML());
        } catch (...) {
            // Nothing was sent: the document keeps the records it had.
            putBack();
            throw;
        }
        oSyncro->NewJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
        if (oSyncro->ExistsErrors()) {
            reportServerFailure(label);
            putBack();
            leaveStaged();
            return;
        }
        m_uploaded = true;
        if (!batch)
            publishedAlone(true);
    });
}

void Publishing::UpdateJob(bool batch)
{
    const QString label = QStringLiteral(" frmSynchronization.UpdateJob() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        const auto letGo = qScopeGuard([&] {
            if (!batch)
                m_held.release();
        });
        if (!batch)
            SettleDocument();
        const std::shared_ptr<Castowe::cJobServers> servers = oJob->oJobServers();
        const std::shared_ptr<Castowe::cJobServer> record = servers->GetServer(url());
        if (!record)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job holds no record for %1.").arg(url()),
                                Source);
        const qint32 id = record->GetJobId();
        const std::shared_ptr<Castowe::cJobServer> previous = copyOf(record);
        QString definition;
        try {
            stamp(
                [&](const QString &date, const QString &time) {
                    record->SetDate(date);
                    record->SetTime(time);
                },
                *record->GetUser());
            if (!batch)
                holdDocument(id);
            definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
            stage(oJob->GetJobNodeXML());
        } catch (...) {
            // Nothing was sent: the record gets back its id, date, time and user.
            servers->ModifyServer(previous);
            throw;
        }
        oSyncro->UpdateJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
        if (oSyncro->ExistsErrors()) {
            reportServerFailure(label);
            servers->ModifyServer(previous);
            leaveStaged();
            return;
        }
        m_uploaded = true;
        if (!batch)
            publishedAlone(true);
    });
}

void Publishing::NewCatalog()
{
    const QString label = QStringLiteral(" frmSynchronization.NewCatalog() ");
    Com::trail(label, [&] {
        const BusyScope busy(m_host);
        const auto letGo = qScopeGuard([&] { m_held.release(); });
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
            holdDocument(previous ? previous->GetCatalogId() : 0);
            const QString definition = oDocument->GetDocumentAsXML();
            stage(oCatalog->GetCatalogXml());
            oSyncro->NewCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(), definition);
            if (oSyncro->ExistsErrors()) {
                reportServerFailure(label);
                putBack();
                leaveStaged();
                return;
            }
        } catch (...) {
            // A pending record written stays: the next publication asks the server about it.
            putBack();
            throw;
        }
        m_uploaded = true;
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

QString entryName(const Castowe::cJobServer &record)
{
    return QStringLiteral("job %1").arg(record.GetJobId());
}

QString entryName(const Castowe::cCatalogServer &record)
{
    return QStringLiteral("catalog %1").arg(record.GetCatalogId());
}

// Whether the server holds the entry that a left record (of a job, Entry = cJob, or a catalog,
// cCatalog, whose element `left` is) describes as that upload sent it; its name ("job 7") in `name`.
template <class Entry>
bool landed(Gorstel::cSynchronize &sync, const Xml::Node &left, QString &name)
{
    Entry staged;
    const auto record = recordIn(staged, left, sync.Url());
    if (!record)
        return false;
    name = entryName(*record);
    const auto held = heldEntry(sync, *record);
    if (sync.ExistsErrors())
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("Cannot tell whether %1 holds %2: %3")
                                .arg(sync.Url(), name, sync.GetErrorDescription()),
                            Source);
    Xml::Document sent;
    if (!held || !sent.loadXML(held->GetDefinition()))
        return false;
    Entry entry;
    const auto heldRecord = recordIn(entry, sent.documentElement(), sync.Url());
    return heldRecord && heldRecord->GetXMLNode().xml() == record->GetXMLNode().xml();
}

bool landedEntry(Gorstel::cSynchronize &sync, const Xml::Node &left, QString &name)
{
    return left.nodeName() == QLatin1String("Catalog") ? landed<Castowe::cCatalog>(sync, left, name)
                                                        : landed<Castowe::cJob>(sync, left, name);
}

// What a job or catalog is apart from its server records, which publications change: the text
// of its element without them (nor the elements that hold them, which a first record makes).
QString identityOf(const Xml::Node &root)
{
    const Xml::Node copy = root.cloneNode(true);
    for (const QString &path : {QStringLiteral(".//Synchronize"), QStringLiteral(".//Servers")}) {
        for (const Xml::Node &records : copy.selectNodes(path))
            records.parentNode().removeChild(records);
    }
    return copy.xml();
}

// The identity of the job or catalog in the file at `path`, as it stands on disk; none when the
// file is gone or does not load.
QString identityIn(const QString &path)
{
    Xml::Document file;
    return file.load(path) ? identityOf(file.documentElement()) : QString();
}

// The id that the job or catalog file at `path` records for `url`; 0 for none or no such file.
qint32 idRecordedIn(const QString &path, const QString &url)
{
    Xml::Document file;
    if (!file.load(path))
        return 0;
    const Xml::Node root = file.documentElement();
    if (root.nodeName() == QLatin1String("Catalog")) {
        Castowe::cCatalog catalog;
        const auto record = recordIn(catalog, root, url);
        return record ? record->GetCatalogId() : 0;
    }
    Castowe::cJob job;
    const auto record = recordIn(job, root, url);
    return record ? record->GetJobId() : 0;
}

// Gives `servers` a copy of a left record in place of the one they hold for its server.
template <class Servers, class Record>
void replaceRecord(Servers &servers, const std::shared_ptr<Record> &record)
{
    servers.DeleteServer(record->GetServerId());
    servers.AddServer(copyOf(record));
}

// Writes an entry in the designer's error log, with no box.
void logUnrecorded(const QString &description, const QString &label)
{
    Com::ComError none(0, QString());
    QString title;
    General::LogError(description, Source + label, none, QString(), title, false);
}

} // namespace

Fs::PendingFile Publishing::holdPending(const QString &path, bool create)
{
    Fs::PendingFile held;
    if (const Fs::WriteResult result = Fs::PendingFile::hold(path, url(), create, held, m_reserved); !result)
        raiseUnwritten(result, path);
    return held;
}

bool Publishing::settleHeld(Fs::PendingFile &held, const std::function<void(const Xml::Node &)> &take, bool create)
{
    QByteArray text;
    if (const Fs::WriteResult result = held.read(text); !result)
        raiseUnwritten(result, held.path());
    if (text.isEmpty())
        return false;
    // A record is written whole before its upload: one that does not load was never sent.
    Xml::Document left;
    QString entry;
    if (!left.loadXML(QString::fromUtf8(text)) || !landedEntry(*oSyncro, left.documentElement(), entry)) {
        if (const Fs::WriteResult result = held.clear(); !result)
            raiseUnwritten(result, held.path());
        return false;
    }
    const Xml::Node sent = left.documentElement();
    if (identityOf(sent) == identityIn(held.target())) {
        take(sent);
        return true;
    }
    // Written for what the file held then, which it holds no more: kept where no publication
    // takes it again, and said.
    QString kept;
    if (const Fs::WriteResult result = held.setAside(kept); !result)
        raiseUnwritten(result, held.path());
    const QString target = held.target();
    logUnrecorded(QStringLiteral("%1 on %2 is not recorded in \"%3\": its record was written for what that file "
                                 "held when it was published, and the file holds another job or catalog now "
                                 "(replaced or changed since). The record is kept in \"%4\".")
                      .arg(entry, url(), target, kept),
                  QStringLiteral(" frmSynchronization.SettleDocument() "));
    held = holdPending(target, create);
    return false;
}

void Publishing::reportUnclaimed(const QString &target, const QStringList &unclaimed)
{
    if (unclaimed.isEmpty())
        return;
    const QString identity = identityIn(target);
    for (const QString &pending : unclaimed) {
        Xml::Document left;
        QString entry;
        if (!left.loadXML(QString::fromUtf8(Fs::PendingRecordIn(pending)))
            || identityOf(left.documentElement()) != identity || !landedEntry(*oSyncro, left.documentElement(), entry))
            continue;
        logUnrecorded(QStringLiteral("%1 on %2 is not recorded in \"%3\": its record \"%4\" was written for this "
                                     "job or catalog under another file name, which is gone (renamed or deleted "
                                     "since). The record is kept.")
                          .arg(entry, url(), target, pending),
                      QStringLiteral(" frmSynchronization.SettleDocument() "));
    }
}

void Publishing::holdDocument(qint32 recordedId)
{
    const QString path = documentFile();
    if (path.isEmpty())
        return;
    m_held = holdPending(path, true);
    QByteArray left;
    if (const Fs::WriteResult result = m_held.read(left); !result)
        raiseUnwritten(result, m_held.path());
    // Held from here until after the upload: what another program did meanwhile is seen now.
    if (!left.isEmpty() || idRecordedIn(m_held.target(), url()) != recordedId)
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("\"%1\" was published to %2 by another program while it was open here: "
                                           "nothing was sent. Close it, open it again and publish it again.")
                                .arg(path, url()),
                            Source);
}

void Publishing::stage(const Xml::Node &node)
{
    m_uploaded = false;
    if (m_held.isHeld())
        Xml::saveVerifiedPending(node, m_held, Source);
}

void Publishing::leaveStaged()
{
    // A failed upload may have reached the server all the same (the answer lost on its way): the
    // pending record stays for the next publication of its file to settle.
    m_held.release();
}

void Publishing::putStagedInPlace()
{
    if (!m_held.isHeld())
        return;
    const QString target = m_held.target();
    // When the rename fails, the record stays pending, so that the entry is recorded somewhere.
    if (const Fs::WriteResult result = m_held.putInPlace(); !result)
        raiseUnwritten(result, target);
    m_passFolders.insert(folderOf(target));
}

void Publishing::settleFolders()
{
    // A pending file reserved and never written holds no record: it needs no sync to go, and
    // one a stop leaves is taken by the next publication of its file.
    Fs::dropReserved(std::exchange(m_reserved, {}));
    m_reservedFolders.clear();
    m_unclaimed.clear();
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

void Publishing::SettleDocument()
{
    Com::trail(u" frmSynchronization.SettleDocument() ", [&] {
        const QString path = documentFile();
        if (path.isEmpty())
            return;
        Fs::PendingFile held = holdPending(path, false);
        const bool taken = held.isHeld() && settleHeld(held, [&](const Xml::Node &sent) {
            const QString server = url();
            if (oCatalog) {
                Castowe::cCatalog catalog;
                replaceRecord(*oCatalog->oCatalogServers(), recordIn(catalog, sent, server));
                // The job ids the same upload sent with the catalog's references.
                const std::shared_ptr<Castowe::cJobsCatalog> references = oCatalog->oJobsCatalog();
                for (const std::shared_ptr<Castowe::cJobCatalog> &reference : catalog.oJobsCatalog()->GetJobsAsCollection()) {
                    const auto record = reference->oJobServers()->GetServer(server);
                    const auto own = references->GetJob(reference->GetJobCatalogId(), QString());
                    if (record && own)
                        replaceRecord(*own->oJobServers(), record);
                }
            } else {
                Castowe::cJob job;
                replaceRecord(*oJob->oJobServers(), recordIn(job, sent, server));
            }
        }, false);
        // Saved as the document saves itself, so that its window knows it saved; the file holds
        // the record before its pending record goes.
        if (taken) {
            m_host.saveDocument();
            if (const Fs::WriteResult result = held.clear(); !result)
                raiseUnwritten(result, held.path());
        }
        const QString file = held.isHeld() ? held.target() : QFileInfo(path).canonicalFilePath();
        reportUnclaimed(path, Fs::UnclaimedPendingFiles(folderOf(file.isEmpty() ? path : file), url()));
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
        const auto letGo = qScopeGuard([&] { m_held.release(); });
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
            holdDocument(id);
            const QString definition = oDocument->GetDocumentAsXML();
            stage(oCatalog->GetCatalogXml());
            oSyncro->UpdateCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(), definition);
            if (oSyncro->ExistsErrors()) {
                reportServerFailure(label);
                servers->ModifyServer(previous);
                leaveStaged();
                return;
            }
        } catch (...) {
            // No answer from the server: the record gets back what it held, and a pending record
            // written stays for the next publication to ask the server about.
            servers->ModifyServer(previous);
            throw;
        }
        m_uploaded = true;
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
        try {
            publishMarkedJobs();
        } catch (...) {
            m_held.release();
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

void Publishing::openPassJob(const QString &path)
{
    // The pending files of a folder's jobs are reserved on the pass's first visit there, with
    // one sync of the folder for them all.
    const QString folder = folderOf(path);
    if (!m_reservedFolders.contains(folder)) {
        if (const Fs::WriteResult result = Fs::reservePending(m_passTargets.value(folder), url(), m_reserved); !result)
            raiseUnwritten(result, folder);
        m_reservedFolders.insert(folder);
    }
    // Held before the file is read, so that a publication of it in another program is seen whole.
    m_held = holdPending(path, true);
    m_uploaded = false;
    oJob = loadJob(path);
    if (settleHeld(m_held, [&](const Xml::Node &sent) {
            Castowe::cJob job;
            replaceRecord(*oJob->oJobServers(), recordIn(job, sent, url()));
        }, true)) {
        oJob->Save(path);
        if (const Fs::WriteResult result = m_held.clear(); !result)
            raiseUnwritten(result, m_held.path());
    }
    // The folder is read once a pass: what it holds for files that are gone is only said.
    auto unclaimed = m_unclaimed.constFind(folderOf(m_held.target()));
    if (unclaimed == m_unclaimed.cend())
        unclaimed = m_unclaimed.insert(folderOf(m_held.target()),
                                       Fs::UnclaimedPendingFiles(folderOf(m_held.target()), url()));
    reportUnclaimed(m_held.target(), *unclaimed);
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
        openPassJob(marked.jobPath);
        if (oJob->oJobServers()->ExistServer(url()))
            UpdateJob(true);
        else
            NewJob(true);
        // Whatever the outcome, the file holds the job as the pass leaves it: what was
        // written before a successful upload, or the job with its records put back.
        if (std::exchange(m_uploaded, false))
            putStagedInPlace();
        else
            oJob->Save(marked.jobPath);
        m_held.release();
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
