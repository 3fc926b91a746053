/*
 * Checks the catalog list reader. cCatalogsDisk is given a parsed list element. It is then looked
 * up by an exact type and interface pair and listed in document order, and each cCatalogDisk entry
 * reads its fields from its wrapped element. Lookups and listing are checked on a filled list and
 * on an empty one. Missing fields, or no wrapped element at all, are expected to raise errors
 * whose source ends with the failing method's label.
 */
#include "model/cCatalogsDisk.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// Builds one Catalog element. The default icon has spaces around it, so the lookups can show that
// GetIco trims it, while the description " d " keeps its spaces.
QString entry(const QString &type, const QString &interfaceType, const QString &icon = QStringLiteral(" /i.png "))
{
    return QStringLiteral("<Catalog><Type>%1</Type><InterfaceType>%2</InterfaceType><Description> d </Description>"
           "<Icon>%3</Icon></Catalog>").arg(type, interfaceType, icon);
}

} // namespace

TEST(CatalogsDisk, PairLookupsAndListing)
{
    // The children in order are: item 0 is GENERAL, item 1 is an Other element with a matching
    // Type that must be skipped, and items 2 and 3 are two SENSOR entries, so a duplicated pair
    // resolves to the first.
    const Xml::Node list = parse(QStringLiteral("<Catalogs>") + entry(QStringLiteral("CATALOG"), QStringLiteral("GENERAL"))
                                 + QStringLiteral("<Other><Type>CATALOG</Type><InterfaceType>X</InterfaceType></Other>")
                                 + entry(QStringLiteral("CATALOG"), QStringLiteral("SENSOR"), QStringLiteral("first"))
                                 + entry(QStringLiteral("CATALOG"), QStringLiteral("SENSOR"), QStringLiteral("second")) + QStringLiteral("</Catalogs>"));
    cCatalogsDisk catalogs;
    catalogs.SetCatalogsXML(list);
    // Three of these cases find nothing: a lower-case type, the interface X (which only the Other
    // element has), and a trailing space. This shows the pair must match exactly and only Catalog
    // elements count.
    const struct {
        QString type;
        QString interfaceType;
        QString icon; // of the entry found, "" for none
    } cases[] = {
        {QStringLiteral("CATALOG"), QStringLiteral("GENERAL"), QStringLiteral("/i.png")}, {QStringLiteral("CATALOG"), QStringLiteral("SENSOR"), QStringLiteral("first")},
        {QStringLiteral("catalog"), QStringLiteral("GENERAL"), QStringLiteral("")},       {QStringLiteral("CATALOG"), QStringLiteral("X"), QStringLiteral("")},
        {QStringLiteral("CATALOG"), QStringLiteral("GENERAL "), QStringLiteral("")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(catalogs.ExistCatalog(c.type, c.interfaceType), !c.icon.isEmpty());
        const auto found = catalogs.GetCatalog(c.type, c.interfaceType);
        EXPECT_EQ(found ? found->GetIco() : QString(QStringLiteral("")), c.icon);
    }
    // The entry found wraps the live child of the list, not a copy; item 2 is the first SENSOR
    // entry.
    EXPECT_EQ(catalogs.GetCatalog(QStringLiteral("CATALOG"), QStringLiteral("SENSOR"))->GetXMLNode(), list.childNodes().item(2));

    const auto entries = catalogs.GetCatalogsAsCollection();
    // Three Catalog entries; the Other element is not listed.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->GetDescription(), QStringLiteral(" d "));
    EXPECT_EQ(entries[0]->GetIco(), QStringLiteral("/i.png"));
    EXPECT_EQ(entries[2]->GetInterfaceType(), QStringLiteral("SENSOR"));
    EXPECT_EQ(entries[2]->GetType(), QStringLiteral("CATALOG"));

    cCatalogsDisk empty;
    empty.SetCatalogsXML(parse(QStringLiteral("<Catalogs/>")));
    EXPECT_TRUE(empty.GetCatalogsAsCollection().isEmpty());
    EXPECT_FALSE(empty.ExistCatalog(QStringLiteral("CATALOG"), QStringLiteral("GENERAL")));
    EXPECT_EQ(empty.GetCatalog(QStringLiteral("CATALOG"), QStringLiteral("GENERAL")), nullptr);
}

TEST(CatalogsDisk, MissingFieldsAndUnwrappedObjects)
{
    cCatalogDisk entryWithoutIcon;
    entryWithoutIcon.SetCatXML(parse(QStringLiteral("<Catalog><Type>CATALOG</Type></Catalog>")));
    // A Catalog without an Icon child raises ErrObjectNotSet from GetIco, with that method's label
    // at the end of the source.
    const Com::ComError error = errorOf([&] { entryWithoutIcon.GetIco(); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cCatalogDisk.GetIco() ")));

    cCatalogDisk unwrapped;
    EXPECT_TRUE(unwrapped.GetXMLNode().isNull());
    EXPECT_EQ(errorOf([&] { unwrapped.GetType(); }).number(), Com::ErrObjectNotSet);
    // A list never given an element raises on listing and on lookup alike.
    cCatalogsDisk catalogs;
    const Com::ComError listing = errorOf([&] { catalogs.GetCatalogsAsCollection(); });
    EXPECT_TRUE(listing.source().endsWith(QStringLiteral(" cCatalogsDisk.GetCatalogsAsCollection() ")));
    EXPECT_EQ(errorOf([&] { catalogs.ExistCatalog(QStringLiteral("a"), QStringLiteral("b")); }).number(), Com::ErrObjectNotSet);
}
