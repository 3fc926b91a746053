#include "model/cCatalogUser.h"
#include "model/cUser.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

Xml::Node userElement(const QString &last, const QString &first)
{
    Xml::Node user = parse(u"<User><UsrId/><FirstName/><LastName/><Gender/><EMail/></User>"_s);
    cUser writer;
    writer.SetUserXML(user);
    writer.SetLastName(last);
    writer.SetFirstName(first);
    return user;
}

} // namespace

TEST(User, CompleteNameDropsOnlyTheJoiningCommaAtEitherEnd)
{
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
    const Xml::Node element = parse(u"<User><UsrId/><FirstName/><LastName/><Gender/><EMail>old</EMail></User>"_s);
    cCatalogUser user;
    user.SetUserXML(element);
    EXPECT_EQ(user.GetUserXML(), element);
    user.SetUsrId(u"007a"_s);
    user.SetUsrId(u"007a"_s);
    user.SetEMail(u" a@b.c "_s);
    user.SetFirstName(u"Anna"_s);
    user.SetLastName(u""_s);
    user.SetGender(u"F"_s);
    EXPECT_EQ(element.xml(), u"<User><UsrId><![CDATA[007a]]></UsrId><FirstName><![CDATA[Anna]]></FirstName>"
                             "<LastName><![CDATA[]]></LastName><Gender><![CDATA[F]]></Gender>"
                             "<EMail> a@b.c </EMail></User>"_s);
    EXPECT_EQ(user.GetUsrId(), u"007a"_s);
    EXPECT_EQ(user.GetEMail(), u" a@b.c "_s);
    EXPECT_EQ(user.GetFirstName(), u"Anna"_s);
    EXPECT_EQ(user.GetLastName(), u""_s);
    EXPECT_EQ(user.GetGender(), u"F"_s);
}

TEST(User, MissingChildOrElementRaises91WithTheClassLabel)
{
    const Xml::Node noGender = parse(u"<User><UsrId>u</UsrId><FirstName>A</FirstName><LastName>B</LastName><EMail/></User>"_s);
    cUser user;
    cCatalogUser catalogUser;
    user.SetUserXML(noGender);
    catalogUser.SetUserXML(noGender);
    const QString before = noGender.xml();

    Com::ComError error = errorOf([&] { user.GetGender(); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), u"Castowe cUser.GetGender() "_s);
    error = errorOf([&] { catalogUser.SetGender(u"F"_s); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), u"Castowe cCatalogUser.SetGender() "_s);
    EXPECT_EQ(noGender.xml(), before);
    EXPECT_EQ(user.GetCompleteUserName(), u"B,A"_s);

    user.SetUserXML(Xml::Node());
    EXPECT_TRUE(user.GetUserXML().isNull());
    error = errorOf([&] { user.GetCompleteUserName(); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), u"Castowe cUser.GetLastName()  cUser.GetCompleteUserName() "_s);
}
