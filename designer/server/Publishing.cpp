/*
 * Publishes the open job or catalog to the connected server and keeps the document's server
 * records in step with what the server accepted. Each public operation runs through operate, which
 * keeps the host busy and absorbs a user's giving up on a wait. Outside a batch, operate also
 * releases held files, settles the document, and reports the failure and any notices afterwards.
 * sendNew and sendOrPutBack share one rule: a record changed before the upload is put back when
 * the server reports an error. A catalog publication first runs SyncJobsCatalog, which publishes
 * each marked job as a batch and hands its record on to the catalog's reference.
 */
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
#include "platform/com/OnFailure.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/Prompts.h"
#include "sync/client/cSyncUser.h"
#include "sync/client/cSynchronize.h"

#include <QDateTime>
#include <QScopeGuard>

#include <tuple>
#include <utility>

namespace Halvane {

namespace {

// The two overloads let sendNew give a new record its server id, whether it is a job record or a
// catalog record.
void setId(Castowe::cJobServer &record, qint32 id)
{
    record.SetJobId(id);
}

void setId(Castowe::cCatalogServer &record, qint32 id)
{
    record.SetCatalogId(id);
}

// Leaves the busy state however the operation ends.
class BusyScope {
public:
    // The host stays busy from construction to destruction, so an exception out of the body still
    // ends the busy state.
    explicit BusyScope(const PublishingHost &host) : m_host(host) { m_host.busy(true); }
    ~BusyScope() { m_host.busy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    const PublishingHost &m_host;
};

} // namespace

Publishing::Publishing(PublishingHost host) : m_host(std::move(host)) {}

QString Publishing::url() const
{
    // All records are keyed by this URL; oSyncro must be set before any operation runs.
    return oSyncro->Url();
}

bool Publishing::ask(const QString &question)
{
    // The prompt is shown out of the busy state; after a No the host is left not busy.
    m_host.busy(false);
    // Any answer other than Yes counts as a No.
    if (Outside::Prompts::current().MsgBox(question, Outside::vbYesNo, General::AppTitle()) != Outside::vbYes)
        return false;
    m_host.busy(true);
    return true;
}

void Publishing::operate(const QString &label, bool batch, const std::function<void()> &body)
{
    Com::trail(label, [&] {
        {
            const BusyScope busy(m_host);
            // Declared after busy, so it runs first on the way out, even after an exception. In a
            // batch, the pass itself releases files and settles after each job.
            const auto letGo = qScopeGuard([&] {
                if (!batch) {
                    m_held.release();
                    closeSettled();
                }
            });
            // Given up, the operation put back what it changed on its way out.
            unlessGivenUp(body);
        }
        // Reported only after the busy state has ended; a batch leaves reporting to its pass.
        if (!batch) {
            reportFailure();
            reportNotices();
        }
    });
}

void Publishing::unlessGivenUp(const std::function<void()> &work)
{
    try {
        // Only WaitCancelled is caught here; any other error carries on out to Com::trail.
        work();
    } catch (const WaitCancelled &) {
        // The user gave up waiting for another program's record or journal.
    }
}

void Publishing::stopIfGivenUp(const Fs::Outcome &outcome)
{
    // Turns the user's giving up into WaitCancelled, which unwinds to unlessGivenUp.
    if (outcome.givenUp())
        throw WaitCancelled{};
}

void Publishing::waited(const Fs::Outcome &outcome)
{
    stopIfGivenUp(outcome);
    // Any other failed outcome becomes a file-access error carrying the outcome's reason.
    if (!outcome)
        raiseFailure(outcome);
}

void Publishing::raiseFailure(const Fs::Outcome &failure)
{
    throw Com::ComError(Com::ErrPathFileAccess, failure.reason(), Source);
}

void Publishing::failed(const QString &label)
{
    // The error is stored, not shown, so reportFailure can show it once the operation ends; a
    // later failure overwrites it.
    m_failureDescription = oSyncro->GetErrorDescription();
    m_failureSource = oSyncro->GetErrorSource() + label;
}

void Publishing::reportFailure()
{
    // An empty source means nothing has failed since the last report.
    if (m_failureSource.isEmpty())
        return;
    m_host.busy(false);
    Com::ComError none(0, QString());
    QString title;
    // std::exchange hands over both fields and clears them, so the same failure is never reported
    // twice.
    General::LogError(std::exchange(m_failureDescription, {}), std::exchange(m_failureSource, {}), none, QString(),
                      title, true);
}

bool Publishing::sendOrPutBack(const QString &label, const std::function<void()> &putBack,
                               const std::function<void()> &send)
{
    // No answer from the server: the records get back what they held, and a pending record
    // written stays for the next publication to ask the server about.
    Com::onFailure(send, putBack);
    // A server error is detected here, after send has returned.
    if (!oSyncro->ExistsErrors()) {
        // m_uploaded tells the batch pass that this job's upload went through.
        m_uploaded = true;
        return true;
    }
    // Keeps the server's error for reportFailure before the records are restored.
    failed(label);
    putBack();
    if (m_staged)
        leaveStaged();
    return false;
}

template <class Record>
void Publishing::stamp(Record &record) const
{
    // A record keeps whole seconds.
    QDateTime now = QDateTime::currentDateTime();
    // Drops the milliseconds: for example, 10:15:30.742 becomes 10:15:30.000.
    now = now.addMSecs(-now.time().msec());
    QString date;
    QString time;
    General::SplitDateTime(now, date, time);
    record.SetDate(date);
    record.SetTime(time);
    const std::shared_ptr<Gorstel::cSyncUser> publisher = oSyncro->GetUserExtendedData();
    // Without a user on the connection the record cannot be stamped, so the send stops with an
    // error.
    if (!publisher)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The connection holds no user."), Source);
    Castowe::cUser &user = *record.GetUser();
    user.SetUsrId(publisher->GetUsrId());
    user.SetEMail(publisher->GetEMail());
    user.SetFirstName(publisher->GetFirstName());
    user.SetGender(publisher->GetGender());
    user.SetLastName(publisher->GetLastName());
}

template <class Record, class Servers, class NewId, class Complete, class Upload>
bool Publishing::sendNew(const QString &label, const QString &question, Servers &servers, NewId newId,
                         Complete complete, Upload upload)
{
    std::shared_ptr<Record> previous;
    // An existing record for this server means the definition was published here before;
    // publishing it anew needs a Yes and removes that record.
    if (servers.ExistServer(url())) {
        if (!ask(question))
            return false;
        // Kept as a copy, so the put-back can restore the record as it was even after the list has
        // changed.
        previous = copyOf(servers.GetServer(url()));
        servers.DeleteServer(url());
    }
    // Until the upload went through, any failure leaves the records as they were.
    const auto putBack = [&] {
        // Removes any record the failed send may have added before restoring the old one.
        servers.DeleteServer(url());
        if (previous)
            servers.AddServer(previous);
    };
    return sendOrPutBack(label, putBack, [&] {
        // The id is requested first; a server error at this point returns with no record added,
        // and sendOrPutBack then sees the error.
        const qint32 id = newId();
        if (oSyncro->ExistsErrors())
            return;
        auto record = std::make_shared<Record>();
        record->Create();
        setId(*record, id);
        record->SetServerId(url());
        stamp(*record);
        complete(*record);
        // The record is added before the upload, so the definition read in upload already holds
        // it.
        servers.AddServer(record);
        upload(id);
    });
}

void Publishing::NewJob(bool batch)
{
    const QString label = QStringLiteral(" frmSynchronization.NewJob() ");
    operate(label, batch, [&] {
        if (!batch)
            settleDocument();
        const std::shared_ptr<Castowe::cJobServers> servers = oJob->oJobServers();
        // A job record needs nothing beyond its id, server and stamp, so the complete step does
        // nothing.
        const bool sent = sendNew<Castowe::cJobServer>(
            label, MsgNewJobWithSameDefinition, *servers, [&] { return oSyncro->GetNewJobId(); },
            [](Castowe::cJobServer &) {},
            [&](qint32 id) {
                if (!batch)
                    holdDocument();
                // In a batch, the job opened for the pass is sent; on its own, the open document's
                // XML is sent.
                const QString definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
                stage(oJob->GetJobNodeXML());
                oSyncro->NewJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
            });
        // A job published on its own is settled at once; in a batch, the pass settles its files.
        if (sent && !batch)
            publishedAlone(true);
    });
}

void Publishing::UpdateJob(bool batch)
{
    const QString label = QStringLiteral(" frmSynchronization.UpdateJob() ");
    operate(label, batch, [&] {
        if (!batch)
            settleDocument();
        const std::shared_ptr<Castowe::cJobServers> servers = oJob->oJobServers();
        const std::shared_ptr<Castowe::cJobServer> record = servers->GetServer(url());
        if (!record)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job holds no record for %1.").arg(url()),
                                Source);
        // The update keeps the id from the existing record, so the same server entry is
        // overwritten.
        const qint32 id = record->GetJobId();
        const std::shared_ptr<Castowe::cJobServer> previous = copyOf(record);
        // Until the upload went through, the record keeps its id, date, time and user.
        const bool sent = sendOrPutBack(label, [&] { servers->ModifyServer(previous); }, [&] {
            stamp(*record);
            if (!batch)
                holdDocument();
            const QString definition = batch ? oJob->GetJobNodeXML().xml() : oDocument->GetDocumentAsXML();
            stage(oJob->GetJobNodeXML());
            oSyncro->UpdateJob(id, oJob->GetType(), oJob->GetDefaultDescription(), definition);
        });
        if (sent && !batch)
            publishedAlone(true);
    });
}

void Publishing::NewCatalog()
{
    const QString label = QStringLiteral(" frmSynchronization.NewCatalog() ");
    operate(label, false, [&] {
        settleDocument();
        const std::shared_ptr<Castowe::cCatalogServers> servers = oCatalog->oCatalogServers();
        const bool sent = sendNew<Castowe::cCatalogServer>(
            label, MsgNewCatalogWithSameDefinition, *servers,
            [&] {
                // Marked jobs are published before the catalog gets its id, so their records are
                // already in the catalog's references when it is sent. Each nested job operation
                // ends the busy state on its way out, so busy is set again here.
                SyncJobsCatalog();
                m_host.busy(true);
                return oSyncro->GetNewCatalogId();
            },
            [&](Castowe::cCatalogServer &record) { record.SetOrganizationsXML(oOrganizations->GetXMLNode()); },
            [&](qint32 id) {
                holdDocument();
                const QString definition = oDocument->GetDocumentAsXML();
                stage(oCatalog->GetCatalogXml());
                oSyncro->NewCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(), definition);
            });
        if (!sent)
            return;
        // The catalog asks for job syncing only if its pass published a job; the flag is then
        // cleared for the next publication.
        publishedAlone(JobsPublished);
        JobsPublished = false;
    });
}

