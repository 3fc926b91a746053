/*
 * Builds the XML text of test job and catalog files and drives a Halvane::Publishing over a file
 * the way the publishing dialog does. Each entry point opens the file as a
 * TestSupport::FileDocument and hands its job or catalog model, the document and the given
 * cSynchronize to a fresh Publishing. It then calls SettleDocument before anything else. publish
 * and publishJob then choose the new or the update path by whether the model's server list already
 * holds the server's URL, while openPublishing stops after settling. The host's save callback
 * writes through the same FileDocument, so a save lands on the file that was opened.
 */
#include "tests/designer/server/CatalogPass.h"

#include "model/cCatalog.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobServers.h"
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"
#include "sync/client/cSynchronize.h"
#include "tests/designer/server/FileDocument.h"

namespace CatalogPass {

// Substitutes `number` twice, into the description "Job N" and into the sensor script "Main = N",
// so two jobs with different numbers differ in both places.
QString jobText(int number)
{
    return QStringLiteral("<JobDefinition><Definition><Type><![CDATA[SENSOR]]></Type><SubType><![CDATA[SCRIPT]]>"
                          "</SubType><ExecutionEngine/><Properties><Description><Languages><Language><LanguageId>ENG"
                          "</LanguageId><Default>1</Default><Description><![CDATA[Job %1]]></Description>"
                          "</Language></Languages></Description></Properties><Synchronize><Servers/></Synchronize>"
                          "</Definition><Schedule/><FreeDefinition><Sensor><Script>Main = %1</Script></Sensor>"
                          "</FreeDefinition></JobDefinition>")
        .arg(number);
}

QString catalogText(const QStringList &paths)
{
    QString references;
    // Ids count from 1 in list order: paths {a, b} give JobCatalogId 1 for a and 2 for b. An empty
    // list leaves JobsCatalog empty.
    for (int i = 0; i < paths.size(); ++i)
        references += QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
                                     "<JobIconPath/><Description><Languages/></Description><Servers/></JobCatalog>")
                          .arg(i + 1)
                          .arg(paths.at(i));
    return QStringLiteral("<Catalog><Type>GENERAL</Type><FileName/><Properties><Description><Languages><Language>"
                          "<LanguageId>ENG</LanguageId><Default>1</Default><Description>Plant</Description></Language>"
                          "</Languages></Description></Properties><Documentation><Languages/></Documentation>"
                          "<Profiles/><JobsCatalog>%1</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>")
        .arg(references);
}

void publish(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &catalogPath,
             const QList<Halvane::MarkedJob> &marked)
{
    // Saved only over the file as the document last read or wrote it: a file another program
    // changed during the publication keeps that program's text.
    const auto document = std::make_shared<TestSupport::FileDocument>(catalogPath);
    const std::shared_ptr<Castowe::cCatalog> catalog = document->catalog();
    // The host lambdas capture by reference. That holds because publishing is declared after
    // document, and marked is a parameter, so publishing is destroyed first. Here the fourth
    // callback answers true, where publishJob and openPublishing answer false.
    Halvane::Publishing publishing(Halvane::PublishingHost{[](bool) {}, [] {}, [&] { document->DocSave(false); },
                                                           [] { return true; }, [&] { return marked; }, {}});
    publishing.oSyncro = sync;
    publishing.oCatalog = catalog;
    publishing.oDocument = document;
    // The organizations list is a fresh one built by MakeOrganizationsXML, not one read from the
    // catalog file.
    auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
    organizations->MakeOrganizationsXML();
    publishing.oOrganizations = organizations;
    // As the dialog does before it shows the catalog's records.
    publishing.SettleDocument();
    // Example: a catalog whose server list already names sync->Url() is published again under that
    // record through UpdateCatalog, and one without it goes through NewCatalog.
    if (catalog->oCatalogServers()->ExistServer(sync->Url()))
        publishing.UpdateCatalog();
    else
        publishing.NewCatalog();
}

void publishJob(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &jobPath)
{
    const auto document = std::make_shared<TestSupport::FileDocument>(jobPath);
    const std::shared_ptr<Castowe::cJob> job = document->job();
    // Same host as in publish, except that the fourth callback answers false and the marked-job
    // list is always empty, since the job is published on its own.
    Halvane::Publishing publishing(Halvane::PublishingHost{[](bool) {}, [] {}, [&] { document->DocSave(false); },
                                                           [] { return false; }, [] { return QList<Halvane::MarkedJob>(); }, {}});
    publishing.oSyncro = sync;
    publishing.oJob = job;
    publishing.oDocument = document;
    publishing.SettleDocument();
    // The same choice by server URL, made on the job's own server list; both paths get the same
    // false argument.
    if (job->oJobServers()->ExistServer(sync->Url()))
        publishing.UpdateJob(false);
    else
        publishing.NewJob(false);
}

void openPublishing(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &path)
{
    auto document = std::make_shared<TestSupport::FileDocument>(path);
    const std::shared_ptr<Castowe::cJob> job = document->job();
    const std::shared_ptr<Castowe::cCatalog> catalog = document->catalog();
    Halvane::Publishing publishing(Halvane::PublishingHost{[](bool) {}, [] {}, [&] { document->DocSave(false); },
                                                           [] { return false; },
                                                           [] { return QList<Halvane::MarkedJob>(); }, {}});
    publishing.oSyncro = sync;
    publishing.oDocument = document;
    // Both the job and the catalog models are set, so this one helper serves either kind of file;
    // nothing after SettleDocument publishes.
    publishing.oJob = job;
    publishing.oCatalog = catalog;
    publishing.SettleDocument();
}

} // namespace CatalogPass
