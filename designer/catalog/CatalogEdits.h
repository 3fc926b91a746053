#pragma once

#include "designer/catalog/JobFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace Castowe {
class cJobCatalog;
class cJobsCatalog;
class cMenuItem;
class cProfile;
class cProfiles;
} // namespace Castowe

namespace Fs {
class FileProbe;
}

namespace Halvane {

// The edits that the catalog window makes to its catalog, straight into the catalog's XML: its
// profiles, its job references (with their places on menu items) and the jobs dropped on menu
// items. The window asks the user and shows the results; these decide and write. They add no
// label to an error: the window's command that runs them does.
class CatalogEdits {
public:
    // The catalog's type: which job files its references may name.
    const QString &catalogType() const { return m_catalogType; }
    void setCatalogType(const QString &type) { m_catalogType = type; }
    const std::shared_ptr<Castowe::cProfiles> &profiles() const { return m_profiles; }
    void setProfiles(const std::shared_ptr<Castowe::cProfiles> &profiles) { m_profiles = profiles; }
    const std::shared_ptr<Castowe::cJobsCatalog> &jobs() const { return m_jobs; }
    void setJobs(const std::shared_ptr<Castowe::cJobsCatalog> &jobs) { m_jobs = jobs; }

    // The profile with exactly that id; 91 when the catalog has none.
    std::shared_ptr<Castowe::cProfile> profile(const QString &id) const;
    // The catalog's job reference with that id; 91 when it has none.
    std::shared_ptr<Castowe::cJobCatalog> job(qint32 id) const;

    // Profiles. A new id that names an existing profile (trimmed, in any letter case) is refused:
    // false, and nothing changes.

    // A new profile from the "Profile" template, last.
    bool addProfile(const QString &id);
    // A copy of the source profile, with its documentation and menu tree, last under the new id.
    bool duplicateProfile(const QString &sourceId, const QString &newId);
    enum class Rename { Refused, SameId, Changed };
    // A new id that differs from the old one only in letter case is not refused; SameId when the
    // stored id does not change at all.
    Rename renameProfile(const QString &oldId, const QString &newId);
    // The profile leaves the catalog with its whole menu tree.
    void deleteProfile(const QString &id);

    // Job references.

    // A job of that type fits a "GENERAL" catalog (trimmed, any case) or one of exactly its type.
    bool fits(const QString &jobType) const;
    // The full path of a chosen job file; 53 when there is no such file, or when it is a save's
    // staged file.
    static QString jobFilePath(const QString &chosen);
    // A reference added: its new id and the job file it copies.
    struct AddedJob {
        qint32 id;
        JobFile file;
    };
    // Adds a reference to a chosen job file, last; nothing for a file among the `listed` paths
    // (a path inside a longer listed one is another file) or of a type that does not fit.
    std::optional<AddedJob> addJobFile(const QString &chosen, const QStringList &listed);
    // Points the reference with that id at the job file; its id, and so its places on menu items,
    // stay.
    void repointJob(qint32 id, const JobFile &file);
    // Copies the description and server records of a reference's job file anew, when the file
    // exists; whether it does. The probe is kept over a pass on the references.
    static bool refreshJob(Castowe::cJobCatalog &reference, Fs::FileProbe &probe);
    // Takes the reference off every menu item of every profile, then out of the catalog.
    void removeJob(qint32 id);

    // Jobs on menu items.

    // Readies an item that holds no jobs to take them: false for one with sub-items; otherwise it
    // becomes a job item.
    static bool makeJobItem(Castowe::cMenuItem &item);
    // Appends to the item a copy of the catalog's reference of each id, in order; with
    // `skipHeld`, ids the item holds already are passed over.
    void placeJobs(Castowe::cMenuItem &item, const QList<qint32> &ids, bool skipHeld) const;
    // Takes the job off the item; true when that was its last, and it is a plain item again.
    static bool takeJobOffItem(Castowe::cMenuItem &item, qint32 id);

private:
    // Points a reference at a job file: path, icon path, description and server records.
    static void pointAt(Castowe::cJobCatalog &reference, const JobFile &file);

    QString m_catalogType;
    std::shared_ptr<Castowe::cProfiles> m_profiles;
    std::shared_ptr<Castowe::cJobsCatalog> m_jobs;
};

} // namespace Halvane
