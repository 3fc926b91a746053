#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace Castowe {
class cCatalog;
class cJobCatalog;
}
namespace Gorstel {
class cSynchronize;
class cSyncCatalog;
class cSyncJob;
}

namespace Halvane {

// A checked row of the server contents grid: the entry's server id and its description.
struct LocalCopyRow {
    qint32 id = 0;
    QString description;
};

// The server contents window's texts that the copies show (empty without a language file).
struct LocalCopyTexts {
    QString MsgMustSelectForLocalCopy;
    QString MsgNotExistInDatabase;
    QString MsgDocSaveFileExist;
    // The window's caption, the title of a failed fetch's box.
    QString caption;
};

// Local copies of server entries, as the server contents window makes them: a job becomes a job
// file, a catalog a catalog file together with files for the jobs it references, each file chosen
// by the user in its own Save dialog and written through the object model. No open document and
// no server entry changes.
//
// The window hands over its synchronization object, its texts and two hooks: `openInDesigner`,
// whether a document with that path is open in the designer (General::ExistFile), and `idle`,
// which gives the window its idle look back before a failed fetch is reported (may be empty).
// Every failure is reported here (boxes through Prompts, errors through LogError); nothing raises.
class LocalCopies {
public:
    LocalCopies(std::shared_ptr<Gorstel::cSynchronize> oSyncro, LocalCopyTexts texts,
                std::function<bool(const QString &path)> openInDesigner, std::function<void()> idle = {});

    // Copies the checked rows of the kind shown ("JOB" or "CATALOG"; another kind does nothing),
    // top to bottom, each fetched anew from the server; a row that fails does not stop the next.
    void LocalCopy(const QString &kind, const QList<LocalCopyRow> &checked);
    // Asks for a job file name and writes the job there: the path written, or "" when the user
    // cancelled or the job could not be built or written (then reported).
    QString SaveJob(const std::shared_ptr<Gorstel::cSyncJob> &job);
    // Asks for a catalog file name, then saves each referenced job published to this server
    // (its reference takes the new path), drops the references that cannot be fetched with their
    // menu entries, and writes the catalog last.
    void SaveCatalog(const std::shared_ptr<Gorstel::cSyncCatalog> &catalog);

private:
    // The Save dialog, shown again while the chosen file is open in the designer: the chosen
    // path, or "" when cancelled.
    QString chooseFile(const QString &title, const QString &filter, const QString &extension);
    // One job reference of the catalog being copied, read from the working copy.
    void copyReference(Castowe::cCatalog &catalog, const Castowe::cJobCatalog &reference);
    // Takes the reference out of every profile's menu items, then out of the catalog.
    void removeReference(Castowe::cCatalog &catalog, qint32 jobCatalogId);
    void reportFetchFailure(const QString &label, const QString &entry);
    void reportMissing(const QString &description);

    std::shared_ptr<Gorstel::cSynchronize> m_oSyncro;
    LocalCopyTexts m_texts;
    std::function<bool(const QString &)> m_openInDesigner;
    std::function<void()> m_idle;
};

} // namespace Halvane
