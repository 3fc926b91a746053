#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace Castowe {
class cCatalog;
class cCatalogOrganizations;
class cJob;
class cUser;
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
    // Saves the published document to its own file.
    std::function<void()> saveDocument;
    // Whether "Synchronize Jobs" is checked, and the marked rows of the jobs grid in grid order.
    std::function<bool()> syncJobs;
    std::function<QList<MarkedJob>()> markedJobs;
};

// The publishing of the publishing dialog's document to the connected server: a job or a catalog
// as a new server entry or again under the id its record holds, and the job pass that publishes
// the catalog's marked job files first. The document's record for the server is written before
// the upload, so that the text sent already holds it; a failed upload puts the previous record
// back. Each file published (the document's own, each job file of the pass) is written with its
// record beside itself before the upload (a pending file, synced), and put in its place once
// the upload went through. A pending file that a failed upload or a stopped publication left (a
// kill, a crash, a power loss) gives its record to its file at the next publication of that file
// when the server holds the entry as that upload sent it, and goes either way: whenever a
// publication stops or fails, every entry the server holds is recorded in its file or in the
// pending file that will give it its record. A failure the server reports is shown in the error
// box; any other error is raised with the operation's label.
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

    // `batch` is true when the job pass publishes the job.
    void NewJob(bool batch);
    void UpdateJob(bool batch);
    void NewCatalog();
    void UpdateCatalog();
    void SyncJobsCatalog();
    // Settles what stopped publications left beside the document's file; each publication of
    // the document does it first.
    void SettleDocument();

private:
    QString url() const;
    bool ask(const QString &question);
    // Leaves the busy state and shows the server's failure with the operation's label.
    void reportServerFailure(const QString &label);
    // Writes the moment (to whole seconds) and the connected user into a record.
    void stamp(const std::function<void(const QString &, const QString &)> &setDateTime, Castowe::cUser &user) const;
    // After a publication went through: the document saved, the busy state left, the tree
    // refilled, and the other catalogs told when `syncJob`.
    void published(bool syncJob);
    // The file the document is named by, or none for a document never saved.
    QString documentFile() const;
    // The target's text written beside it before the upload, left after a failed upload, or put
    // in its place.
    void stage(const Xml::Node &node);
    void leaveStaged();
    void putStagedInPlace();
    // Syncs the folders of the files put in place.
    void settleFolders();
    // After a publication of the document alone went through: its file in place, then published().
    void publishedAlone(bool syncJob);
    // The job pass's loop over the marked jobs.
    void publishMarkedJobs();
    // Settles the pending files `left` of one file: `take` gives the file's entry the record of
    // each whose upload landed and says whether it did, `save` writes the entry when one did.
    void settleLeft(const QStringList &left, const std::function<bool(const QString &)> &take,
                    const std::function<void()> &save);
    // Settles what a stopped pass left beside the pass's job file.
    void recoverPassJob(const QString &path);

    PublishingHost m_host;
    // The file being published (the document's, or the pass's job file), and its pending file
    // while there is one.
    QString m_target;
    QString m_pending;
    // The folders of the files put in place, synced at the end of the pass or publication, and
    // the pending files stopped passes left in the folders read so far, by job file.
    QSet<QString> m_passFolders;
    QHash<QString, QHash<QString, QStringList>> m_passLeft;
    // The pass's job files by folder, and the pending files reserved for those not yet staged.
    QHash<QString, QStringList> m_passTargets;
    QHash<QString, QString> m_reserved;
};

} // namespace Halvane
