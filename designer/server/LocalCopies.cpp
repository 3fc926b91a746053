#include "designer/server/LocalCopies.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ChosenFile.h"
#include "designer/shell/ErrorReport.h"
#include "model/cCatalog.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cProfiles.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/ShownText.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "platform/xml/Dom.h"
#include "platform/xml/VerifiedSave.h"
#include "settings/cSettings.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSynchronize.h"

#include <tuple>

namespace Halvane {

using Outside::Prompts;

namespace {

const QString LocalCopyLabel = QStringLiteral(" frmManage.LocalCopy() ");
const QString SaveJobLabel = QStringLiteral(" frmManage.SaveJob() ");
const QString SaveCatalogLabel = QStringLiteral(" frmManage.SaveCatalog() ");

// An entry's description as a message names it: its start when it is too long to lay out.
QString named(const QString &description)
{
    return Com::shownLine(description, Com::defaultCutNote());
}

// A deep copy of the root element of an entry's definition, which must be `root`.
Xml::Node definitionRoot(const QString &definition, const QString &root, const QString &entry)
{
    Xml::Document document;
    if (!document.loadXML(definition)) {
        throw Com::ComError(document.parseError().errorCode,
                            QStringLiteral("DOM : %1 (the definition of '%2')").arg(document.parseError().reason, named(entry)));
    }
    const Xml::Node element = document.documentElement();
    if (!element || element.nodeName() != root) {
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("The definition of '%1' has no %2 element.").arg(named(entry), root));
    }
    return element.cloneNode(true);
}

// A step of a catalog copy: one that fails is passed over and the copy goes on.
template <class Step>
void passOver(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// Writes `local` over the file the user chose as it was then (General::ChosenFile): whether it was
// written, not for a No; a failed write is raised as the object model raises it, under `member`.
template <class Entry>
bool saveChosen(General::ChosenFile &chosen, const QString &path, const Entry &local, const char16_t *member)
{
    const std::optional<Fs::WriteResult> written =
        chosen.write([&](const Fs::Expected &expected) { return local.Save(path, expected); });
    if (written && !*written)
        Com::trail(member, [&] { Xml::raiseUnsaved(*written, path, QStringLiteral("Castowe")); });
    return written.has_value();
}

} // namespace

LocalCopies::LocalCopies(std::shared_ptr<Gorstel::cSynchronize> oSyncro, LocalCopyTexts texts,
                         std::function<bool(const QString &path)> openInDesigner, std::function<void()> idle)
    : m_oSyncro(std::move(oSyncro)), m_texts(std::move(texts)), m_openInDesigner(std::move(openInDesigner)),
      m_idle(std::move(idle))
{
}

void LocalCopies::LocalCopy(const QString &kind, const QList<LocalCopyRow> &checked)
{
    General::guard(LocalCopyLabel, true)([&] {
        const bool jobs = kind == QLatin1String("JOB");
        if (!jobs && kind != QLatin1String("CATALOG"))
            return;
        if (checked.isEmpty()) {
            Prompts::current().MsgBox(m_texts.MsgMustSelectForLocalCopy, Outside::vbOKOnly + Outside::vbInformation,
                                      General::AppTitle());
            return;
        }
        for (const LocalCopyRow &row : checked) {
            if (jobs) {
                const std::shared_ptr<Gorstel::cSyncJob> job = m_oSyncro->GetJobOne(row.id);
                if (m_oSyncro->ExistsErrors())
                    reportFetchFailure(LocalCopyLabel, row.description);
                else if (!job)
                    reportMissing(row.description);
                else
                    SaveJob(job);
            } else {
                const std::shared_ptr<Gorstel::cSyncCatalog> catalog = m_oSyncro->GetCatalogOne(row.id);
                if (m_oSyncro->ExistsErrors())
                    reportFetchFailure(LocalCopyLabel, row.description);
                else if (!catalog)
                    reportMissing(row.description);
                else
                    SaveCatalog(catalog);
            }
        }
    });
}

QString LocalCopies::SaveJob(const std::shared_ptr<Gorstel::cSyncJob> &job)
{
    Castowe::cJob local;
    QString description;
    const bool built = General::guard(SaveJobLabel, true)([&] {
        description = job->GetDefaultDescription();
        local.Create();
        local.SetJobNodeXML(definitionRoot(job->GetDefinition(), QStringLiteral("JobDefinition"), description));
    });
    if (!built)
        return {};
    QString path;
    bool written = false;
    // A file that cannot be written is reported, and no path is given back for it, nor for a No.
    General::guard(SaveJobLabel, true)([&] {
        path = chooseFile(QStringLiteral("Save Job '") + Com::shownCaption(description) + QStringLiteral("' As"),
                          QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf"), QStringLiteral("mjf"));
        if (path.isEmpty())
            return;
        General::ChosenFile chosen(path);
        written = saveChosen(chosen, path, local, u" cJob.Save() ");
    });
    return written ? path : QString();
}

void LocalCopies::SaveCatalog(const std::shared_ptr<Gorstel::cSyncCatalog> &catalog)
{
    Castowe::cCatalog local;
    QString description;
    const bool built = General::guard(SaveCatalogLabel, true)([&] {
        description = catalog->GetDefaultDescription();
        local.Create();
        local.SetCatalogXml(definitionRoot(catalog->GetDefinition(), QStringLiteral("Catalog"), description));
    });
    if (!built)
        return;
    QString path;
    // What is at the path as the user chose it, which the catalog's save expects after the jobs'.
    std::optional<General::ChosenFile> chosen;
    General::guard(SaveCatalogLabel, true)([&] {
        path = chooseFile(QStringLiteral("Save Catalog '") + Com::shownCaption(description) + QStringLiteral("' As"),
                          QStringLiteral("MORVEX Catalog Files (*.mcf)|*.mcf"), QStringLiteral("mcf"));
        if (!path.isEmpty())
            chosen.emplace(path);
    });
    if (!chosen)
        return;

    // The walk runs over a copy, so that removing references from the catalog does not disturb it.
    Castowe::cJobsCatalog references;
    passOver([&] { references.SetJobsXML(local.oJobsCatalog()->GetJobsXML().cloneNode(true)); });
    QList<std::shared_ptr<Castowe::cJobCatalog>> walk;
    passOver([&] { walk = references.GetJobsAsCollection(); });
    for (const std::shared_ptr<Castowe::cJobCatalog> &reference : walk)
        passOver([&] { copyReference(local, *reference); });

    // Jobs first, so that the catalog refers to files already written.
    General::guard(SaveCatalogLabel, true)([&] {
        std::ignore = saveChosen(*chosen, path, local, u" cCatalog.Save() "); // a No leaves nothing to report
    });
}

QString LocalCopies::chooseFile(const QString &title, const QString &filter, const QString &extension)
{
    QString proposed;
    for (;;) {
        Outside::FileDialog dialog;
        dialog.title = title;
        dialog.filter = filter;
        dialog.defaultSuffix = extension;
        dialog.forceDefaultSuffix = true;
        dialog.fileName = proposed;
        dialog.initialFolder = Ilbrand::cSettings().GetPathApplication();
        const QString path = Prompts::current().ShowSave(dialog);
        if (path.isEmpty() || !m_openInDesigner(path))
            return path;
        Prompts::current().MsgBox(m_texts.MsgDocSaveFileExist, Outside::vbOKOnly + Outside::vbInformation,
                                  General::AppTitle());
        proposed = path;
    }
}

void LocalCopies::copyReference(Castowe::cCatalog &catalog, const Castowe::cJobCatalog &reference)
{
    const qint32 id = reference.GetJobCatalogId();
    const QString url = m_oSyncro->Url();
    if (!reference.oJobServers()->ExistServer(url)) {
        reportMissing(reference.GetDefaultDescription());
        removeReference(catalog, id);
        return;
    }
    const std::shared_ptr<Gorstel::cSyncJob> job = m_oSyncro->GetJobOne(reference.oJobServers()->GetServer(url)->GetJobId());
    if (m_oSyncro->ExistsErrors()) {
        reportFetchFailure(SaveCatalogLabel, reference.GetDefaultDescription());
        removeReference(catalog, id);
        return;
    }
    if (!job) {
        reportMissing(reference.GetDefaultDescription());
        removeReference(catalog, id);
        return;
    }
    // A job not saved (cancelled or failed) keeps the path the server's catalog gave it.
    const QString path = SaveJob(job);
    if (path.isEmpty())
        return;
    if (const std::shared_ptr<Castowe::cJobCatalog> target = catalog.oJobsCatalog()->GetJob(id, QString()))
        target->SetPath(path);
}

void LocalCopies::removeReference(Castowe::cCatalog &catalog, qint32 jobCatalogId)
{
    QList<std::shared_ptr<Castowe::cProfile>> profiles;
    passOver([&] { profiles = catalog.oProfiles()->GetProfilesAsCollection(); });
    for (const std::shared_ptr<Castowe::cProfile> &profile : profiles)
        passOver([&] { profile->DeleteMenuItemsByJob(jobCatalogId); });
    passOver([&] { catalog.oJobsCatalog()->DeleteJobCatalog(jobCatalogId, QString()); });
}

void LocalCopies::reportFetchFailure(const QString &label, const QString &entry)
{
    if (m_idle)
        m_idle();
    Com::ComError none(0, QString());
    QString title = m_texts.caption;
    // The log names the entry; the box shows the server's error as it came.
    General::LogError(m_oSyncro->GetErrorDescription(), m_oSyncro->GetErrorSource() + label, none,
                      QLatin1Char('\'') + named(entry) + QLatin1Char('\''), title, true);
}

void LocalCopies::reportMissing(const QString &description)
{
    Prompts::current().MsgBox(QLatin1Char('\'') + named(description) + QStringLiteral("' ") + m_texts.MsgNotExistInDatabase,
                              Outside::vbOKOnly + Outside::vbInformation, General::AppTitle());
}

} // namespace Halvane
