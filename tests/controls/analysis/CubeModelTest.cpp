/*
 * Checks the cube and field model against a stored Analyze definition. Each case may first apply
 * one text replacement to the fixture, then loads it into a cCube and runs a lambda over getters,
 * setters or the field list. The lambda's result is compared as a string with the expected text. A
 * thrown Com::ComError becomes its number and source, so error cases are expected strings too. A
 * separate test builds a cube and a field from the job type folder's templates and checks the
 * error raised when the folder lacks them.
 */
#include "controls/analysis/cCube.h"

#include "tests/support/ComErrorTesting.h"
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using Pindrel::cCube;
using Pindrel::cField;

namespace {

// Unlike the host's fieldText, this leaves both captions self-closed and sets FooterType and
// AgregationType to -1.
QString field(const QString &name, int type, int order)
{
    return QStringLiteral("<Field><Name><![CDATA[%1]]></Name><Caption/><FooterCaption/><Type>%2</Type>"
                          "<FooterType>-1</FooterType><AgregationType>-1</AgregationType><Order>%3</Order></Field>")
        .arg(name)
        .arg(type)
        .arg(order);
}

// A stored definition without Version: three column fields (orders 0, 2, 2; the second named
// with both quotes) and two fields of no area listed against their orders.
QString fixture()
{
    // Cursor holds x, which is no number, so GetStyle(2) fails. The Colors have no GridBackColor,
    // so section 1 has a fore colour but no back colour. ForeColor is negative, to test sign
    // handling.
    return QStringLiteral("<Analyze><CnnString/><Query/><ScreenProperties><Styles><Column>1</Column><Line>2</Line>"
                          "<Cursor>x</Cursor><Grid>3</Grid></Styles><Colors><ForeColor>-16777216</ForeColor>"
                          "<GridForeColor>1</GridForeColor><FieldForeColor>2</FieldForeColor>"
                          "<HeaderForeColor>3</HeaderForeColor><TotalForeColor>4</TotalForeColor>"
                          "<BackColor>10</BackColor><FieldBackColor>12</FieldBackColor>"
                          "<HeaderBackColor>13</HeaderBackColor><TotalBackColor>14</TotalBackColor></Colors>"
                          "</ScreenProperties><Fields>")
           + field(QStringLiteral("AMOUNT"), 1, 0) + field(QStringLiteral("it's \"q\""), 1, 2)
           + field(QStringLiteral("third"), 1, 2) + field(QStringLiteral("free2"), 0, 5)
           + field(QStringLiteral("free1"), 0, 1) + field(QStringLiteral("far"), 2, 7)
           + QStringLiteral("</Fields><Properties><Old/></Properties><Status>1</Status></Analyze>");
}

// Joins field names with a bar in the list's order, so the order of a collection shows in the
// expected text.
QString names(const QList<std::shared_ptr<cField>> &fields)
{
    QStringList list;
    for (const std::shared_ptr<cField> &each : fields)
        list.append(each->GetName());
    return list.join(QLatin1Char('|'));
}

// One table row: its name also names the generated test, so names must be unique and valid as
// identifiers.
struct Case {
    const char *name;
    // Changes to the fixture's text before it loads (from, to).
    std::pair<const char *, const char *> edit;
    // Gets the loaded cube and returns the text that is compared.
    std::function<QString(cCube &)> run;
    const char *expected;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class CubeRules : public ::testing::TestWithParam<Case> {};

TEST_P(CubeRules, Hold)
{
    const Case &c = GetParam();
    QString text = fixture();
    // A null first member means no edit. QString::replace changes every occurrence, so each
    // from-text is chosen to occur once in the fixture.
    if (c.edit.first)
        text.replace(QString::fromUtf8(c.edit.first), QString::fromUtf8(c.edit.second));
    Xml::Document document;
    ASSERT_TRUE(document.loadXML(text));
    cCube cube;
    cube.SetCubeXML(document.documentElement());
    QString result;
    try {
        result = c.run(cube);
    } catch (const Com::ComError &error) {
        // Error cases expect this number:source form, for example error 91 with the source text
        // the member gave.
        result = QStringLiteral("error %1:%2").arg(error.number()).arg(error.source());
    }
    EXPECT_EQ(result.toStdString(), std::string(c.expected));
}

// Compares the whole serialized cube before and after the change, so any added, removed or altered
// node reads as changed.
const auto unchanged = [](cCube &cube, const std::function<void()> &change) {
    const QString before = cube.GetCubeXML().xml();
    change();
    return QString::fromLatin1(cube.GetCubeXML().xml() == before ? "unchanged" : "changed");
};

INSTANTIATE_TEST_SUITE_P(
    Analyze, CubeRules,
    ::testing::Values(
        Case{"VersionAddedLastAsCData", {}, [](cCube &c) { return c.GetCubeXML().lastChild().xml(); },
             "<Version><![CDATA[4.5.00.000]]></Version>"},
        Case{"StoredVersionKept", {"<Status>", "<Version>3</Version><Status>"},
             [](cCube &c) { return c.GetVersion() + c.GetCubeXML().lastChild().nodeName(); }, "3Status"},
        Case{"EmptyVersionKept", {"<Status>", "<Version/><Status>"},
             [](cCube &c) { return c.GetCubeXML().selectSingleNode(QStringLiteral("Version")).xml(); }, "<Version/>"},
        Case{"SectionsWithoutElement", {},
             [](cCube &c) {
                 // Section 1 has no back colour, style 4 has no element and section -1 is outside
                 // the map. Each reads 0, and setting any of them leaves the text as it was.
                 return QString::number(c.GetBackColor(1)) + QString::number(c.GetStyle(4))
                        + QString::number(c.GetForeColor(-1)) + unchanged(c, [&] {
                              c.SetBackColor(1, 7);
                              c.SetForeColor(5, 7);
                              c.SetStyle(-1, 7);
                              c.SetStyle(4, 7);
                          });
             },
             "000unchanged"},
        Case{"SectionMaps", {},
             [](cCube &c) {
                 QStringList values;
                 // Reads fore and back colour for sections 0 to 4 in pairs. Section 1's missing
                 // back colour shows up as 0 between 1 and 2 in the expected list.
                 for (qint32 s : {0, 1, 2, 3, 4})
                     values << QString::number(c.GetForeColor(s)) << QString::number(c.GetBackColor(s));
                 return values.join(QLatin1Char(','));
             },
             "-16777216,10,1,0,2,12,3,13,4,14"},
        Case{"StyleThatIsNoNumber", {}, [](cCube &c) { return QString::number(c.GetStyle(2)); },
             "error 13: cCube.GetStyle() "},
        Case{"NegativeColourKeepsSign", {},
             [](cCube &c) {
                 // The negative value is written with its minus sign, as whole element text.
                 c.SetForeColor(3, -5);
                 return c.GetCubeXML().selectSingleNode(QStringLiteral("ScreenProperties/Colors/HeaderForeColor")).xml();
             },
             "<HeaderForeColor>-5</HeaderForeColor>"},
        Case{"StringGetsOneCData", {},
             [](cCube &c) {
                 // Setting twice still leaves a single CDATA section, and a null string is stored
                 // as an empty CDATA rather than no content.
                 c.SetQuery(QStringLiteral("x"));
                 c.SetQuery(QStringLiteral("y"));
                 c.SetCnnString(QString());
                 return c.GetCubeXML().selectSingleNode(QStringLiteral("Query")).xml()
                        + c.GetCubeXML().selectSingleNode(QStringLiteral("CnnString")).xml();
             },
             "<Query><![CDATA[y]]></Query><CnnString><![CDATA[]]></CnnString>"},
        Case{"MissingElement", {"<Query/>", ""}, [](cCube &c) { return c.GetQuery(); }, "error 91: cCube.GetQuery() "},
        Case{"SetterMakesNoElement", {"<Query/>", ""},
             [](cCube &c) {
                 // Removing Query from the fixture makes the setter fail with error 91 as well; it
                 // does not create the missing element.
                 c.SetQuery(QStringLiteral("q"));
                 return QString();
             },
             "error 91: cCube.SetQuery() "},
        Case{"StatusWordReadsZero", {"<Status>1</Status>", "<Status>yes</Status>"},
             [](cCube &c) { return QString::number(c.GetStatus()); }, "0"},
        Case{"StatusEmptyReadsZero", {"<Status>1</Status>", "<Status/>"},
             [](cCube &c) { return QString::number(c.GetStatus()); }, "0"},
        Case{"StatusOne", {}, [](cCube &c) { return QString::number(c.GetStatus()); }, "1"},
        Case{"PropertiesReplacedLast", {},
             [](cCube &c) {
                 // The old Properties is replaced, not merged. The new one ends up last, after
                 // Status, and only one Properties remains.
                 Xml::Document other;
                 (void)other.loadXML(QStringLiteral("<Properties><New/></Properties>"));
                 c.SetProperties(other.documentElement());
                 return c.GetProperties().xml() + c.GetCubeXML().lastChild().xml()
                        + QString::number(c.GetCubeXML().selectNodes(QStringLiteral("Properties")).length());
             },
             "<Properties><New/></Properties><Properties><New/></Properties>1"},
        Case{"AreaByPosition", {}, [](cCube &c) { return names(c.oFields()->GetFieldsAsCollection(false, 1)); },
             "AMOUNT|it's \"q\""},
        Case{"OrderOutOfRangeLeftOut", {}, [](cCube &c) { return names(c.oFields()->GetFieldsAsCollection(false, 2)); },
             ""},
        Case{"NoAreaInDocumentOrder", {}, [](cCube &c) { return names(c.oFields()->GetFieldsAsCollection()); },
             "free2|free1"},
        Case{"AllInDocumentOrder", {}, [](cCube &c) { return names(c.oFields()->GetFieldsAsCollection(true, 3)); },
             "AMOUNT|it's \"q\"|third|free2|free1|far"},
        Case{"SetOrderWholeText", {},
             [](cCube &c) {
                 // The whole Order text becomes the new number.
                 c.oFields()->GetField(QStringLiteral("AMOUNT"))->SetOrder(2);
                 return c.oFields()->GetField(QStringLiteral("AMOUNT"))->GetFieldXML().selectSingleNode(
                     QStringLiteral("Order")).xml();
             },
             "<Order>2</Order>"},
        Case{"ModifyFieldMovesLast", {},
             [](cCube &c) {
                 // ModifyField moves the changed field to the end of Fields, as the order of names
                 // after it shows.
                 const std::shared_ptr<cField> first = c.oFields()->GetField(QStringLiteral("AMOUNT"));
                 first->SetCaption(QStringLiteral("Amount"));
                 c.oFields()->ModifyField(*first);
                 const QList<std::shared_ptr<cField>> all = c.oFields()->GetFieldsAsCollection(true);
                 return names(all) + QLatin1Char('/') + all.last()->GetCaption();
             },
             "it's \"q\"|third|free2|free1|far|AMOUNT/Amount"},
        Case{"LookupIsExact", {},
             [](cCube &c) {
                 // Lookup is case-sensitive and matches whole names only, so amount and the prefix
                 // it's find nothing.
                 return QString::fromLatin1(c.oFields()->GetField(QStringLiteral("amount")) ? "found" : "none")
                        + (c.oFields()->ExistField(QStringLiteral("AMOUNT")) ? QStringLiteral("+exists")
                                                                              : QStringLiteral("+missing"))
                        + (c.oFields()->ExistField(QStringLiteral("it's")) ? QStringLiteral("+prefix")
                                                                          : QStringLiteral("+whole"));
             },
             "none+exists+whole"},
        Case{"QuotedNameFoundAndRemoved", {},
             [](cCube &c) {
                 // A name holding both kinds of quote is found and removed. Removing an unknown
                 // name raises no error.
                 const QString name = QStringLiteral("it's \"q\"");
                 const QString type = QString::number(c.oFields()->GetField(name)->GetType());
                 c.oFields()->RemoveField(name);
                 c.oFields()->RemoveField(QStringLiteral("nobody"));
                 return type + QLatin1Char('/') + names(c.oFields()->GetFieldsAsCollection(true));
             },
             "1/AMOUNT|third|free2|free1|far"},
        Case{"RemoveAllOnEmpty", {},
             [](cCube &c) {
                 // RemoveAllFields answers true even when Fields is already empty, and leaves an
                 // empty Fields element behind.
                 const bool first = c.oFields()->RemoveAllFields();
                 const bool second = c.oFields()->RemoveAllFields();
                 return QString::number(first) + QString::number(second) + c.oFields()->GetFieldsXML().xml();
             },
             "11<Fields/>"},
        Case{"AddFieldKeepsCallersElement", {},
             [](cCube &c) {
                 // The added field has order 0 and type 3, so it is the only entry at position 0
                 // of area 3.
                 Xml::Document other;
                 (void)other.loadXML(field(QStringLiteral("new"), 3, 0));
                 cField added;
                 added.SetFieldXML(other.documentElement());
                 c.oFields()->AddField(added);
                 // A change made to the caller's field after AddField does not reach the cube, so
                 // the caption read back stays empty.
                 added.SetCaption(QStringLiteral("changed later"));
                 return c.oFields()->GetField(QStringLiteral("new"))->GetCaption() + QLatin1Char('|')
                        + names(c.oFields()->GetFieldsAsCollection(false, 3));
             },
             "|new"},
        Case{"MissingChildOfField", {"<Order>7</Order>", ""},
             [](cCube &c) { return QString::number(c.oFields()->GetField(QStringLiteral("far"))->GetOrder()); },
             "error 91: cField.GetOrder() "}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace

// The templates of the job type's folder make a cube and a field; a folder without them fails
// with the parser's error and the member's label.
TEST(CubeTemplates, CreateFromTheJobTypeFolder)
{
    // The Jobs/Analysis folder of the test data holds the templates that Create reads.
    const QString folder = QDir(TestSupport::dataDir()).filePath(QStringLiteral("Jobs/Analysis"));
    cCube cube;
    // A cube made from the template carries the current version and status 0, and its element has
    // no parent.
    cube.Create(folder);
    EXPECT_EQ(cube.GetVersion(), QStringLiteral("4.5.00.000"));
    EXPECT_EQ(cube.GetStatus(), 0);
    EXPECT_EQ(cube.GetBackColor(2), 0xCC9966);
    EXPECT_TRUE(cube.GetCubeXML().parentNode().isNull());
    EXPECT_TRUE(cube.oFields()->GetFieldsAsCollection(true).isEmpty());

    cField field;
    field.Create(folder);
    field.SetName(QStringLiteral("Region"));
    field.SetType(2);
    // A field made from its template and given type 2 is the only member of area 2 at position 0.
    cube.oFields()->AddField(field);
    EXPECT_EQ(names(cube.oFields()->GetFieldsAsCollection(false, 2)), QStringLiteral("Region"));

    QTemporaryDir empty;
    // A folder without templates raises an error whose source ends with the member's label. The
    // cube keeps its earlier content, since the version is still readable afterwards.
    const Com::ComError error = TestSupport::errorOf([&] { cube.Create(empty.path()); });
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cCube.Create() ")));
    EXPECT_EQ(cube.GetVersion(), QStringLiteral("4.5.00.000"));
    EXPECT_TRUE(TestSupport::errorOf([&] { field.Create(empty.path()); }).source().endsWith(
        QStringLiteral(" cField.Create() ")));
}