void Publishing::UpdateCatalog()
{
    const QString label = QStringLiteral(" frmSynchronization.UpdateCatalog() ");
    operate(label, false, [&] {
        settleDocument();
        const std::shared_ptr<Castowe::cCatalogServers> servers = oCatalog->oCatalogServers();
        const std::shared_ptr<Castowe::cCatalogServer> record = servers->GetServer(url());
        if (!record)
            throw Com::ComError(Com::ErrObjectNotSet,
                                QStringLiteral("The catalog holds no record for %1.").arg(url()), Source);
        const qint32 id = record->GetCatalogId();
        const std::shared_ptr<Castowe::cCatalogServer> previous = copyOf(record);
        const bool sent = sendOrPutBack(label, [&] { servers->ModifyServer(previous); }, [&] {
            // As with a new catalog, the marked jobs go first, and their nested operations leave
            // the host not busy.
            SyncJobsCatalog();
            m_host.busy(true);
            stamp(*record);
            record->SetOrganizationsXML(oOrganizations->GetXMLNode());
            holdDocument();
            const QString definition = oDocument->GetDocumentAsXML();
            stage(oCatalog->GetCatalogXml());
            oSyncro->UpdateCatalog(id, oCatalog->GetType(), oCatalog->GetDefaultDescription(), definition);
        });
        if (!sent)
            return;
        publishedAlone(JobsPublished);
        JobsPublished = false;
    });
}

