/*
 * Tests Create on the catalog model's record types. ByCreate lets the shared end-to-end scenario
 * make each object from its template. A second test checks that each Create yields a fresh,
 * detached element named after the template, which the wrapper then holds. A third test removes
 * template files from a temporary system folder to see that Create fails with a call trail in the
 * error source and leaves any previously wrapped element in place.
 */
#include "model/cCatalog.h"
#include "model/cCatalogDisk.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/CatalogEndToEnd.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>

using namespace Castowe;
using namespace ModelTest;

namespace {

// Given to CatalogEndToEnd::run as Make; it accepts any record type with a Create method. The
// returned element is dropped because the wrapper already holds it.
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
    // The test gets its own home folder; the Templates read by Create live under it, as the third
    // test's file removals show.
    TestSupport::TempSystemFolder home;
    CatalogEndToEnd::run(ByCreate());
}

TEST(CatalogCreate, RecordsAreDetachedTemplateCopies)
{
    TestSupport::TempSystemFolder home;
    // For each wrapper: Create returns a root with the expected name, the wrapper holds that same
    // node, and the node has no parent.
    const auto check = [](auto &wrapper, const QString &root) {
        const Xml::Node element = wrapper.Create();
        EXPECT_EQ(element.nodeName(), root);
        EXPECT_EQ(wrapper.GetXMLNode(), element);
        EXPECT_TRUE(element.parentNode().isNull());
        // A second Create wraps a new copy, so the earlier element is no longer the one returned.
        EXPECT_NE(wrapper.Create(), element);
    };
    cCatalogDisk entry;
    check(entry, QStringLiteral("Catalog"));
    EXPECT_EQ(entry.GetType(), QStringLiteral("CATALOG"));
    cCatalogOrganization organization;
    check(organization, QStringLiteral("Organization"));
    EXPECT_TRUE(organization.GetProfilesAsCollection().isEmpty());
    cJobCatalog job;
    check(job, QStringLiteral("JobCatalog"));
    EXPECT_EQ(job.GetJobCatalogId(), 0);
    EXPECT_EQ(job.GetDefaultDescription(), QStringLiteral(""));
    cMenuItem menuItem;
    check(menuItem, QStringLiteral("MenuItem"));
    EXPECT_EQ(menuItem.GetType(), QStringLiteral("MenuItem"));
    EXPECT_FALSE(menuItem.HasChildMenus());
    EXPECT_TRUE(menuItem.oJobs()->GetJobsAsCollection().isEmpty());
    cProfile profile;
    check(profile, QStringLiteral("Profile"));
    EXPECT_EQ(profile.GetProfileId(), QStringLiteral(""));

    cCatalogServer server;
    check(server, QStringLiteral("Server"));
    // The server's user wraps the User child of the live record, so a write through it shows in
    // the record's XML.
    EXPECT_EQ(server.GetUser()->GetUserXML(), server.GetXMLNode().selectSingleNode(QStringLiteral("User")));
    server.GetUser()->SetLastName(QStringLiteral("Doe"));
    EXPECT_EQ(server.GetXMLNode().selectSingleNode(QStringLiteral("User/LastName")).text(), QStringLiteral("Doe"));
    EXPECT_EQ(server.GetCatalogId(), 0);

    // cCatalog is checked apart from check because its element comes back through GetCatalogXml. A
    // new catalog starts with an empty type and description, empty collections, and 1 as the first
    // job catalog id.
    cCatalog catalog;
    catalog.Create();
    EXPECT_EQ(catalog.GetType(), QStringLiteral(""));
    EXPECT_EQ(catalog.GetDefaultDescription(), QStringLiteral(""));
    EXPECT_TRUE(catalog.GetCatalogXml().parentNode().isNull());
    EXPECT_TRUE(catalog.oProfiles()->GetProfilesAsCollection().isEmpty());
    EXPECT_EQ(catalog.oJobsCatalog()->GetNewJobCatalogId(), 1);
    EXPECT_TRUE(catalog.oCatalogServers()->GetServersAsCollection().isEmpty());
}

TEST(CatalogCreate, TemplateErrorsCarryTheTrailAndKeepTheWrappedElement)
{
    TestSupport::TempSystemFolder home;
    // Removing these three templates makes their Create calls fail; the other record types are not
    // tried here.
    for (const QString &name : {QStringLiteral("MenuItem"), QStringLiteral("Catalog"), QStringLiteral("CatalogServer")})
        QFile::remove(home.filePath(QStringLiteral("Templates/") + name + QStringLiteral(".xml")));

    const Xml::Node kept = parse(QStringLiteral("<MenuItem><MenuItems/><JobsCatalog/></MenuItem>"));
    cMenuItem menuItem;
    // The menu item wraps an element first, so the test can show that a failed Create keeps both
    // that element and the jobs object.
    menuItem.SetMenuItemXML(kept);
    const auto jobs = menuItem.oJobs();
    const Com::ComError error = errorOf([&] { menuItem.Create(); });
    EXPECT_NE(error.number(), 0);
    // The source ends with the trail of calls, innermost first, each framed by spaces: the
    // template lookup, then Create.
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetPattern()  cMenuItem.Create() ")))
        << qPrintable(error.source());
    EXPECT_EQ(menuItem.GetXMLNode(), kept);
    EXPECT_EQ(menuItem.oJobs(), jobs);

    cCatalog catalog;
    EXPECT_TRUE(errorOf([&] { catalog.Create(); }).source().endsWith(QStringLiteral(" cCatalog.Create() ")));
    // With no earlier element, a failed Create leaves the catalog holding nothing.
    EXPECT_TRUE(catalog.GetCatalogXml().isNull());
    cCatalogServer server;
    EXPECT_TRUE(errorOf([&] { server.Create(); }).source().endsWith(QStringLiteral(" cCatalogServer.Create() ")));
    EXPECT_TRUE(server.GetXMLNode().isNull());
}
