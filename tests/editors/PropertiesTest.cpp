/*
 * Tests cProperties, a model over a Properties XML element. Create builds the element from a
 * template folder and a configured Languages list, and SetPropertiesXML wraps an element that
 * already exists, changing it in place. Typed getters and setters then read and write the text
 * fields, the descriptions for each language and the default marks. Each failure is checked for
 * its ComError number and its source trail, which lists the labels of the calls it passed through.
 * The checks also confirm that a failure leaves the held element as it was. Every test builds its
 * own tree through wrapped(), so one test's changes cannot reach another.
 */
#include "editors/cProperties.h"
#include "platform/com/RuntimeError.h"
#include "tests/editors/EditorsTestSupport.h"

using namespace EditorsTests;
using Olmeret::cProperties;

namespace {

// The fixture has two languages: ENG is marked default and has a description, and O'Brien has an
// empty Description element. The apostrophe in that id lets the lookups be checked with a quote
// character. The fixture has no ProcessServer element, so wrapping it adds one.
const char *const definitionText =
    "<Properties><Author><![CDATA[ann ]]></Author><Category/><Comments>line one\nline two</Comments>"
    "<Description><Languages>"
    "<Language><LanguageId><![CDATA[ENG]]></LanguageId><Default>1</Default><Description><![CDATA[Hello]]></"
    "Description></Language>"
    "<Language><LanguageId><![CDATA[O'Brien]]></LanguageId><Default>0</Default><Description/></Language>"
    "</Languages></Description></Properties>";

// The path is relative to the Properties element, and the Languages node it returns is what
// entriesOf reads.
Xml::Node languagesOf(const cProperties &properties)
{
    return properties.GetPropertiesXML().selectSingleNode(QStringLiteral("Description/Languages"));
}

} // namespace

class EditorsProperties : public EditorsTest {
protected:
    // A model over a fresh copy of the fixture definition.
    static cProperties wrapped(const char *text = definitionText)
    {
        cProperties properties;
        // Wrapping keeps the parsed node itself, not a copy, so each call must parse again to give
        // the caller a tree of its own.
        properties.SetPropertiesXML(parse(QString::fromUtf8(text)));
        return properties;
    }
};

TEST_F(EditorsProperties, CreateMakesOneEntryPerConfiguredLanguage)
{
    cProperties properties;
    // Worked mapping of the Default values: "1" and " 1 " become 1, while "0" and "2" become 0. A
    // language is marked default only when its value reads as 1, and surrounding spaces are
    // ignored.
    properties.Create(templates(),
                      configuredLanguages({{"ENG", "0"}, {"ESP", "1"}, {"FRA", "2"}, {"DEU", " 1 "}}));
    const Xml::Node definition = properties.GetPropertiesXML();
    ASSERT_TRUE(definition);
    // The created element stands alone and is not attached to the document the template came from.
    EXPECT_TRUE(definition.parentNode().isNull());
    EXPECT_EQ(entriesOf(languagesOf(properties)),
              entries({{"ENG", "0"}, {"ESP", "1"}, {"FRA", "0"}, {"DEU", "1"}}));
    // Each entry keeps the id in CDATA, Default as plain text, and starts with an empty CDATA
    // description.
    EXPECT_EQ(languagesOf(properties).firstChild().xml(),
              QStringLiteral("<Language><LanguageId><![CDATA[ENG]]></LanguageId><Default>0</Default>"
                             "<Description><![CDATA[]]></Description></Language>"));
    for (const char *path : {"Author", "Category", "Comments", "ProcessServer"})
        EXPECT_EQ(properties.GetPropertiesXML().selectSingleNode(QString::fromLatin1(path)).xml(),
                  QStringLiteral("<%1><![CDATA[]]></%1>").arg(QString::fromLatin1(path)));

    // An empty configured list gives an empty Languages element. A null list node, by contrast,
    // fails in the case table below.
    cProperties none;
    none.Create(templates(), configuredLanguages({}));
    EXPECT_EQ(languagesOf(none).xml(), QStringLiteral("<Languages/>"));
}

