/*
 * Tests the catalog wrapper against a literal catalog document. The tests cover field access
 * through the live root, the language entries of the description, replacement of whole child
 * elements, behaviour with missing parts or no root, and saving to a file. Most checks compare the
 * wrapper's answers with the XML text, so each write shows where it lands. Errors are caught
 * through errorOf and checked by number and by the call trail at the end of their source. One test
 * also registers the model classes and looks them up in the registry by name.
 */
#include "model/Registration.h"
#include "model/cCatalog.h"
#include "platform/com/Registry.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <tuple>

using namespace Castowe;
using namespace ModelTest;

namespace {

// Two languages, neither marked default, with ENG first; Category and FileName are empty, and
// Profiles, JobsCatalog and Servers have no entries.
const QString Catalog =
    QStringLiteral("<Mcf><Type><![CDATA[GENERAL]]></Type><FileName/><Properties><Author>a</Author>"
    "<Category/><Comments>c</Comments><Description><Languages><Language><LanguageId>ENG"
    "</LanguageId><Default>0</Default><Description>eng</Description></Language><Language>"
    "<LanguageId>ESP</LanguageId><Default>0</Default><Description>esp</Description></Language>"
    "</Languages></Description><ProcessServer/></Properties><Profiles/><JobsCatalog/>"
    "<Synchronize><Servers/></Synchronize></Mcf>");

// A missing or unreadable file reads as an empty string, which then fails any comparison with
// saved text.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Lists the names of the direct children in order, to show where replaced elements end up.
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
    // The containers do not exist until a root is set.
    EXPECT_EQ(catalog.oProfiles(), nullptr);
    catalog.SetCatalogXml(document.documentElement());
    EXPECT_EQ(catalog.GetCatalogXml(), document.documentElement());
    catalog.SetAuthor(QStringLiteral("b"));
    // The wrapper writes into the document's own root, not into a copy.
    EXPECT_EQ(document.documentElement().selectSingleNode(QStringLiteral("Properties/Author")).text(), QStringLiteral("b"));
    EXPECT_EQ(catalog.GetAuthor(), QStringLiteral("b"));
    EXPECT_EQ(catalog.GetType(), QStringLiteral("GENERAL"));
    EXPECT_EQ(catalog.GetComments(), QStringLiteral("c"));
    catalog.SetType(QStringLiteral("SENSOR"));
    catalog.SetCategory(QStringLiteral("x"));
    // Setting a field twice keeps one element holding the last value as CDATA, as the expected
    // text shows.
    catalog.SetCategory(QStringLiteral("y"));
    catalog.SetComments(QStringLiteral("d"));
    catalog.SetFileName(QStringLiteral("f.mcf"));
    EXPECT_EQ(document.documentElement().selectSingleNode(QStringLiteral("Properties/Category")).xml(),
              QStringLiteral("<Category><![CDATA[y]]></Category>"));
    EXPECT_EQ(catalog.GetType(), QStringLiteral("SENSOR"));
    EXPECT_EQ(catalog.GetCategory(), QStringLiteral("y"));
    EXPECT_EQ(catalog.GetFileName(), QStringLiteral("f.mcf"));
    EXPECT_EQ(catalog.oProfiles()->GetProfilesAsCollection().size(), 0);
    EXPECT_EQ(catalog.oJobsCatalog()->GetJobsXML(), document.documentElement().selectSingleNode(QStringLiteral("JobsCatalog")));
    EXPECT_FALSE(catalog.oCatalogServers()->ExistServer(QStringLiteral("S")));
    EXPECT_EQ(catalog.GetProperties(), document.documentElement().selectSingleNode(QStringLiteral("Properties")));
    // registerAll must run before the Registry lookups. Each model class is then known under its
    // name prefixed by Castowe, and create returns an object.
    Castowe::registerAll();
    EXPECT_NE(Com::Registry::create<cCatalog>(QStringLiteral("Castowe.cCatalog")), nullptr);
    for (const QString &name :
         {QStringLiteral("cCatalogDisk"), QStringLiteral("cCatalogsDisk"), QStringLiteral("cJobCatalog"), QStringLiteral("cJobsCatalog"), QStringLiteral("cMenuItem"),
          QStringLiteral("cMenuItems"), QStringLiteral("cProfile"), QStringLiteral("cProfiles"), QStringLiteral("cCatalogOrganization"),
          QStringLiteral("cCatalogOrganizations"), QStringLiteral("cCatalogServer"), QStringLiteral("cCatalogServers"), QStringLiteral("cCatalog")})
        EXPECT_TRUE(Com::Registry::contains(QStringLiteral("Castowe.") + name)) << qPrintable(name);
}

