/*
 * Applies the catalog window's edits to the profile and job-reference collections given through
 * the setters, which must be set before any edit runs. A lookup by id that finds nothing throws a
 * ComError, while an add or rename that would clash returns false or Refused and changes nothing.
 * A job reference is pointed at a job file by copying its path, description and server records.
 * Menu items hold their own deep copies of the catalog's references, so removing a job first
 * clears it from every profile's items.
 */
#include "designer/catalog/CatalogEdits.h"

#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StagedFile.h"

#include <QFileInfo>

namespace Halvane {

namespace {

const QString MenuItemType = QStringLiteral("MenuItem");
const QString MenuJobType = QStringLiteral("MenuJob");

} // namespace

std::shared_ptr<Castowe::cProfile> CatalogEdits::profile(const QString &id) const
{
    // A missing profile throws ErrObjectNotSet, with the asked-for id in the message.
    const std::shared_ptr<Castowe::cProfile> found = m_profiles->GetProfile(id);
    if (!found)
        throw Com::ComError(Com::ErrObjectNotSet,
                            QStringLiteral("The catalog has no profile '") + id + QStringLiteral("'."));
    return found;
}

std::shared_ptr<Castowe::cJobCatalog> CatalogEdits::job(qint32 id) const
{
    const std::shared_ptr<Castowe::cJobCatalog> found = m_jobs->GetJob(id, QString());
    if (!found)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The catalog has no job with the id ")
                                                      + QString::number(id) + QLatin1Char('.'));
    return found;
}

bool CatalogEdits::addProfile(const QString &id)
{
    // The clash check runs before anything is created, so a refused id leaves the collection
    // untouched.
    if (m_profiles->ExistProfile(id))
        return false;
    auto added = std::make_shared<Castowe::cProfile>();
    added->Create();
    added->SetProfileId(id);
    m_profiles->AddProfile(added);
    return true;
}

bool CatalogEdits::duplicateProfile(const QString &sourceId, const QString &newId)
{
    if (m_profiles->ExistProfile(newId))
        return false;
    // The new id is checked first, so a clashing id returns false even when the source is missing;
    // only a free id with a missing source throws.
    const std::shared_ptr<Castowe::cProfile> source = profile(sourceId);
    auto copy = std::make_shared<Castowe::cProfile>();
    // A deep clone, so the copy's menu tree and documentation share no nodes with the source; the
    // new id then overwrites the cloned one.
    copy->SetProfileXML(source->GetXMLNode().cloneNode(true));
    copy->SetProfileId(newId);
    m_profiles->AddProfile(copy);
    return true;
}

CatalogEdits::Rename CatalogEdits::renameProfile(const QString &oldId, const QString &newId)
{
    // A new id equal to the old one ignoring case skips the clash check, so renaming "Admin" to
    // "ADMIN" is not refused as a clash with the profile being renamed.
    const bool sameProfile = newId.compare(oldId, Qt::CaseInsensitive) == 0;
    if (!sameProfile && m_profiles->ExistProfile(newId))
        return Rename::Refused;
    const std::shared_ptr<Castowe::cProfile> renamed = profile(oldId);
    // A change of letter case alone is a change of the stored id too, and must reach the file.
    const bool changed = renamed->GetProfileId() != newId;
    renamed->SetProfileId(newId);
    // "Admin" renamed to "Admin" gives SameId; "Admin" renamed to "ADMIN" gives Changed.
    return changed ? Rename::Changed : Rename::SameId;
}

void CatalogEdits::deleteProfile(const QString &id)
{
    m_profiles->DeleteProfile(id);
}

bool CatalogEdits::fits(const QString &jobType) const
{
    // A catalog type of " general " takes any job type; otherwise the job type must equal the
    // catalog type exactly, letter case and spaces included.
    return m_catalogType.trimmed().toUpper() == QLatin1String("GENERAL") || jobType == m_catalogType;
}

