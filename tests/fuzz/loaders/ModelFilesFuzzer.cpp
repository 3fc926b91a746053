// Feeds arbitrary bytes to the object model as a job file and as a catalog file, and walks
// what it makes of them: every member answers or raises an automation error, nothing else.
#include "model/cCatalog.h"
#include "model/cCatalogOrganization.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

using namespace Castowe;

namespace {

// Swallows only automation errors, so any other exception from the model reaches the fuzzer as a
// failure.
template <class Body>
void tolerant(Body &&body)
{
    try {
        body();
    } catch (const Com::ComError &) {
    }
}

// Model accessors may hand back an empty pointer, which is skipped. The outer wrapper covers the
// collection call itself, while each member read has its own wrapper so that one failing member
// does not skip the rest.
void walkServers(const std::shared_ptr<cJobServers> &servers)
{
    if (!servers)
        return;
    tolerant([&] {
        for (const auto &server : servers->GetServersAsCollection()) {
            tolerant([&] { (void)server->GetServerId(); });
            tolerant([&] { (void)server->GetJobId(); });
            tolerant([&] { (void)server->GetDate(); });
            tolerant([&] { (void)server->GetUser(); });
        }
    });
}

void walkJobs(const std::shared_ptr<cJobsCatalog> &jobs)
{
    if (!jobs)
        return;
    tolerant([&] {
        for (const auto &job : jobs->GetJobsAsCollection()) {
            tolerant([&] { (void)job->GetPath(); });
            tolerant([&] { (void)job->GetJobCatalogId(); });
            tolerant([&] { (void)job->GetDefaultDescription(); });
            // This call is not wrapped separately because walkServers guards its own collection
            // call and member reads.
            walkServers(job->oJobServers());
        }
    });
}

// Items come from a collection, so there is no empty-pointer check. Child collections recurse, so
// the nesting depth follows the nesting of the input.
void walkMenu(const QList<std::shared_ptr<cMenuItem>> &items)
{
    for (const auto &item : items) {
        tolerant([&] { (void)item->GetMenuItemKey(); });
        tolerant([&] { (void)item->GetMenuItemId(); });
        tolerant([&] { (void)item->GetType(); });
        tolerant([&] { walkJobs(item->oJobs()); });
        // The recursion is wrapped, so an error deep in the tree stops only that branch.
        tolerant([&] { walkMenu(item->GetMenuItemsAsCollection()); });
    }
}

void walkProfiles(const std::shared_ptr<cProfiles> &profiles)
{
    if (!profiles)
        return;
    tolerant([&] {
        for (const auto &profile : profiles->GetProfilesAsCollection()) {
            tolerant([&] { (void)profile->GetProfileId(); });
            tolerant([&] { walkMenu(profile->GetMenuItemsAsCollection()); });
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Xml::Document doc;
    // Bytes that do not parse as XML leave nothing for the model to read, so the run stops here.
    if (!doc.loadBytes(Fuzz::bytesOf(data, size), QStringLiteral("fuzz")))
        return 0;
    const Xml::Node root = doc.documentElement();

    // The job and the catalog each get a deep clone of the root, so whatever one does to its nodes
    // reaches neither the other nor doc.
    tolerant([&] {
        cJob job;
        // Any node is accepted, so the job's readers must cope with a root of any name and shape.
        job.SetJobNodeXML(root.cloneNode(true));
        tolerant([&] { (void)job.GetType(); });
        tolerant([&] { (void)job.GetSubType(); });
        tolerant([&] { (void)job.GetExecutionEngine(); });
        tolerant([&] { (void)job.GetDefaultDescription(); });
        tolerant([&] { (void)job.GetDocumentation(); });
        walkServers(job.oJobServers());
        (void)job.GetJobNodeXML().xml();
    });

    tolerant([&] {
        cCatalog catalog;
        catalog.SetCatalogXml(root.cloneNode(true));
        tolerant([&] { (void)catalog.GetType(); });
        tolerant([&] { (void)catalog.GetAuthor(); });
        tolerant([&] { (void)catalog.GetCategory(); });
        tolerant([&] { (void)catalog.GetComments(); });
        tolerant([&] { (void)catalog.GetDefaultDescription(); });
        tolerant([&] { (void)catalog.GetDocumentation(); });
        // Profiles, jobs and servers are walked one after another. An error in one walk is caught
        // inside it, so the later walks still run.
        walkProfiles(catalog.oProfiles());
        walkJobs(catalog.oJobsCatalog());
        // Servers lead through organizations back to profiles, so the same profile and menu walk
        // runs on a second path through the catalog.
        if (const auto servers = catalog.oCatalogServers()) {
            tolerant([&] {
                for (const auto &server : servers->GetServersAsCollection()) {
                    tolerant([&] { (void)server->GetServerId(); });
                    tolerant([&] {
                        for (const auto &organization : server->GetOrganizationsAsCollection()) {
                            tolerant([&] { (void)organization->GetOrgId(); });
                            tolerant([&] { walkProfiles(organization->GetProfiles()); });
                        }
                    });
                }
            });
        }
        (void)catalog.GetCatalogXml().xml();
    });
    return 0;
}