TEST_F(EditorsProperties, FailedCreateKeepsTheElementHeldBefore)
{
    cProperties properties = wrapped();
    const Xml::Node before = properties.GetPropertiesXML();
    const QString beforeText = before.xml();

    // A number of 0 means only the source trail is compared. The trail grows outward, for example
    // General.GetPattern() followed by cProperties.Create().
    const struct {
        const char *name;
        Xml::Node languages;
        QString folder;
        qint32 number;
        const char *source;
    } cases[] = {
        {"default that is no number", configuredLanguages({{"ENG", "1"}, {"ESP", ""}}), templates(),
         Com::ErrTypeMismatch, "Olmeret cProperties.Create() "},
        {"language without id",
         parse(QStringLiteral("<Languages><Language><Default>1</Default></Language></Languages>")),
         templates(), Com::ErrObjectNotSet, "Olmeret cProperties.Create() "},
        {"no languages", Xml::Node(), templates(), Com::ErrObjectNotSet, "Olmeret cProperties.Create() "},
        {"no templates", configuredLanguages({{"ENG", "1"}}), homePath(QStringLiteral("nowhere")), 0,
         "Olmeret General.GetPattern()  cProperties.Create() "},
    };
    // All four cases share one model, so each failure must keep both the identity of the held node
    // and its text. Otherwise a later case would compare against a changed tree.
    for (const auto &c : cases) {
        const Com::ComError error = errorOf([&] { properties.Create(c.folder, c.languages); });
        if (c.number != 0) {
            EXPECT_EQ(error.number(), c.number) << c.name;
        }
        EXPECT_EQ(error.source(), QString::fromLatin1(c.source)) << c.name;
        EXPECT_EQ(properties.GetPropertiesXML(), before) << c.name;
        EXPECT_EQ(before.xml(), beforeText) << c.name;
    }
}

TEST_F(EditorsProperties, TextValuesGoIntoTheFirstChildOrANewCdataSection)
{
    using Getter = QString (cProperties::*)() const;
    using Setter = void (cProperties::*)(const QString &);
    // Member pointers let the four text fields run through the same checks.
    const struct {
        const char *element;
        Getter get;
        Setter set;
    } fields[] = {
        {"Author", &cProperties::GetAuthor, &cProperties::SetAuthor},
        {"Category", &cProperties::GetCategory, &cProperties::SetCategory},
        {"Comments", &cProperties::GetComments, &cProperties::SetComments},
        {"ProcessServer", &cProperties::GetProcessServer, &cProperties::SetProcessServer},
    };
    for (const auto &field : fields) {
        const QString name = QString::fromLatin1(field.element);
        // Empty elements: a CDATA section, also for an empty text.
        cProperties empty =
            wrapped("<Properties><Author/><Category/><Comments/><ProcessServer/></Properties>");
        (empty.*field.set)(QString());
        // Even an empty value on an empty element creates a CDATA section instead of leaving the
        // element bare.
        EXPECT_EQ(empty.GetPropertiesXML().selectSingleNode(name).xml(),
                  QStringLiteral("<%1><![CDATA[]]></%1>").arg(name));
        (empty.*field.set)(QStringLiteral(" a < b "));
        // The value is stored as given, with spaces and '<', and reads back unchanged.
        EXPECT_EQ((empty.*field.get)(), QStringLiteral(" a < b ")) << field.element;
        EXPECT_EQ(empty.GetPropertiesXML().selectSingleNode(name).xml(),
                  QStringLiteral("<%1><![CDATA[ a < b ]]></%1>").arg(name));

        // A text first child is replaced, further children stay.
        cProperties held =
            wrapped("<Properties><Author>old<i/></Author><Category>old<i/></Category>"
                    "<Comments>old<i/></Comments><ProcessServer>old<i/></ProcessServer></Properties>");
        (held.*field.set)(QString());
        // Writing an empty value removes the old text, and the following <i/> child is left in
        // place.
        EXPECT_EQ(held.GetPropertiesXML().selectSingleNode(name).xml(),
                  QStringLiteral("<%1><i/></%1>").arg(name));

        // A missing element: 91 with the member's label, nothing created. (Wrapping adds the
        // process server.)
        if (name != QLatin1String("ProcessServer")) {
            // ProcessServer is skipped here because wrapping "<Properties/>" creates that element,
            // so it could not be missing.
            cProperties bare = wrapped("<Properties/>");
            const Com::ComError error = errorOf([&] { (bare.*field.set)(QStringLiteral("x")); });
            EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
            EXPECT_EQ(error.source(), QStringLiteral("Olmeret cProperties.Set%1() ").arg(name));
            EXPECT_EQ(errorOf([&] { (bare.*field.get)(); }).number(), Com::ErrObjectNotSet);
            // The failed setter does not create the missing element.
            EXPECT_EQ(bare.GetPropertiesXML().selectNodes(name).length(), 0);
        }

        // Nothing wrapped yet.
        EXPECT_EQ(errorOf([&] { (cProperties().*field.get)(); }).number(), Com::ErrObjectNotSet);
    }
}

