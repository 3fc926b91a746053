#include "model/cJobServer.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString Record = u"<Server><ServerId/><JobId><![CDATA[4]]></JobId>"
                       "<LastUpdate><DateValue>45000</DateValue><TimeValue/></LastUpdate>"
                       "<User><UsrId/><FirstName/><LastName/><Gender/><EMail/></User></Server>"_s;

} // namespace

TEST(JobServer, WrapsTheLiveRecordAndItsOwnUser)
{
    const Xml::Node document = parse(u"<Servers>"_s + Record + u"</Servers>"_s);
    const Xml::Node element = document.firstChild();
    cJobServer server;
    EXPECT_TRUE(server.GetUser() == nullptr);
    EXPECT_TRUE(server.GetXMLNode().isNull());
    server.SetServerXML(element);
    EXPECT_EQ(server.GetXMLNode(), element);
    const auto user = server.GetUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(server.GetUser(), user);
    EXPECT_EQ(user->GetUserXML(), element.selectSingleNode(u"User"_s));
    user->SetUsrId(u"u1"_s);
    EXPECT_TRUE(document.xml().contains(u"<UsrId><![CDATA[u1]]></UsrId>"_s));

    server.SetServerId(u"http://a/"_s);
    server.SetServerId(u"http://b/"_s);
    server.SetDate(u""_s);
    server.SetTime(u"0.5"_s);
    server.SetJobId(-12);
    EXPECT_EQ(server.GetServerId(), u"http://b/"_s);
    EXPECT_EQ(server.GetDate(), u""_s);
    EXPECT_EQ(server.GetTime(), u"0.5"_s);
    EXPECT_EQ(server.GetJobId(), -12);
    EXPECT_TRUE(element.xml().startsWith(u"<Server><ServerId><![CDATA[http://b/]]></ServerId>"
                                         "<JobId>-12</JobId><LastUpdate><DateValue></DateValue>"
                                         "<TimeValue><![CDATA[0.5]]></TimeValue></LastUpdate>"_s))
        << qPrintable(element.xml());
}

TEST(JobServer, RecordWithoutLastUpdateRaisesAndStaysUnchanged)
{
    const Xml::Node element = parse(u"<Server><ServerId>s</ServerId><JobId>abc</JobId></Server>"_s);
    cJobServer server;
    server.SetServerXML(element);
    const QString before = element.xml();
    const struct {
        const char *label;
        std::function<void()> call;
    } cases[] = {
        {" cJobServer.GetDate() ", [&] { server.GetDate(); }},
        {" cJobServer.GetTime() ", [&] { server.GetTime(); }},
        {" cJobServer.SetDate() ", [&] { server.SetDate(u"1"_s); }},
        {" cJobServer.SetTime() ", [&] { server.SetTime(u"1"_s); }},
    };
    for (const auto &c : cases) {
        const Com::ComError error = errorOf(c.call);
        EXPECT_EQ(error.number(), 91);
        EXPECT_EQ(error.source(), u"Castowe"_s + QString::fromUtf8(c.label));
    }
    EXPECT_EQ(element.xml(), before);
    EXPECT_EQ(server.GetUser()->GetUserXML(), Xml::Node());
    EXPECT_EQ(errorOf([&] { server.GetUser()->GetUsrId(); }).number(), 91);
}

TEST(JobServer, JobIdErrorsPassWithoutALabel)
{
    const struct {
        const char *text;
        qint32 error;
    } cases[] = {{"abc", 13}, {"", 13}, {"2147483648", 6}};
    for (const auto &c : cases) {
        cJobServer server;
        server.SetServerXML(parse(u"<Server><JobId>%1</JobId></Server>"_s.arg(QString::fromUtf8(c.text))));
        const Com::ComError error = errorOf([&] { server.GetJobId(); });
        EXPECT_EQ(error.number(), c.error) << c.text;
        EXPECT_EQ(error.source(), u"Castowe"_s) << c.text;
    }
    cJobServer empty;
    EXPECT_EQ(errorOf([&] { empty.GetJobId(); }).source(), u"Castowe"_s);
    const Com::ComError error = errorOf([&] { empty.SetServerXML(Xml::Node()); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), u"Castowe cJobServer.SetServerXML() "_s);
}
