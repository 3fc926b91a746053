/*
 * Tests cUser and cCatalogUser, which read and write their fields as children of a wrapped User
 * element, so every setter changes the node the caller passed in. GetCompleteUserName builds its
 * result from the last and first names. A missing child, or a null element, raises error 91. The
 * error source names the product, the class and the method.
 */
#include "model/cCatalogUser.h"
#include "model/cUser.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// Builds a new User element and fills in its names through a separate cUser, so each case reads
// back what the setters wrote rather than hand-written XML.
Xml::Node userElement(const QString &last, const QString &first)
{
    Xml::Node user = parse(QStringLiteral("<User><UsrId/><FirstName/><LastName/><Gender/><EMail/></User>"));
    cUser writer;
    writer.SetUserXML(user);
    writer.SetLastName(last);
    writer.SetFirstName(first);
    return user;
}

} // namespace

TEST(User, CompleteNameDropsOnlyTheJoiningCommaAtEitherEnd)
{
    // The cases fit joining last, comma, first and then dropping one comma from each end. For
    // example, "" and "Anna," give ",Anna," and so "Anna", while "Smith," and "" give "Smith,,"
    // and keep one comma. Spaces are never trimmed.
    const struct {
        const char *last;
        const char *first;
        const char *expected;
    } cases[] = {
        {"Smith", "Anna", "Smith,Anna"}, {"Smith", "", "Smith"},   {"", "Anna", "Anna"},
        {"", "", ""},                    {"Smith,", "", "Smith,"}, {"", ",Anna", ",Anna"},
        {"", "Anna,", "Anna"},           {",Smith", "", "Smith"},  {" ", "Anna", " ,Anna"},
    };
    for (const auto &c : cases) {
        cUser user;
        user.SetUserXML(userElement(QString::fromUtf8(c.last), QString::fromUtf8(c.first)));
        EXPECT_EQ(user.GetCompleteUserName(), QString::fromUtf8(c.expected))
            << '"' << c.last << "\" \"" << c.first << '"';
    }
}

TEST(User, FieldsAreStoredAsGivenInTheWrappedElement)
{
    const Xml::Node element = parse(QStringLiteral("<User><UsrId/><FirstName/><LastName/><Gender/><EMail>old</EMail></User>"));
    cCatalogUser user;
    user.SetUserXML(element);
    EXPECT_EQ(user.GetUserXML(), element);
    user.SetUsrId(QStringLiteral("007a"));
    // Setting the same id twice must still leave a single CDATA section, as the expected XML below
    // shows.
    user.SetUsrId(QStringLiteral("007a"));
    user.SetEMail(QStringLiteral(" a@b.c "));
    user.SetFirstName(QStringLiteral("Anna"));
    user.SetLastName(QStringLiteral(""));
    user.SetGender(QStringLiteral("F"));
    // Each written value became a CDATA section, even the empty last name. EMail, which already
    // held text, shows plain text with its spaces kept.
    EXPECT_EQ(element.xml(), QStringLiteral("<User><UsrId><![CDATA[007a]]></UsrId><FirstName><![CDATA[Anna]]></FirstName>"
                             "<LastName><![CDATA[]]></LastName><Gender><![CDATA[F]]></Gender>"
                             "<EMail> a@b.c </EMail></User>"));
    EXPECT_EQ(user.GetUsrId(), QStringLiteral("007a"));
    EXPECT_EQ(user.GetEMail(), QStringLiteral(" a@b.c "));
    EXPECT_EQ(user.GetFirstName(), QStringLiteral("Anna"));
    EXPECT_EQ(user.GetLastName(), QStringLiteral(""));
    EXPECT_EQ(user.GetGender(), QStringLiteral("F"));
}

TEST(User, MissingChildOrElementRaises91WithTheClassLabel)
{
    // The element has no Gender child, so both the gender getter and the gender setter fail while
    // the names still read.
    const Xml::Node noGender = parse(QStringLiteral("<User><UsrId>u</UsrId><FirstName>A</FirstName><LastName>B</LastName><EMail/></User>"));
    cUser user;
    cCatalogUser catalogUser;
    user.SetUserXML(noGender);
    catalogUser.SetUserXML(noGender);
    const QString before = noGender.xml();

    Com::ComError error = errorOf([&] { user.GetGender(); });
    EXPECT_EQ(error.number(), 91);
    // The source is the product name, then class.method(), then a trailing space.
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cUser.GetGender() "));
    error = errorOf([&] { catalogUser.SetGender(QStringLiteral("F")); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cCatalogUser.SetGender() "));
    // A failed setter must not add the missing child.
    EXPECT_EQ(noGender.xml(), before);
    EXPECT_EQ(user.GetCompleteUserName(), QStringLiteral("B,A"));

    user.SetUserXML(Xml::Node());
    EXPECT_TRUE(user.GetUserXML().isNull());
    error = errorOf([&] { user.GetCompleteUserName(); });
    EXPECT_EQ(error.number(), 91);
    // With a null element, the failure starts in GetLastName and GetCompleteUserName appends its
    // own label after it, so the source lists the calls innermost first.
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cUser.GetLastName()  cUser.GetCompleteUserName() "));
}
