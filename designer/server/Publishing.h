#pragma once

// The words of the publishing code (Publishing.*, PublishingPending.cpp, PublishingJournal.*):
// - pending record: the job or catalog with its new server record, written beside its file
//   (Fs::PendingFile) before the upload and put in the file's place once the upload went through.
// - held: of a pending record, locked by one publication from before its file is read until after
//   its upload (another program waits for it); of a server entry, on the server.
// - left: a pending record that a failed upload or a stopped publication left behind.
// - settled: what became of a left record (given to its file, dropped, or kept aside) or of an
//   open journal entry (recorded, never sent, or named), which is then closed.
// - kept: set aside in a ".ilbkept" file beside its file, which no publication takes again.
// - named: written, on disk, in the error log as an entry that no file records, before anything
//   that names it is set aside or closed.
// - print: the journal's digest of a record's text (PublishingJournal::RecordPrint); token: the
//   key of one journal entry.

#include "designer/server/PublishingJournal.h"
#include "designer/shell/KeptRecords.h"
#include "platform/fs/PendingFile.h"
#include "platform/fs/SeenFile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Castowe {
class cCatalog;
class cCatalogOrganizations;
class cJob;
} // namespace Castowe
namespace Gorstel {
class cSynchronize;
}
namespace Outside {
class ApplicationNotifier;
}
namespace Xml {
class Node;
}

namespace Halvane {

class cDocument;

// A row of the publishing dialog's jobs grid that the user marked for publishing with the catalog.
struct MarkedJob {
    qint32 jobCatalogId = 0;
    QString jobPath;
};

// What the publishing operations ask of the dialog that runs them.
struct PublishingHost {
    // True enters the busy state, false leaves it (safe when not busy).
    std::function<void(bool busy)> busy;
    // Refills the tree of the document's type.
    std::function<void()> refill;
    // Saves the published document to its own file; a save the user declines leaves it unsaved.
    std::function<void()> saveDocument;
    // Whether "Synchronize Jobs" is checked, and the marked rows of the jobs grid in grid order.
    std::function<bool()> syncJobs;
    std::function<QList<MarkedJob>()> markedJobs;
    // Waits, its events running, while another program (`holder`, as Fs::LockFile::holder gives it)
    // holds the pending record of `file`, asking `held` now and then whether it holds it now;
    // false when the user cancelled. Unset, the publication waits for it without events, and
    // says once what it waits for.
    std::function<bool(const QString &file, const QString &holder, const std::function<bool()> &held)> waitForRecord;
};

// A copy of a job's or catalog's server record, apart from the list it is in.
template <class Record>
std::shared_ptr<Record> copyOf(const std::shared_ptr<Record> &record)
{
    auto copy = std::make_shared<Record>();
    copy->SetServerXML(record->GetXMLNode().cloneNode(true));
    return copy;
}

// The publishing of the publishing dialog's document to the connected server: a job or a catalog
// as a new server entry or again under the id its record holds, and the job pass that publishes
// the catalog's marked job files first. The document's record for the server is written before
// the upload, so that the text sent already holds it; a failure before the upload went through
// puts the previous records back. Each file published (the document's own, each job file of the
// pass) is written with its record into its pending file (Fs::PendingFile) before the upload,
// held from before the file is read until after the upload, and put in the file's place once the
// upload went through. A pending record that a failed upload or a stopped publication left (a
// kill, a crash, a power loss) is settled by the next publication of that file to that server:
// given to the file when the server holds the entry as that upload sent it and the file still
// holds the job or catalog that was sent, dropped when the server does not hold it, and else kept
// aside once the error log names, on disk, the entry it could not record (a log that cannot be
// written stops the publication); one that holds no job or catalog with a record for the server,
// which no publication writes, is named as damaged and kept aside alike. Each pending record
// written is opened in the server's journal of publications (PublishingJournal) first, with what
// names its entry, and every publication to that server names in the error log the entries of the
// journal that no file records and the server holds as they were sent, whatever became of their
// files, closing each by its token once named; one whose record another system folder kept aside,
// and named, is closed without a line. Whenever a publication stops or fails, every entry the
// server holds is recorded in its file or in a pending file. A record, or the server's journal,
// that another program holds is waited for through the host until that program lets it go
// (leaving, renaming or removing its file), or the host cancels: the operation then ends there,
// with nothing changed but what a job pass published before. A file another program published
// since the document last read or wrote it is refused before its upload. No box is shown while a
// record is held: a failure
// the server reports is shown in the error box once the records are let go; any other error is
// raised with the operation's label.
class Publishing {
public:
    explicit Publishing(PublishingHost host);