TEST_F(EditorsProperties, WrappingAddsAnEmptyProcessServerOnce)
{
    const Xml::Node element = parse(QStringLiteral("<Properties><Author/><Description/></Properties>"));
    cProperties properties;
    properties.SetPropertiesXML(element);
    // The model holds the very node it was given, and the ProcessServer element is appended last.
    EXPECT_EQ(properties.GetPropertiesXML(), element);
    EXPECT_EQ(element.xml(), QStringLiteral("<Properties><Author/><Description/>"
                                            "<ProcessServer><![CDATA[]]></ProcessServer></Properties>"));
    properties.SetPropertiesXML(element);
    // A second wrap of the same element finds ProcessServer and does not add another.
    EXPECT_EQ(element.selectNodes(QStringLiteral("ProcessServer")).length(), 1);

    const Com::ComError error = errorOf([&] { properties.SetPropertiesXML(Xml::Node()); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_EQ(error.source(), QStringLiteral("Olmeret cProperties.SetPropertiesXML() "));
    // After the refused null wrap, the model holds no element at all, not the one it held before.
    EXPECT_TRUE(properties.GetPropertiesXML().isNull());
}

TEST_F(EditorsProperties, DescriptionsAndMarksByLanguage)
{
    cProperties properties = wrapped();
    EXPECT_EQ(properties.GetDescriptionInLanguage(QStringLiteral("ENG")), QStringLiteral("Hello"));
    // Language ids are compared case-sensitively, so "eng" finds nothing.
    EXPECT_EQ(properties.GetDescriptionInLanguage(QStringLiteral("eng")), QString());
    // An unknown language returns an empty string instead of failing, and so does a known language
    // whose Description element is empty.
    EXPECT_EQ(properties.GetDescriptionInLanguage(QStringLiteral("ESP")), QString());
    EXPECT_EQ(properties.GetDescriptionInLanguage(QStringLiteral("O'Brien")), QString());

    properties.SetDescriptionInLanguage(QStringLiteral("O'Brien"), QStringLiteral(" Dia duit "));
    EXPECT_EQ(properties.GetDescriptionInLanguage(QStringLiteral("O'Brien")), QStringLiteral(" Dia duit "));
    EXPECT_EQ(properties.GetDescriptionInLanguage(QStringLiteral("ENG")), QStringLiteral("Hello"));

    const QString before = properties.GetPropertiesXML().xml();
    const Com::ComError unknown =
        errorOf([&] { properties.SetDescriptionInLanguage(QStringLiteral("ESP"), QStringLiteral("Hola")); });
    EXPECT_EQ(unknown.number(), Com::ErrObjectNotSet);
    EXPECT_EQ(unknown.source(), QStringLiteral("Olmeret cProperties.SetDescriptionInLanguage() "));
    // Marking an unknown id, or an id whose case differs, changes nothing and raises no error.
    properties.SetLanguageAsDefault(QStringLiteral("ESP"));
    properties.SetLanguageAsDefault(QStringLiteral("o'brien"));
    EXPECT_EQ(properties.GetPropertiesXML().xml(), before);

    properties.SetLanguageAsDefault(QStringLiteral("O'Brien"));
    // Marking O'Brien leaves ENG marked, so two entries can be default at once.
    EXPECT_EQ(entriesOf(languagesOf(properties)), entries({{"ENG", "1"}, {"O'Brien", "1"}}));
    properties.ClearDefaultLanguage();
    EXPECT_EQ(entriesOf(languagesOf(properties)), entries({{"ENG", "0"}, {"O'Brien", "0"}}));

    cProperties unmarked = wrapped("<Properties><Description><Languages>"
                                   "<Language><LanguageId>A</LanguageId><Default>1</Default></Language>"
                                   "<Language><LanguageId>B</LanguageId></Language>"
                                   "</Languages></Description></Properties>");
    const QString unmarkedBefore = unmarked.GetPropertiesXML().xml();
    // Entry B has no Default element, so clearing fails. Entry A is still marked 1 afterwards,
    // even though it comes before B.
    EXPECT_EQ(errorOf([&] { unmarked.ClearDefaultLanguage(); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(unmarked.GetPropertiesXML().xml(), unmarkedBefore);
}

TEST_F(EditorsProperties, DescriptionIsReplacedByACopy)
{
    cProperties properties = wrapped();
    const Xml::Node replacement = parse(QStringLiteral("<Description><Languages/></Description>"));
    properties.SetDescription(replacement);
    const Xml::Node description = properties.GetDescription();
    EXPECT_NE(description, replacement);
    // The copy replaces the old Description and becomes the last child of Properties, and exactly
    // one remains.
    EXPECT_EQ(description, properties.GetPropertiesXML().lastChild());
    EXPECT_EQ(description.xml(), replacement.xml());
    EXPECT_EQ(properties.GetPropertiesXML().selectNodes(QStringLiteral("Description")).length(), 1);

    const QString before = properties.GetPropertiesXML().xml();
    // A null description is refused, and the tree does not change.
    EXPECT_EQ(errorOf([&] { properties.SetDescription(Xml::Node()); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(properties.GetPropertiesXML().xml(), before);
}

TEST_F(EditorsProperties, ValuesSurviveASavedFile)
{
    cProperties properties;
    properties.Create(templates(), configuredLanguages({{"ENG", "1"}, {"ESP", "0"}}));
    // The '&', '<', non-ASCII letters and "]]>" inside CDATA values check that text written by the
    // setters is read back unchanged from a reloaded file.
    properties.SetAuthor(QStringLiteral("Ana Núñez"));
    properties.SetCategory(QStringLiteral("Sensors & <probes>"));
    properties.SetComments(QStringLiteral("first\nsecond ]]> third"));
    properties.SetProcessServer(QStringLiteral("server-1"));
    properties.SetDescriptionInLanguage(QStringLiteral("ESP"), QStringLiteral("Descripción"));

    cProperties again;
    again.SetPropertiesXML(reloaded(properties.GetPropertiesXML()));
    EXPECT_EQ(again.GetAuthor(), QStringLiteral("Ana Núñez"));
    EXPECT_EQ(again.GetCategory(), QStringLiteral("Sensors & <probes>"));
    EXPECT_EQ(again.GetComments(), QStringLiteral("first\nsecond ]]> third"));
    EXPECT_EQ(again.GetProcessServer(), QStringLiteral("server-1"));
    EXPECT_EQ(again.GetDescriptionInLanguage(QStringLiteral("ESP")), QStringLiteral("Descripción"));
    // After Create, ENG's description is still the empty text it was created with.
    EXPECT_EQ(again.GetDescriptionInLanguage(QStringLiteral("ENG")), QString());
    EXPECT_EQ(entriesOf(languagesOf(again)), entries({{"ENG", "1"}, {"ESP", "0"}}));
}
