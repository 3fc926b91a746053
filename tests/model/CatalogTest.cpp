#include "model/cCatalog.h"
#include "platform/com/Registry.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString Catalog =
    u"<Mcf><Type><![CDATA[GENERAL]]></Type><FileName/><Properties><Author>a</Author>"
    "<Category/><Comments>c</Comments><Description><Languages><Language><LanguageId>ENG"
    "</LanguageId><Default>0</Default><Description>eng</Description></Language><Language>"
    "<LanguageId>ESP</LanguageId><Default>0</Default><Description>esp</Description></Language>"
    "</Languages></Description><ProcessServer/></Properties><Profiles/><JobsCatalog/>"
    "<Synchronize><Servers/></Synchronize></Mcf>"_s;

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList childNames(const Xml::Node &element)
{
    QStringList names;
    for (const Xml::Node &child : element.childNodes())
        names.append(child.nodeName());
    return names;
}

} // namespace

TEST(Catalog, WrapsTheLiveRootAndItsContainers)
{
    Xml::Document document;
    ASSERT_TRUE(document.loadXML(Catalog));
    cCatalog catalog;
    EXPECT_EQ(catalog.oProfiles(), nullptr);
    catalog.SetCatalogXml(document.documentElement());
    EXPECT_EQ(catalog.GetCatalogXml(), document.documentElement());
    catalog.SetAuthor(u"b"_s);
    EXPECT_EQ(document.documentElement().selectSingleNode(u"Properties/Author"_s).text(), u"b"_s);
    EXPECT_EQ(catalog.GetAuthor(), u"b"_s);
    EXPECT_EQ(catalog.GetType(), u"GENERAL"_s);
    EXPECT_EQ(catalog.GetComments(), u"c"_s);
    catalog.SetType(u"SENSOR"_s);
    catalog.SetCategory(u"x"_s);
    catalog.SetCategory(u"y"_s);
    catalog.SetComments(u"d"_s);
    catalog.SetFileName(u"f.mcf"_s);
    EXPECT_EQ(document.documentElement().selectSingleNode(u"Properties/Category"_s).xml(),
              u"<Category><![CDATA[y]]></Category>"_s);
    EXPECT_EQ(catalog.GetType(), u"SENSOR"_s);
    EXPECT_EQ(catalog.GetCategory(), u"y"_s);
    EXPECT_EQ(catalog.GetFileName(), u"f.mcf"_s);
    EXPECT_EQ(catalog.oProfiles()->GetProfilesAsCollection().size(), 0);
    EXPECT_EQ(catalog.oJobsCatalog()->GetJobsXML(), document.documentElement().selectSingleNode(u"JobsCatalog"_s));
    EXPECT_FALSE(catalog.oCatalogServers()->ExistServer(u"S"_s));
    EXPECT_EQ(catalog.GetProperties(), document.documentElement().selectSingleNode(u"Properties"_s));
    EXPECT_NE(Com::Registry::create<cCatalog>(u"Castowe.cCatalog"_s), nullptr);
    for (const QString &name :
         {u"cCatalogDisk"_s, u"cCatalogsDisk"_s, u"cJobCatalog"_s, u"cJobsCatalog"_s, u"cMenuItem"_s,
          u"cMenuItems"_s, u"cProfile"_s, u"cProfiles"_s, u"cCatalogOrganization"_s,
          u"cCatalogOrganizations"_s, u"cCatalogServer"_s, u"cCatalogServers"_s, u"cCatalog"_s})
        EXPECT_TRUE(Com::Registry::contains(u"Castowe."_s + name)) << qPrintable(name);
}

