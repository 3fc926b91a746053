#include "tests/model/CatalogEndToEnd.h"
#include "tests/support/TempSystemFolder.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// The root of an installed template, read directly from the data folder.
Xml::Node templateRoot(const QString &name)
{
    Xml::Document document;
    EXPECT_TRUE(document.load(TestSupport::dataDir() + u"/Templates/"_s + name + u".xml"_s));
    return document.documentElement().cloneNode(true);
}

struct FromFiles {
    void operator()(cCatalog &catalog) const { catalog.SetCatalogXml(templateRoot(u"Catalog"_s)); }
    void operator()(cJobCatalog &job) const { job.SetJobXML(templateRoot(u"JobCatalog"_s)); }
    void operator()(cProfile &profile) const { profile.SetProfileXML(templateRoot(u"Profile"_s)); }
    void operator()(cMenuItem &menuItem) const { menuItem.SetMenuItemXML(templateRoot(u"MenuItem"_s)); }
    void operator()(cCatalogOrganization &organization) const
    {
        organization.SetOrganizationXML(templateRoot(u"Organization"_s));
    }
    void operator()(cCatalogServer &server) const
    {
        Xml::Node record = templateRoot(u"CatalogServer"_s);
        record.replaceChild(templateRoot(u"User"_s), record.selectSingleNode(u"User"_s));
        server.SetServerXML(record);
    }
};

} // namespace

TEST(CatalogEndToEnd, FromTheTemplateFiles)
{
    CatalogEndToEnd::run(FromFiles());
}