void Publishing::SettleDocument()
{
    // Runs the settling on its own, with the busy state, file release and reporting that every
    // operation gets.
    operate(QStringLiteral(" frmSynchronization.SettleDocument() "), false, [&] { settleDocument(); });
}

void Publishing::published(bool syncJob)
{
    // Notices are shown before the document is saved and the host refilled; job syncing is
    // signalled only when asked for and when a notifier is set.
    reportNotices();
    m_host.saveDocument();
    m_host.busy(false);
    m_host.refill();
    if (syncJob && oNotifier)
        oNotifier->SyncJob();
}

void Publishing::publishedAlone(bool syncJob)
{
    // Clears the pass folders, so settleFolders works only on what this publication notes.
    m_passFolders.clear();
    // The staged definition is put in place over the document's file as it was seen, and the
    // resulting file is noted for settling.
    noteDocumentFile(putStagedInPlace(oDocument->FileSeen()));
    // Held files are released before their folders are settled.
    m_held.release();
    settleFolders();
    published(syncJob);
}

void Publishing::SyncJobsCatalog()
{
    Com::trail(u" frmSynchronization.SyncJobsCatalog() ", [&] {
        // The host decides whether marked jobs are published with the catalog; if it declines, the
        // catalog goes alone.
        if (!m_host.syncJobs())
            return;
        // Cleared, so a pass that publishes no job does not trigger job syncing.
        JobsPublished = false;
        m_passFolders.clear();
        Com::onFailure([&] { publishMarkedJobs(); }, [&] {
            m_held.release();
            // The files put in place before the error are settled all the same.
            try {
                settleFolders();
            } catch (const Com::ComError &) {
                // The pass's own error is the one to report.
            }
        });
        // A job file put in place stands on its pending file until its folder is synced: one
        // sync (and one sweep of what stopped saves left) for each folder of the pass.
        settleFolders();
    });
}

