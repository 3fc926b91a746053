/*
 * Runs the shared end-to-end catalog scenario, but reads each object's element straight from the
 * installed template files instead of making it with Create. Both ways must therefore pass the
 * same checks.
 */
#include "tests/model/CatalogEndToEnd.h"
#include "tests/support/TempSystemFolder.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// The root of an installed template, read directly from the data folder.
Xml::Node templateRoot(const QString &name)
{
    Xml::Document document;
    EXPECT_TRUE(document.load(TestSupport::dataDir() + QStringLiteral("/Templates/") + name + QStringLiteral(".xml")));
    // The deep clone gives a copy of the root that the temporary document does not hold as its
    // own.
    return document.documentElement().cloneNode(true);
}

struct FromFiles {
    void operator()(cCatalog &catalog) const { catalog.SetCatalogXml(templateRoot(QStringLiteral("Catalog"))); }
    void operator()(cJobCatalog &job) const { job.SetJobXML(templateRoot(QStringLiteral("JobCatalog"))); }
    void operator()(cProfile &profile) const { profile.SetProfileXML(templateRoot(QStringLiteral("Profile"))); }
    void operator()(cMenuItem &menuItem) const { menuItem.SetMenuItemXML(templateRoot(QStringLiteral("MenuItem"))); }
    void operator()(cCatalogOrganization &organization) const
    {
        organization.SetOrganizationXML(templateRoot(QStringLiteral("Organization")));
    }
    void operator()(cCatalogServer &server) const
    {
        // The server template's User child is swapped for the separate User template, so the
        // record's user element comes from that file.
        Xml::Node record = templateRoot(QStringLiteral("CatalogServer"));
        record.replaceChild(templateRoot(QStringLiteral("User")), record.selectSingleNode(QStringLiteral("User")));
        server.SetServerXML(record);
    }
};

} // namespace

TEST(CatalogEndToEnd, FromTheTemplateFiles)
{
    CatalogEndToEnd::run(FromFiles());
}
