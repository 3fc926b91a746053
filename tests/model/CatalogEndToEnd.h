/*
 * Runs one scripted scenario over the catalog model and checks it by saving to a temporary file,
 * loading it back through load, and comparing the XML text. run calls the Make functor first on
 * every new object and only then sets its fields, so each object has an element before any setter
 * touches it. Collections store copies, so every object is finished before it is added. The second
 * half edits the reloaded catalog, saves again, and shows that the round trip keeps the edit and
 * differs from the first save.
 */
#pragma once

#include "model/cCatalog.h"
#include "tests/model/ModelTestSupport.h"

#include <QTemporaryDir>

// The whole life of a catalog: made new, filled with job references, profiles with menu trees
// three levels deep and a server record with organizations, saved, reloaded, cleaned of one job
// and saved again. `Make` gives each new object its element: from the templates through Create,
// or from the template files read directly.
namespace ModelTest {


struct CatalogEndToEnd {
    template <class Make>
    static void run(const Make &make)
    {
        using namespace Castowe;
        // QTemporaryDir deletes its folder when run returns, so path is usable only inside this
        // call.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Sales.mcf"));

        cCatalog catalog;
        make(catalog);
        catalog.SetType(QStringLiteral("GENERAL"));
        catalog.SetAuthor(QStringLiteral("Ann"));
        catalog.SetDescriptionInLanguage(QStringLiteral("ENG"), QStringLiteral("Sales catalog"));

        for (int i = 1; i <= 3; ++i) {
            auto reference = std::make_shared<cJobCatalog>();
            make(*reference);
            // Ids come from GetNewJobCatalogId before each add, so the three references get 1, 2
            // and 3. Those are the numbers later given to addJob and GetJob; GetJob(2) leads to
            // job2.xjd.
            reference->SetJobCatalogId(catalog.oJobsCatalog()->GetNewJobCatalogId());
            reference->SetPath(QStringLiteral("/jobs/job%1.xjd").arg(i));
            catalog.oJobsCatalog()->AddJobCatalog(reference);
        }

        for (const QString &id : {QStringLiteral("SALES"), QStringLiteral("STOCK")}) {
            auto profile = std::make_shared<cProfile>();
            make(*profile);
            profile->SetProfileId(id);
            // newItem asks the target list for its next id but does not add the item; the caller
            // adds it once its children are in place.
            const auto newItem = [&](const std::shared_ptr<cMenuItems> &into, const QString &key) {
                auto menuItem = std::make_shared<cMenuItem>();
                make(*menuItem);
                menuItem->SetMenuItemId(into->GetNewMenuItemId());
                menuItem->SetMenuItemKey(key);
                menuItem->SetDescriptionInLanguage(QStringLiteral("ENG"), id + u' ' + key);
                return menuItem;
            };
            // addJob takes the job from the catalog's own job list by id and marks the item a
            // MenuJob.
            const auto addJob = [&](cMenuItem &menuItem, qint32 jobId) {
                menuItem.oJobs()->AddJobCatalog(catalog.oJobsCatalog()->GetJob(jobId));
                menuItem.SetType(QStringLiteral("MenuJob"));
            };
            // Built from the bottom up: each add stores a copy of the item with its children.
            const auto top = newItem(profile->GetMenuItems(), QStringLiteral("1-1"));
            const auto middle = newItem(top->GetMenuItems(), QStringLiteral("1-1|2-1"));
            const auto deep = newItem(middle->GetMenuItems(), QStringLiteral("1-1|2-1|3-1"));
            addJob(*deep, 2);
            // Adding top first would store a copy without middle and deep, so the adds run from
            // the deepest item upward.
            middle->GetMenuItems()->AddMenuItem(deep);
            top->GetMenuItems()->AddMenuItem(middle);
            profile->GetMenuItems()->AddMenuItem(top);
            // This is the second item added at the top level, so its id is 2, which the reload
            // check reads back through key 2-2.
            const auto jobs = newItem(profile->GetMenuItems(), QStringLiteral("2-2"));
            addJob(*jobs, 1);
            addJob(*jobs, 2);
            profile->GetMenuItems()->AddMenuItem(jobs);
            catalog.oProfiles()->AddProfile(profile);
        }

        auto server = std::make_shared<cCatalogServer>();
        make(*server);
        server->SetServerId(QStringLiteral("http://127.0.0.1:8080/JobSync/"));
        server->SetCatalogId(41);
        server->SetDate(QStringLiteral("2026-12-14"));
        server->SetTime(QStringLiteral("10:00:00"));
        server->GetUser()->SetLastName(QStringLiteral("Doe"));
        // The organizations list is built on its own, given an element by MakeOrganizationsXML,
        // and handed to the server as XML.
        cCatalogOrganizations organizations;
        organizations.MakeOrganizationsXML();
        auto organization = std::make_shared<cCatalogOrganization>();
        make(*organization);
        organization->SetOrgId(QStringLiteral("7"));
        organization->SetUoId(QStringLiteral("1"));
        // chosen only names the SALES profile inside the organization; it is a separate object
        // from the catalog's profile of that id.
        auto chosen = std::make_shared<cProfile>();
        make(*chosen);
        chosen->SetProfileId(QStringLiteral("SALES"));
        organization->GetProfiles()->AddProfile(chosen);
        organizations.AddOrganization(organization);
        server->SetOrganizationsXML(organizations.GetXMLNode());
        catalog.oCatalogServers()->AddServer(server);

        EXPECT_TRUE(catalog.Save(path, Fs::Expected::confirmed()));
        const cCatalog reloaded = load(path);
        // Comparing the whole XML text shows that the save wrote every part and the load kept it.
        EXPECT_EQ(reloaded.GetCatalogXml().xml(), catalog.GetCatalogXml().xml());
        EXPECT_EQ(reloaded.GetDefaultDescription(), QStringLiteral("Sales catalog"));
        EXPECT_EQ(reloaded.oJobsCatalog()->GetJobsAsCollection().size(), 3);
        const auto sales = reloaded.oProfiles()->GetProfile(QStringLiteral("SALES"));
        const auto deep = sales->GetMenuItemFromTree(QStringLiteral("1-1|2-1|3-1"));
        EXPECT_EQ(deep->GetDescriptionInLanguage(QStringLiteral("ENG")), QStringLiteral("SALES 1-1|2-1|3-1"));
        EXPECT_EQ(deep->oJobs()->GetJob(2)->GetPath(), QStringLiteral("/jobs/job2.xjd"));
        EXPECT_EQ(sales->GetMenuItems()->GetMenuItemByKey(QStringLiteral("2-2"))->GetMenuItemId(), 2);
        const auto record = reloaded.oCatalogServers()->GetServer(QStringLiteral("http://127.0.0.1:8080/JobSync/"));
        EXPECT_EQ(record->GetCatalogId(), 41);
        EXPECT_EQ(record->GetUser()->GetCompleteUserName(), QStringLiteral("Doe"));
        // The profile was stored as SALES, yet the lookup uses spaces and lower case, and the test
        // expects a match.
        EXPECT_TRUE(record->GetOrganizations()->GetOrganization(QStringLiteral("7"), QStringLiteral("1"))->GetProfiles()->ExistProfile(QStringLiteral(" sales ")));

        // Job 2 is removed from every menu item of each profile. The deep item had only that job
        // and returns to a plain MenuItem; the 2-2 item keeps job 1.
        for (const auto &profile : reloaded.oProfiles()->GetProfilesAsCollection())
            profile->DeleteMenuItemsByJob(2);
        for (const auto &profile : reloaded.oProfiles()->GetProfilesAsCollection()) {
            const auto emptied = profile->GetMenuItemFromTree(QStringLiteral("1-1|2-1|3-1"));
            EXPECT_EQ(emptied->GetType(), QStringLiteral("MenuItem"));
            EXPECT_TRUE(emptied->oJobs()->GetJobsAsCollection().isEmpty());
            const auto kept = profile->GetMenuItemFromTree(QStringLiteral("2-2"));
            EXPECT_EQ(kept->GetType(), QStringLiteral("MenuJob"));
            EXPECT_TRUE(kept->oJobs()->ExistJobById(1));
            EXPECT_FALSE(kept->oJobs()->ExistJobById(2));
            // The emptied item stays in the tree, so its parent still has child menus.
            EXPECT_TRUE(profile->GetMenuItemFromTree(QStringLiteral("1-1|2-1"))->HasChildMenus());
        }
        // Deleting from the menus leaves the catalog's own job list whole.
        EXPECT_TRUE(reloaded.oJobsCatalog()->ExistJobById(2));

        EXPECT_TRUE(reloaded.Save(path, Fs::Expected::confirmed()));
        const cCatalog again = load(path);
        EXPECT_EQ(again.GetCatalogXml().xml(), reloaded.GetCatalogXml().xml());
        // The second save differs from the first because job 2 left the menus.
        EXPECT_NE(again.GetCatalogXml().xml(), catalog.GetCatalogXml().xml());
    }

    // Wraps the loaded document's root element; a parse failure is reported with its reason, but a
    // catalog is returned either way.
    static Castowe::cCatalog load(const QString &path)
    {
        Xml::Document document;
        EXPECT_TRUE(document.load(path)) << qPrintable(document.parseError().reason);
        Castowe::cCatalog catalog;
        catalog.SetCatalogXml(document.documentElement());
        return catalog;
    }
};

} // namespace ModelTest