QString CatalogEdits::jobFilePath(const QString &chosen)
{
    // A save's staged file holds a job too, but it is no one's document.
    if (!Fs::FileExists(chosen) || Fs::isStagedFile(chosen))
        throw Com::ComError(Com::ErrFileNotFound,
                            QStringLiteral("File not found: \"") + chosen + QStringLiteral("\"."));
    // The absolute form is returned so that addJobFile compares the same form of path against its
    // listed paths.
    return QFileInfo(chosen).absoluteFilePath();
}

std::optional<CatalogEdits::AddedJob> CatalogEdits::addJobFile(const QString &chosen, const QStringList &listed)
{
    const QString path = jobFilePath(chosen);
    // contains compares whole strings, so only an exact match of the absolute path is skipped, and
    // the file is not read at all.
    if (listed.contains(path))
        return std::nullopt;
    JobFile file(path);
    if (!fits(file.type()))
        return std::nullopt;
    auto reference = std::make_shared<Castowe::cJobCatalog>();
    reference->Create();
    // The new id is drawn only once the file fits, and the reference is filled before it joins the
    // catalog.
    const qint32 id = m_jobs->GetNewJobCatalogId();
    reference->SetJobCatalogId(id);
    pointAt(*reference, file);
    m_jobs->AddJobCatalog(reference);
    return AddedJob{id, std::move(file)};
}

void CatalogEdits::repointJob(qint32 id, const JobFile &file)
{
    pointAt(*job(id), file);
}

bool CatalogEdits::refreshJob(Castowe::cJobCatalog &reference, Fs::FileProbe &probe)
{
    // Only a file that the probe finds is read again; a missing one leaves the reference as it was
    // and returns false.
    const bool exists = reference.ExistInDisk(probe);
    if (exists) {
        const JobFile file(reference.GetPath());
        reference.SetDescription(file.description().cloneNode(true));
        reference.SetServersXML(file.servers().cloneNode(true));
    }
    return exists;
}

void CatalogEdits::removeJob(qint32 id)
{
    // Every profile's menu items drop the job before the catalog does, so no item keeps a copy of
    // a reference the catalog no longer holds.
    for (const std::shared_ptr<Castowe::cProfile> &each : m_profiles->GetProfilesAsCollection())
        each->DeleteMenuItemsByJob(id);
    m_jobs->DeleteJobCatalog(id, QString());
}

bool CatalogEdits::makeJobItem(Castowe::cMenuItem &item)
{
    // An item with sub-menus is refused and left unchanged.
    if (item.HasChildMenus())
        return false;
    item.SetType(MenuJobType);
    return true;
}

void CatalogEdits::placeJobs(Castowe::cMenuItem &item, const QList<qint32> &ids, bool skipHeld) const
{
    for (const qint32 id : ids) {
        // With skipHeld, a held id is passed over before the lookup, so it is neither duplicated
        // nor checked against the catalog.
        if (skipHeld && item.oJobs()->ExistJobById(id))
            continue;
        // Throws for an id the catalog lacks; copies already placed for earlier ids stay on the
        // item.
        const std::shared_ptr<Castowe::cJobCatalog> entry = job(id);
        auto copy = std::make_shared<Castowe::cJobCatalog>();
        // A deep clone, so the item's entry shares no nodes with the catalog's reference.
        copy->SetJobXML(entry->GetXMLNode().cloneNode(true));
        item.oJobs()->AddJobCatalog(copy);
    }
}

bool CatalogEdits::takeJobOffItem(Castowe::cMenuItem &item, qint32 id)
{
    item.oJobs()->DeleteJobCatalog(id, QString());
    // While any job remains, the item keeps the MenuJob type; only the last removal turns it back
    // into a MenuItem.
    if (!item.oJobs()->GetJobsAsCollection().isEmpty())
        return false;
    item.SetType(MenuItemType);
    return true;
}

void CatalogEdits::pointAt(Castowe::cJobCatalog &reference, const JobFile &file)
{
    reference.SetPath(file.path());
    // The icon path is set to the job file's own path.
    reference.SetPathIcon(file.path());
    reference.SetDescription(file.description().cloneNode(true));
    reference.SetServersXML(file.servers().cloneNode(true));
}

} // namespace Halvane
