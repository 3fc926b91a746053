#pragma once

#include "model/cCatalog.h"
#include "tests/model/ModelTestSupport.h"

#include <QTemporaryDir>

// The whole life of a catalog: made new, filled with job references, profiles with menu trees
// three levels deep and a server record with organizations, saved, reloaded, cleaned of one job
// and saved again. `Make` gives each new object its element: from the templates through Create,
// or from the template files read directly.
namespace ModelTest {

using namespace Qt::Literals::StringLiterals;

struct CatalogEndToEnd {
    template <class Make>
    static void run(const Make &make)
    {
        using namespace Castowe;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Sales.mcf"_s);

        cCatalog catalog;
        make(catalog);
        catalog.SetType(u"GENERAL"_s);
        catalog.SetAuthor(u"Ann"_s);
        catalog.SetDescriptionInLanguage(u"ENG"_s, u"Sales catalog"_s);

        for (int i = 1; i <= 3; ++i) {
            auto reference = std::make_shared<cJobCatalog>();
            make(*reference);
            reference->SetJobCatalogId(catalog.oJobsCatalog()->GetNewJobCatalogId());
            reference->SetPath(u"/jobs/job%1.xjd"_s.arg(i));
            catalog.oJobsCatalog()->AddJobCatalog(reference);
        }

        for (const QString &id : {u"SALES"_s, u"STOCK"_s}) {
            auto profile = std::make_shared<cProfile>();
            make(*profile);
            profile->SetProfileId(id);
            const auto newItem = [&](const std::shared_ptr<cMenuItems> &into, const QString &key) {
                auto menuItem = std::make_shared<cMenuItem>();
                make(*menuItem);
                menuItem->SetMenuItemId(into->GetNewMenuItemId());
                menuItem->SetMenuItemKey(key);
                menuItem->SetDescriptionInLanguage(u"ENG"_s, id + u' ' + key);
                return menuItem;
            };
            const auto addJob = [&](cMenuItem &menuItem, qint32 jobId) {
                menuItem.oJobs()->AddJobCatalog(catalog.oJobsCatalog()->GetJob(jobId));
                menuItem.SetType(u"MenuJob"_s);
            };
            // Built from the bottom up: each add stores a copy of the item with its children.
            const auto top = newItem(profile->GetMenuItems(), u"1-1"_s);
            const auto middle = newItem(top->GetMenuItems(), u"1-1|2-1"_s);
            const auto deep = newItem(middle->GetMenuItems(), u"1-1|2-1|3-1"_s);
            addJob(*deep, 2);
            middle->GetMenuItems()->AddMenuItem(deep);
            top->GetMenuItems()->AddMenuItem(middle);
            profile->GetMenuItems()->AddMenuItem(top);
            const auto jobs = newItem(profile->GetMenuItems(), u"2-2"_s);
            addJob(*jobs, 1);
            addJob(*jobs, 2);
            profile->GetMenuItems()->AddMenuItem(jobs);
            catalog.oProfiles()->AddProfile(profile);
        }

        auto server = std::make_shared<cCatalogServer>();
        make(*server);
        server->SetServerId(u"http://127.0.0.1:8080/JobSync/"_s);
        server->SetCatalogId(41);
        server->SetDate(u"2026-12-14"_s);
        server->SetTime(u"10:00:00"_s);
        server->GetUser()->SetLastName(u"Doe"_s);
        cCatalogOrganizations organizations;
        organizations.MakeOrganizationsXML();
        auto organization = std::make_shared<cCatalogOrganization>();
        make(*organization);
        organization->SetOrgId(u"7"_s);
        organization->SetUoId(u"1"_s);
        auto chosen = std::make_shared<cProfile>();
        make(*chosen);
        chosen->SetProfileId(u"SALES"_s);
        organization->GetProfiles()->AddProfile(chosen);
        organizations.AddOrganization(organization);
        server->SetOrganizationsXML(organizations.GetXMLNode());
        catalog.oCatalogServers()->AddServer(server);

        catalog.Save(path);
        const cCatalog reloaded = load(path);
        EXPECT_EQ(reloaded.GetCatalogXml().xml(), catalog.GetCatalogXml().xml());
        EXPECT_EQ(reloaded.GetDefaultDescription(), u"Sales catalog"_s);
        EXPECT_EQ(reloaded.oJobsCatalog()->GetJobsAsCollection().size(), 3);
        const auto sales = reloaded.oProfiles()->GetProfile(u"SALES"_s);
        const auto deep = sales->GetMenuItemFromTree(u"1-1|2-1|3-1"_s);
        EXPECT_EQ(deep->GetDescriptionInLanguage(u"ENG"_s), u"SALES 1-1|2-1|3-1"_s);
        EXPECT_EQ(deep->oJobs()->GetJob(2)->GetPath(), u"/jobs/job2.xjd"_s);
        EXPECT_EQ(sales->GetMenuItems()->GetMenuItemByKey(u"2-2"_s)->GetMenuItemId(), 2);
        const auto record = reloaded.oCatalogServers()->GetServer(u"http://127.0.0.1:8080/JobSync/"_s);
        EXPECT_EQ(record->GetCatalogId(), 41);
        EXPECT_EQ(record->GetUser()->GetCompleteUserName(), u"Doe"_s);
        EXPECT_TRUE(record->GetOrganizations()->GetOrganization(u"7"_s, u"1"_s)->GetProfiles()->ExistProfile(u" sales "_s));

        for (const auto &profile : reloaded.oProfiles()->GetProfilesAsCollection())
            profile->DeleteMenuItemsByJob(2);
        for (const auto &profile : reloaded.oProfiles()->GetProfilesAsCollection()) {
            const auto emptied = profile->GetMenuItemFromTree(u"1-1|2-1|3-1"_s);
            EXPECT_EQ(emptied->GetType(), u"MenuItem"_s);
            EXPECT_TRUE(emptied->oJobs()->GetJobsAsCollection().isEmpty());
            const auto kept = profile->GetMenuItemFromTree(u"2-2"_s);
            EXPECT_EQ(kept->GetType(), u"MenuJob"_s);
            EXPECT_TRUE(kept->oJobs()->ExistJobById(1));
            EXPECT_FALSE(kept->oJobs()->ExistJobById(2));
            EXPECT_TRUE(profile->GetMenuItemFromTree(u"1-1|2-1"_s)->HasChildMenus());
        }
        EXPECT_TRUE(reloaded.oJobsCatalog()->ExistJobById(2));

        reloaded.Save(path);
        const cCatalog again = load(path);
        EXPECT_EQ(again.GetCatalogXml().xml(), reloaded.GetCatalogXml().xml());
        EXPECT_NE(again.GetCatalogXml().xml(), catalog.GetCatalogXml().xml());
    }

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