    // The inputs, set before any operation.
    std::shared_ptr<Gorstel::cSynchronize> oSyncro;
    std::shared_ptr<cDocument> oDocument;
    Outside::ApplicationNotifier *oNotifier = nullptr;
    // The job of a job document (during the job pass, the job being published) or the catalog
    // of a catalog document.
    std::shared_ptr<Castowe::cJob> oJob;
    std::shared_ptr<Castowe::cCatalog> oCatalog;
    // The organizations the catalog's next publication carries.
    std::shared_ptr<Castowe::cCatalogOrganizations> oOrganizations;
    // True once the job pass went through a marked job, until a catalog publication succeeds.
    bool JobsPublished = false;
    // The questions before replacing an existing record.
    QString MsgNewJobWithSameDefinition;
    QString MsgNewCatalogWithSameDefinition;
    // What a publication says, once no record is held, of a file another program changed while
    // it was published (%1 the file, %2 the server, %3 the entry as EntryNames name it): the
    // file kept that program's text and records the entry, or the record was set aside.
    QString MsgPublishedFileChanged = QStringLiteral(
        "\"%1\" was changed by another program while it was published to %2: it keeps that program's text, and records "
        "%3 all the same.");
    // The same, of a file moved away or deleted meanwhile, which is written again at its name.
    QString MsgPublishedFileGone = QStringLiteral(
        "\"%1\" was moved or deleted by another program while it was published to %2: it is written again at its name, "
        "and records %3.");
    QString MsgPublishedRecordSetAside = QStringLiteral(
        "\"%1\" was changed by another program while it was published to %2, and cannot record %3: its record is set "
        "aside beside it, in a file ending in \".ilbkept\", and named in the error log.");
    // How those three name the entry, in their language.
    General::EntryNameTexts EntryNames;

    // `batch` is true when the job pass publishes the job.
    void NewJob(bool batch);
    void UpdateJob(bool batch);
    void NewCatalog();
    void UpdateCatalog();
    void SyncJobsCatalog();
    // Settles what stopped publications left beside the document's file, and names what the
    // journal holds that no file records; each publication of the document does it first.
    void SettleDocument();

private:
    static inline const QString Source = QStringLiteral("Halvane");
    // Thrown when the user gives up waiting for another program's record or journal.
    struct WaitCancelled {};
    // Runs `work`, which ends quietly when the user gives up a wait in it.
    static void unlessGivenUp(const std::function<void()> &work);
    // The one place where a wait the user gave up (Fs::Outcome::givenUp) becomes WaitCancelled;
    // any other outcome is the caller's.
    static void stopIfGivenUp(const Fs::Outcome &outcome);
    // What the journal did or gave: a wait given up stops (stopIfGivenUp), any other failure is raised.
    static void waited(const Fs::Outcome &outcome);
    template <class T>
    static T waited(Fs::Result<T> result)
    {
        waited(result.outcome());
        return std::move(*result);
    }
    // Raises what the journal gave that failed.
    [[noreturn]] static void raiseFailure(const Fs::Outcome &failure);
    // The folder of a file, as the pass keys its folders.
    static QString folderOf(const QString &path);