TEST(Catalog, LanguagesOfTheDescription)
{
    cCatalog catalog;
    catalog.SetCatalogXml(parse(Catalog));
    EXPECT_EQ(catalog.GetDefaultDescription(), u"eng"_s);
    EXPECT_EQ(catalog.GetDescriptionInLanguage(u"ESP"_s), u"esp"_s);
    EXPECT_EQ(catalog.GetDescriptionInLanguage(u"FRA"_s), u""_s);
    const QString before = catalog.GetCatalogXml().xml();
    EXPECT_EQ(errorOf([&] { catalog.SetDescriptionInLanguage(u"FRA"_s, u"x"_s); }).number(),
              Com::ErrObjectNotSet);
    catalog.SetLanguageAsDefault(u"FRA"_s);
    EXPECT_EQ(catalog.GetCatalogXml().xml(), before);

    catalog.SetLanguageAsDefault(u"ESP"_s);
    EXPECT_EQ(catalog.GetDefaultDescription(), u"esp"_s);
    catalog.SetLanguageAsDefault(u"ENG"_s);
    EXPECT_EQ(catalog.GetDefaultDescription(), u"eng"_s);
    EXPECT_EQ(catalog.GetCatalogXml().selectNodes(u"Properties/Description/Languages/Language[Default='1']"_s).length(), 2);
    catalog.SetDescriptionInLanguage(u"ESP"_s, u"nuevo"_s);
    EXPECT_EQ(catalog.GetDescriptionInLanguage(u"ESP"_s), u"nuevo"_s);

    // A new description replaces the old one, last in Properties; nothing given changes nothing.
    const Xml::Node description = parse(u"<Description><Languages/></Description>"_s);
    catalog.SetDescription(description);
    EXPECT_EQ(catalog.GetProperties().lastChild().xml(), u"<Description><Languages/></Description>"_s);
    EXPECT_NE(catalog.GetDescription(), description);
    const Com::ComError empty = errorOf([&] { catalog.GetDefaultDescription(); });
    EXPECT_EQ(empty.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(empty.source().endsWith(u" cCatalog.GetDefaultDescription() "_s));
    EXPECT_EQ(catalog.GetDescriptionInLanguage(u"ESP"_s), u""_s);
}

TEST(Catalog, ElementReplacementsGoLastAndLoseNothingWhenGivenNothing)
{
    cCatalog catalog;
    catalog.SetCatalogXml(parse(Catalog));
    const Xml::Node root = catalog.GetCatalogXml();

    const Xml::Node documentation = catalog.GetDocumentation();
    EXPECT_EQ(documentation.xml(), u"<Documentation><Languages/></Documentation>"_s);
    EXPECT_EQ(root.lastChild(), documentation);
    EXPECT_EQ(catalog.GetDocumentation(), documentation);
    EXPECT_EQ(root.selectNodes(u"Documentation"_s).length(), 1);

    const Xml::Node properties = parse(u"<Properties><Author>z</Author></Properties>"_s);
    catalog.SetProperties(properties);
    EXPECT_EQ(root.lastChild().nodeName(), u"Properties"_s);
    EXPECT_TRUE(properties.parentNode().isNull() || properties.parentNode() != root);
    EXPECT_EQ(catalog.GetAuthor(), u"z"_s);
    catalog.SetDocumentation(parse(u"<Documentation><Languages><Language/></Languages></Documentation>"_s));
    EXPECT_EQ(childNames(root), (QStringList{u"Type"_s, u"FileName"_s, u"Profiles"_s, u"JobsCatalog"_s,
                                             u"Synchronize"_s, u"Properties"_s, u"Documentation"_s}));

    const QString before = root.xml();
    const std::function<void()> givenNothing[] = {
        [&] { catalog.SetProperties({}); },
        [&] { catalog.SetDocumentation({}); },
        [&] { catalog.SetDescription({}); },
    };
    for (const auto &call : givenNothing)
        EXPECT_EQ(errorOf(call).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(root.xml(), before);
}

TEST(Catalog, MissingPartsAndTheUnwrappedCatalog)
{
    cCatalog catalog;
    EXPECT_TRUE(catalog.GetCatalogXml().isNull());
    EXPECT_EQ(errorOf([&] { catalog.GetType(); }).number(), Com::ErrObjectNotSet);

    // No root: the profiles are replaced first, the other two keep their objects.
    catalog.SetCatalogXml(parse(u"<Mcf><Type/></Mcf>"_s));
    const auto jobs = catalog.oJobsCatalog();
    const auto profiles = catalog.oProfiles();
    EXPECT_EQ(errorOf([&] { catalog.oCatalogServers()->GetServersAsCollection(); }).number(),
              Com::ErrObjectNotSet);
    const Com::ComError error = errorOf([&] { catalog.SetCatalogXml({}); });
    EXPECT_TRUE(error.source().endsWith(u" cCatalog.MakeCollections()  cCatalog.SetCatalogXml() "_s));
    EXPECT_NE(catalog.oProfiles(), profiles);
    EXPECT_EQ(catalog.oJobsCatalog(), jobs);

    catalog.SetCatalogXml(parse(u"<Mcf><Type/><Properties/></Mcf>"_s));
    const Com::ComError comments = errorOf([&] { catalog.SetComments(u"x"_s); });
    EXPECT_TRUE(comments.source().endsWith(u" cCatalog.SetComments() "_s));
    EXPECT_EQ(catalog.GetCatalogXml().xml(), u"<Mcf><Type/><Properties/></Mcf>"_s);
    EXPECT_TRUE(catalog.GetDescription().isNull());
    catalog.SetCatalogXml(parse(u"<Mcf><Type/></Mcf>"_s));
    EXPECT_EQ(errorOf([&] { catalog.SetDescription(parse(u"<Description/>"_s)); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(catalog.GetCatalogXml().xml(), u"<Mcf><Type/></Mcf>"_s);
    const Com::ComError fileName = errorOf([&] { catalog.GetFileName(); });
    EXPECT_EQ(fileName.number(), Com::ErrObjectNotSet);
    EXPECT_FALSE(fileName.source().contains(u"cCatalog"_s));
}

TEST(Catalog, SaveWritesTheRootAloneAndNeverAnEmptyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"c.mcf"_s);
    cCatalog catalog;
    catalog.SetCatalogXml(parse(Catalog));
    catalog.Save(path);
    EXPECT_TRUE(readFile(path).startsWith(u"<Mcf><Type>"_s));
    catalog.SetAuthor(u"second"_s);
    catalog.Save(path);
    Xml::Document reloaded;
    ASSERT_TRUE(reloaded.load(path));
    EXPECT_EQ(reloaded.documentElement().xml(), catalog.GetCatalogXml().xml());

    // A value that cannot be written as XML leaves the file as it was.
    const QString saved = readFile(path);
    for (const QString &value : {u"bad \u0001 value"_s, u"bad \uFFFF value"_s}) {
        catalog.SetComments(value);
        const Com::ComError error = errorOf([&] { catalog.Save(path); });
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.source().endsWith(u" cCatalog.Save() "_s)) << qPrintable(error.source());
        EXPECT_EQ(readFile(path), saved);
    }

    const Com::ComError folder = errorOf([&] { catalog.Save(dir.filePath(u"none/c.mcf"_s)); });
    EXPECT_TRUE(folder.source().endsWith(u" cCatalog.Save() "_s));
}
