#include "model/cCatalog.h"
#include "model/cCatalogDisk.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/CatalogEndToEnd.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

struct ByCreate {
    template <class Wrapper>
    void operator()(Wrapper &wrapper) const
    {
        wrapper.Create();
    }
};

} // namespace

TEST(CatalogCreate, EndToEnd)
{
    TestSupport::TempSystemFolder home;
    CatalogEndToEnd::run(ByCreate());
}

TEST(CatalogCreate, RecordsAreDetachedTemplateCopies)
{
    TestSupport::TempSystemFolder home;
    const auto check = [](auto &wrapper, const QString &root) {
        const Xml::Node element = wrapper.Create();
        EXPECT_EQ(element.nodeName(), root);
        EXPECT_EQ(wrapper.GetXMLNode(), element);
        EXPECT_TRUE(element.parentNode().isNull());
        EXPECT_NE(wrapper.Create(), element);
    };
    cCatalogDisk entry;
    check(entry, u"Catalog"_s);
    EXPECT_EQ(entry.GetType(), u"CATALOG"_s);
    cCatalogOrganization organization;
    check(organization, u"Organization"_s);
    EXPECT_TRUE(organization.GetProfilesAsCollection().isEmpty());
    cJobCatalog job;
    check(job, u"JobCatalog"_s);
    EXPECT_EQ(job.GetJobCatalogId(), 0);
    EXPECT_EQ(job.GetDefaultDescription(), u""_s);
    cMenuItem menuItem;
    check(menuItem, u"MenuItem"_s);
    EXPECT_EQ(menuItem.GetType(), u"MenuItem"_s);
    EXPECT_FALSE(menuItem.HasChildMenus());
    EXPECT_TRUE(menuItem.oJobs()->GetJobsAsCollection().isEmpty());
    cProfile profile;
    check(profile, u"Profile"_s);
    EXPECT_EQ(profile.GetProfileId(), u""_s);

    cCatalogServer server;
    check(server, u"Server"_s);
    EXPECT_EQ(server.GetUser()->GetUserXML(), server.GetXMLNode().selectSingleNode(u"User"_s));
    server.GetUser()->SetLastName(u"Doe"_s);
    EXPECT_EQ(server.GetXMLNode().selectSingleNode(u"User/LastName"_s).text(), u"Doe"_s);
    EXPECT_EQ(server.GetCatalogId(), 0);

    cCatalog catalog;
    catalog.Create();
    EXPECT_EQ(catalog.GetType(), u""_s);
    EXPECT_EQ(catalog.GetDefaultDescription(), u""_s);
    EXPECT_TRUE(catalog.GetCatalogXml().parentNode().isNull());
    EXPECT_TRUE(catalog.oProfiles()->GetProfilesAsCollection().isEmpty());
    EXPECT_EQ(catalog.oJobsCatalog()->GetNewJobCatalogId(), 1);
    EXPECT_TRUE(catalog.oCatalogServers()->GetServersAsCollection().isEmpty());
}

TEST(CatalogCreate, TemplateErrorsCarryTheTrailAndKeepTheWrappedElement)
{
    TestSupport::TempSystemFolder home;
    for (const QString &name : {u"MenuItem"_s, u"Catalog"_s, u"CatalogServer"_s})
        QFile::remove(home.filePath(u"Templates/"_s + name + u".xml"_s));

    const Xml::Node kept = parse(u"<MenuItem><MenuItems/><JobsCatalog/></MenuItem>"_s);
    cMenuItem menuItem;
    menuItem.SetMenuItemXML(kept);
    const auto jobs = menuItem.oJobs();
    const Com::ComError error = errorOf([&] { menuItem.Create(); });
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.source().endsWith(u" cSettings.GetPattern()  cMenuItem.Create() "_s))
        << qPrintable(error.source());
    EXPECT_EQ(menuItem.GetXMLNode(), kept);
    EXPECT_EQ(menuItem.oJobs(), jobs);

    cCatalog catalog;
    EXPECT_TRUE(errorOf([&] { catalog.Create(); }).source().endsWith(u" cCatalog.Create() "_s));
    EXPECT_TRUE(catalog.GetCatalogXml().isNull());
    cCatalogServer server;
    EXPECT_TRUE(errorOf([&] { server.Create(); }).source().endsWith(u" cCatalogServer.Create() "_s));
    EXPECT_TRUE(server.GetXMLNode().isNull());
}
