#include "model/cCatalogsDisk.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

QString entry(const QString &type, const QString &interfaceType, const QString &icon = u" /i.png "_s)
{
    return u"<Catalog><Type>%1</Type><InterfaceType>%2</InterfaceType><Description> d </Description>"
           "<Icon>%3</Icon></Catalog>"_s.arg(type, interfaceType, icon);
}

} // namespace

TEST(CatalogsDisk, PairLookupsAndListing)
{
    const Xml::Node list = parse(u"<Catalogs>"_s + entry(u"CATALOG"_s, u"GENERAL"_s)
                                 + u"<Other><Type>CATALOG</Type><InterfaceType>X</InterfaceType></Other>"_s
                                 + entry(u"CATALOG"_s, u"SENSOR"_s, u"first"_s)
                                 + entry(u"CATALOG"_s, u"SENSOR"_s, u"second"_s) + u"</Catalogs>"_s);
    cCatalogsDisk catalogs;
    catalogs.SetCatalogsXML(list);
    const struct {
        QString type;
        QString interfaceType;
        QString icon; // of the entry found, "" for none
    } cases[] = {
        {u"CATALOG"_s, u"GENERAL"_s, u"/i.png"_s}, {u"CATALOG"_s, u"SENSOR"_s, u"first"_s},
        {u"catalog"_s, u"GENERAL"_s, u""_s},       {u"CATALOG"_s, u"X"_s, u""_s},
        {u"CATALOG"_s, u"GENERAL "_s, u""_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(catalogs.ExistCatalog(c.type, c.interfaceType), !c.icon.isEmpty());
        const auto found = catalogs.GetCatalog(c.type, c.interfaceType);
        EXPECT_EQ(found ? found->GetIco() : QString(u""_s), c.icon);
    }
    EXPECT_EQ(catalogs.GetCatalog(u"CATALOG"_s, u"SENSOR"_s)->GetXMLNode(), list.childNodes().item(2));

    const auto entries = catalogs.GetCatalogsAsCollection();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->GetDescription(), u" d "_s);
    EXPECT_EQ(entries[0]->GetIco(), u"/i.png"_s);
    EXPECT_EQ(entries[2]->GetInterfaceType(), u"SENSOR"_s);
    EXPECT_EQ(entries[2]->GetType(), u"CATALOG"_s);

    cCatalogsDisk empty;
    empty.SetCatalogsXML(parse(u"<Catalogs/>"_s));
    EXPECT_TRUE(empty.GetCatalogsAsCollection().isEmpty());
    EXPECT_FALSE(empty.ExistCatalog(u"CATALOG"_s, u"GENERAL"_s));
    EXPECT_EQ(empty.GetCatalog(u"CATALOG"_s, u"GENERAL"_s), nullptr);
}

TEST(CatalogsDisk, MissingFieldsAndUnwrappedObjects)
{
    cCatalogDisk entryWithoutIcon;
    entryWithoutIcon.SetCatXML(parse(u"<Catalog><Type>CATALOG</Type></Catalog>"_s));
    const Com::ComError error = errorOf([&] { entryWithoutIcon.GetIco(); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cCatalogDisk.GetIco() "_s));

    cCatalogDisk unwrapped;
    EXPECT_TRUE(unwrapped.GetXMLNode().isNull());
    EXPECT_EQ(errorOf([&] { unwrapped.GetType(); }).number(), Com::ErrObjectNotSet);
    cCatalogsDisk catalogs;
    const Com::ComError listing = errorOf([&] { catalogs.GetCatalogsAsCollection(); });
    EXPECT_TRUE(listing.source().endsWith(u" cCatalogsDisk.GetCatalogsAsCollection() "_s));
    EXPECT_EQ(errorOf([&] { catalogs.ExistCatalog(u"a"_s, u"b"_s); }).number(), Com::ErrObjectNotSet);
}