    QString url() const;
    bool ask(const QString &question);
    void settleDocument();
    // Runs an operation under the busy state, its document's record (unless `batch`) let go at
    // its end, and then shows the server failure it met; a cancelled wait ends it quietly.
    void operate(const QString &label, bool batch, const std::function<void()> &body);
    // Keeps the server's failure, with the operation's label, to be shown once no record is held.
    void failed(const QString &label);
    // Leaves the busy state and shows the failure kept, if any.
    void reportFailure();
    // Stages and uploads with `send`; when it throws or the server fails, `putBack` gives the
    // records back what they held, and a pending record written stays for the next publication
    // to settle. Whether the upload went through.
    bool sendOrPutBack(const QString &label, const std::function<void()> &putBack, const std::function<void()> &send);
    // Writes the moment (to whole seconds) and the connected user into a job's or catalog's record.
    template <class Record>
    void stamp(Record &record) const;
    // Publishes the document's job or catalog, whose records `servers` are, as a new server entry:
    // the record they hold for the server replaced once the user agrees to `question`, a new
    // record made with the id `newId` asks for and completed by `complete`, then `upload(id)`.
    // Whether the upload went through (not when the user declined).
    template <class Record, class Servers, class NewId, class Complete, class Upload>
    bool sendNew(const QString &label, const QString &question, Servers &servers, NewId newId, Complete complete,
                 Upload upload);
    // After a publication went through: the document saved, the busy state left, the tree
    // refilled, and the other catalogs told when `syncJob`.
    void published(bool syncJob);
    // The file the document is named by, or none for a document never saved.
    QString documentFile() const;
    // The pending record of `path` for the server, held; none when there is none and not `create`.
    // Held by another program, it is waited for (recordWait).
    Fs::PendingFile holdPending(const QString &path, bool create);
    // The wait for another program's hold of what publishes `file`: the host's
    // (PublishingHost::waitForRecord), else one without events that says once what it waits for.
    Fs::LockFile::Wait recordWait(const QString &file) const;
    // What became of a left record: settled (none, dropped, or recorded in its file already),
    // given to the document or job, or kept aside (its pending file then to be held again).
    enum class Left { Settled, Given, KeptAside };
    // Settles the record a stopped or failed publication left in `held` (see the class), `take`
    // giving it to the document or job.
    Left settleHeld(Fs::PendingFile &held, const std::function<void(const Xml::Node &)> &take);
    // Names in the error log the entries the journal holds open that no publication holds, no
    // file records and the server holds, and closes the entries settled.
    void nameUnrecorded();
    // Whether the open entry is settled and to be closed: recorded, never sent, or named now
    // (its record set aside when it was still pending); false when left open or closed already.
    bool settleEntry(const PublishingJournal::Entry &open);
    // The same for an entry whose record is still in its pending file.
    bool settleLeft(const PublishingJournal::Entry &open);
    // The tokens of the open entries of the record `print`.
    QStringList openTokensOf(const QString &print) const;
    // Names `entry` in the error log as recorded in no file but the held one, then sets that aside.
    // `why` says why the file does not record it (by default, as whyUnrecorded guesses).
    void setAsideNamed(Fs::PendingFile &held, const QString &entry, const QString &source, const QString &why = {});
    // Holds the document's pending record for its upload, refusing when another program
    // published the file since the document last read or wrote it.
    void holdDocument();
    // The journal of publications to the server, and the closing of the entries settled.
    PublishingJournal journal() const;
    // Closes the entries of `tokens`, leaving them open when the journal cannot take it (a wait
    // for it given up among them): the next look at the journal finds them settled.
    void closeOrLeaveOpen(const QStringList &tokens) const;
    void closeSettled();
    // The held pending record written with the target's text, left after a failed upload, or put
    // in the target's place.
    void stage(const Xml::Node &node);
    void leaveStaged();
    // What became of a held record put in its file's place: whether it took the place, and the
    // file as written then.
    struct Placement {
        bool replaced = false;
        std::optional<Fs::SeenFile> seen;
    };
    Placement putStagedInPlace(const std::optional<Fs::SeenFile> &expected);
    // Puts the record `held` holds in the place of its file while the file is what `expected`
    // says (as the document or the pass last read or wrote it). A file another program changed
    // since keeps that program's text: it takes the record's entry instead, under the same check,
    // or, when it cannot (gone, no longer loading, of another kind, its records unreadable, or
    // changed again by another program at each attempt), the record is set aside and named as a
    // left one; which of the two is said once no record is held.
    Placement placeHeld(Fs::PendingFile &held, const std::optional<Fs::SeenFile> &expected);
    // Gives the file at `target`, as it is now, the entry of the record `sent`: replaced when it
    // held the record's job or catalog already, with the same records of the other servers, and
    // the file as written; why not when it cannot take it, or another program keeps changing it.
    Fs::Result<Placement> recordInFile(const QString &target, const Xml::Node &sent);
    // Notes the document's file after its record was placed: as written when it took its place,
    // else only the entries it holds (the file kept another program's text).
    void noteDocumentFile(const Placement &placed);
    // Shows what placeHeld had to say, once no record is held.
    void reportNotices();
    // Saves the pass's job to its file only while the file is as the pass read or wrote it
    // (m_passSeen, which then takes the file as written); a file another program changed
    // meanwhile is left as it is (Fs::Outcome::changed). Other failures are raised.
    Fs::WriteResult saveJobOver(const QString &path);
    // Syncs the folders of the files put in place.
    void settleFolders();
    // After a publication of the document alone went through: its file in place, then published().
    void publishedAlone(bool syncJob);
    // The job pass's loop over the marked jobs.
    void publishMarkedJobs();
    // The marked job file's pending record held, its job loaded into oJob and what stopped
    // publications left beside it settled.
    void openPassJob(const QString &path);

    PublishingHost m_host;
    // The pending record of the file being published (the document's, or the pass's job file),
    // and whether the upload of what it holds went through.
    Fs::PendingFile m_held;
    // Whether it holds the record of the upload under way.
    bool m_staged = false;
    // The journal's entry of the record staged.
    QString m_token;
    bool m_uploaded = false;
    // The server's failure kept until no record is held.
    QString m_failureDescription;
    QString m_failureSource;
    // What became of records whose files another program changed, said once no record is held.
    QStringList m_notices;
    // The pass's job file as it was read.
    std::optional<Fs::SeenFile> m_passSeen;
    // The print of each kept file read in a look at the journal, by its path: a kept file never
    // changes, so each is read once a look.
    QHash<QString, QString> m_keptPrints;
    // The journal's entries of the records settled since it was last written, and of the left
    // record a file is taking.
    QStringList m_settled;
    QStringList m_taken;
    // The folders of the files put in place, synced at the end of the pass or publication.
    QSet<QString> m_passFolders;
    // The pass's job files by folder, and the pending files reserved for them.
    QHash<QString, QStringList> m_passTargets;
    Fs::PendingReservations m_reserved;
    QSet<QString> m_reservedFolders;
};

} // namespace Halvane