void Publishing::publishMarkedJobs()
{
    const QList<MarkedJob> jobs = m_host.markedJobs();
    // Groups the marked job paths by folder, so each folder can be settled once.
    m_passTargets.clear();
    for (const MarkedJob &marked : jobs)
        m_passTargets[folderOf(marked.jobPath)].append(marked.jobPath);
    // The references are looked up before the pass adds records to them: a lookup after a change
    // of the catalog reads all of them again.
    QList<std::shared_ptr<Castowe::cJobCatalog>> references;
    // With no marked job there is nothing to look up, and the catalog's job list is not read.
    if (!jobs.isEmpty()) {
        const std::shared_ptr<Castowe::cJobsCatalog> catalog = oCatalog->oJobsCatalog();
        for (const MarkedJob &marked : jobs)
            references.append(catalog->GetJob(marked.jobCatalogId, QString()));
    }
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const MarkedJob &marked = jobs.at(i);
        // Each marked job is loaded into oJob, then sent as an update or as new, depending on
        // whether it already has a record for this server.
        openPassJob(marked.jobPath);
        if (oJob->oJobServers()->ExistServer(url()))
            UpdateJob(true);
        else
            NewJob(true);
        // Whatever the outcome, the file holds the job as the pass leaves it: what was
        // written before a successful upload, or the job with its records put back.
        if (std::exchange(m_uploaded, false))
            putStagedInPlace(m_passSeen);
        else
            // A file another program changed meanwhile is left to it: the job holds nothing more.
            std::ignore = saveJobOver(marked.jobPath);
        // Each job's held files are released and its server error reported before the next job, so
        // one failure does not stop the pass.
        m_held.release();
        reportFailure();
        // A job whose first publication failed has no record to hand on: its reference keeps its own.
        const std::shared_ptr<Castowe::cJobServer> record = oJob->oJobServers()->GetServer(url());
        if (record) {
            // references was filled in the same order as jobs, so index i is this job's reference.
            const std::shared_ptr<Castowe::cJobCatalog> &reference = references.at(i);
            if (!reference)
                throw Com::ComError(Com::ErrObjectNotSet,
                                    QStringLiteral("The catalog holds no job reference %1.").arg(marked.jobCatalogId),
                                    Source);
            const std::shared_ptr<Castowe::cJobServers> servers = reference->oJobServers();
            // The reference's record for this server is replaced by the job's record, carrying the
            // job's server id.
            servers->DeleteServer(url());
            servers->AddServer(record);
        }
        // The job is let go before the next one is opened.
        oJob.reset();
        // Set after every job the pass went through, whatever its outcome.
        JobsPublished = true;
    }
}

} // namespace Halvane