TEST(Catalog, LanguagesOfTheDescription)
{
    cCatalog catalog;
    catalog.SetCatalogXml(parse(Catalog));
    // With no language marked default, the default description comes from the first language, ENG.
    EXPECT_EQ(catalog.GetDefaultDescription(), QStringLiteral("eng"));
    EXPECT_EQ(catalog.GetDescriptionInLanguage(QStringLiteral("ESP")), QStringLiteral("esp"));
    EXPECT_EQ(catalog.GetDescriptionInLanguage(QStringLiteral("FRA")), QStringLiteral(""));
    const QString before = catalog.GetCatalogXml().xml();
    // Setting a description for an absent language fails with ErrObjectNotSet instead of adding
    // one. Making an absent language default is silently ignored, and neither call changes the
    // XML.
    EXPECT_EQ(errorOf([&] { catalog.SetDescriptionInLanguage(QStringLiteral("FRA"), QStringLiteral("x")); }).number(),
              Com::ErrObjectNotSet);
    catalog.SetLanguageAsDefault(QStringLiteral("FRA"));
    EXPECT_EQ(catalog.GetCatalogXml().xml(), before);

    // SetLanguageAsDefault marks the given language without clearing the other one. After both
    // calls, two entries carry Default 1, and the getter answers eng, the first of them.
    catalog.SetLanguageAsDefault(QStringLiteral("ESP"));
    EXPECT_EQ(catalog.GetDefaultDescription(), QStringLiteral("esp"));
    catalog.SetLanguageAsDefault(QStringLiteral("ENG"));
    EXPECT_EQ(catalog.GetDefaultDescription(), QStringLiteral("eng"));
    EXPECT_EQ(catalog.GetCatalogXml().selectNodes(QStringLiteral("Properties/Description/Languages/Language[Default='1']")).length(), 2);
    catalog.SetDescriptionInLanguage(QStringLiteral("ESP"), QStringLiteral("nuevo"));
    EXPECT_EQ(catalog.GetDescriptionInLanguage(QStringLiteral("ESP")), QStringLiteral("nuevo"));

    // A new description replaces the old one, last in Properties; nothing given changes nothing.
    const Xml::Node description = parse(QStringLiteral("<Description><Languages/></Description>"));
    // The given element is copied in rather than inserted, so GetDescription is not the node
    // passed.
    catalog.SetDescription(description);
    EXPECT_EQ(catalog.GetProperties().lastChild().xml(), QStringLiteral("<Description><Languages/></Description>"));
    EXPECT_NE(catalog.GetDescription(), description);
    // With an empty Languages list there is no default, so the getter fails; asking for a single
    // language just answers empty.
    const Com::ComError empty = errorOf([&] { catalog.GetDefaultDescription(); });
    EXPECT_EQ(empty.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(empty.source().endsWith(QStringLiteral(" cCatalog.GetDefaultDescription() ")));
    EXPECT_EQ(catalog.GetDescriptionInLanguage(QStringLiteral("ESP")), QStringLiteral(""));
}

TEST(Catalog, ElementReplacementsGoLastAndLoseNothingWhenGivenNothing)
{
    cCatalog catalog;
    catalog.SetCatalogXml(parse(Catalog));
    const Xml::Node root = catalog.GetCatalogXml();

    // When no Documentation element exists, GetDocumentation appends an empty one at the end.
    // Later calls return that same element instead of adding another.
    const Xml::Node documentation = catalog.GetDocumentation();
    EXPECT_EQ(documentation.xml(), QStringLiteral("<Documentation><Languages/></Documentation>"));
    EXPECT_EQ(root.lastChild(), documentation);
    EXPECT_EQ(catalog.GetDocumentation(), documentation);
    EXPECT_EQ(root.selectNodes(QStringLiteral("Documentation")).length(), 1);

    const Xml::Node properties = parse(QStringLiteral("<Properties><Author>z</Author></Properties>"));
    // The old Properties element is removed and a copy of the given one appended, so the given
    // node itself is not placed under root.
    catalog.SetProperties(properties);
    EXPECT_EQ(root.lastChild().nodeName(), QStringLiteral("Properties"));
    EXPECT_TRUE(properties.parentNode().isNull() || properties.parentNode() != root);
    EXPECT_EQ(catalog.GetAuthor(), QStringLiteral("z"));
    catalog.SetDocumentation(parse(QStringLiteral("<Documentation><Languages><Language/></Languages></Documentation>")));
    // The untouched children keep their order, and the two replaced ones follow in the order they
    // were set.
    EXPECT_EQ(childNames(root), (QStringList{QStringLiteral("Type"), QStringLiteral("FileName"), QStringLiteral("Profiles"), QStringLiteral("JobsCatalog"),
                                             QStringLiteral("Synchronize"), QStringLiteral("Properties"), QStringLiteral("Documentation")}));

    const QString before = root.xml();
    // Each setter given a null node fails before removing the old element, so the text stays the
    // same.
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
    // An unwrapped catalog has a null root, and its getters fail with ErrObjectNotSet.
    EXPECT_TRUE(catalog.GetCatalogXml().isNull());
    EXPECT_EQ(errorOf([&] { catalog.GetType(); }).number(), Com::ErrObjectNotSet);

    // No root: the profiles are replaced first, the other two keep their objects.
    catalog.SetCatalogXml(parse(QStringLiteral("<Mcf><Type/></Mcf>")));
    const auto jobs = catalog.oJobsCatalog();
    const auto profiles = catalog.oProfiles();
    // Without a Synchronize element the servers object wraps nothing, so reading its collection
    // fails.
    EXPECT_EQ(errorOf([&] { catalog.oCatalogServers()->GetServersAsCollection(); }).number(),
              Com::ErrObjectNotSet);
    const Com::ComError error = errorOf([&] { catalog.SetCatalogXml({}); });
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cCatalog.MakeCollections()  cCatalog.SetCatalogXml() ")));
    EXPECT_NE(catalog.oProfiles(), profiles);
    EXPECT_EQ(catalog.oJobsCatalog(), jobs);

    // Properties exists but has no Comments, so SetComments fails and adds nothing; with no
    // Description either, GetDescription is null.
    catalog.SetCatalogXml(parse(QStringLiteral("<Mcf><Type/><Properties/></Mcf>")));
    const Com::ComError comments = errorOf([&] { catalog.SetComments(QStringLiteral("x")); });
    EXPECT_TRUE(comments.source().endsWith(QStringLiteral(" cCatalog.SetComments() ")));
    EXPECT_EQ(catalog.GetCatalogXml().xml(), QStringLiteral("<Mcf><Type/><Properties/></Mcf>"));
    EXPECT_TRUE(catalog.GetDescription().isNull());
    catalog.SetCatalogXml(parse(QStringLiteral("<Mcf><Type/></Mcf>")));
    // SetDescription fails without a Properties element instead of making one.
    EXPECT_EQ(errorOf([&] { catalog.SetDescription(parse(QStringLiteral("<Description/>"))); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(catalog.GetCatalogXml().xml(), QStringLiteral("<Mcf><Type/></Mcf>"));
    const Com::ComError fileName = errorOf([&] { catalog.GetFileName(); });
    EXPECT_EQ(fileName.number(), Com::ErrObjectNotSet);
    // The FileName error is raised without a cCatalog frame in its trail.
    EXPECT_FALSE(fileName.source().contains(QStringLiteral("cCatalog")));
}

TEST(Catalog, SaveWritesTheRootAloneAndNeverAnEmptyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.mcf"));
    cCatalog catalog;
    catalog.SetCatalogXml(parse(Catalog));
    // Save writes only the root element, so the file begins with the Mcf tag and has no XML
    // declaration before it.
    EXPECT_TRUE(catalog.Save(path, Fs::Expected::confirmed()));
    EXPECT_TRUE(readFile(path).startsWith(QStringLiteral("<Mcf><Type>")));
    catalog.SetAuthor(QStringLiteral("second"));
    // Saving again to the same path replaces the file; reloading gives the current root text.
    EXPECT_TRUE(catalog.Save(path, Fs::Expected::confirmed()));
    Xml::Document reloaded;
    ASSERT_TRUE(reloaded.load(path));
    EXPECT_EQ(reloaded.documentElement().xml(), catalog.GetCatalogXml().xml());

    // A value that cannot be written as XML leaves the file as it was.
    const QString saved = readFile(path);
    // U+0001 and U+FFFF are not allowed characters in XML. Save fails with a trail ending at
    // cCatalog.Save, and the earlier file is left unchanged.
    for (const QString &value : {QStringLiteral("bad \u0001 value"), QStringLiteral("bad \uFFFF value")}) {
        catalog.SetComments(value);
        // Save's boolean is dropped because only the thrown error is checked.
        const Com::ComError error = errorOf([&] { std::ignore = catalog.Save(path, Fs::Expected::confirmed()); });
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cCatalog.Save() "))) << qPrintable(error.source());
        EXPECT_EQ(readFile(path), saved);
    }

    // A target folder that does not exist also makes Save fail inside cCatalog.Save.
    const Com::ComError folder = errorOf([&] { std::ignore = catalog.Save(dir.filePath(QStringLiteral("none/c.mcf")), Fs::Expected::confirmed()); });
    EXPECT_TRUE(folder.source().endsWith(QStringLiteral(" cCatalog.Save() ")));
}
