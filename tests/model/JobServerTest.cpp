/*
 * Checks cJobServer, the wrapper over one Server record. It reads and writes ServerId, JobId and
 * the LastUpdate date and time in the live element. When the record is set, it also owns a cUser
 * built on the record's User child. The tests cover the text each setter writes, the errors raised
 * when LastUpdate is absent, and how JobId parse failures are reported.
 */
#include "model/cJobServer.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// JobId is held in CDATA and TimeValue is empty, so reads and writes meet both forms.
const QString Record = QStringLiteral("<Server><ServerId/><JobId><![CDATA[4]]></JobId>"
                       "<LastUpdate><DateValue>45000</DateValue><TimeValue/></LastUpdate>"
                       "<User><UsrId/><FirstName/><LastName/><Gender/><EMail/></User></Server>");

} // namespace

TEST(JobServer, WrapsTheLiveRecordAndItsOwnUser)
{
    const Xml::Node document = parse(QStringLiteral("<Servers>") + Record + QStringLiteral("</Servers>"));
    const Xml::Node element = document.firstChild();
    cJobServer server;
    EXPECT_TRUE(server.GetUser() == nullptr);
    EXPECT_TRUE(server.GetXMLNode().isNull());
    server.SetServerXML(element);
    EXPECT_EQ(server.GetXMLNode(), element);
    const auto user = server.GetUser();
    ASSERT_TRUE(user);
    // GetUser hands back the same shared user on each call rather than building a new one.
    EXPECT_EQ(server.GetUser(), user);
    EXPECT_EQ(user->GetUserXML(), element.selectSingleNode(QStringLiteral("User")));
    user->SetUsrId(QStringLiteral("u1"));
    EXPECT_TRUE(document.xml().contains(QStringLiteral("<UsrId><![CDATA[u1]]></UsrId>")));

    // Setting the id twice shows the second value replaces the first instead of adding text.
    server.SetServerId(QStringLiteral("http://a/"));
    server.SetServerId(QStringLiteral("http://b/"));
    server.SetDate(QStringLiteral(""));
    server.SetTime(QStringLiteral("0.5"));
    server.SetJobId(-12);
    EXPECT_EQ(server.GetServerId(), QStringLiteral("http://b/"));
    EXPECT_EQ(server.GetDate(), QStringLiteral(""));
    EXPECT_EQ(server.GetTime(), QStringLiteral("0.5"));
    EXPECT_EQ(server.GetJobId(), -12);
    // ServerId and TimeValue are written as CDATA and JobId as plain text. The empty date leaves
    // DateValue empty with no CDATA section.
    EXPECT_TRUE(element.xml().startsWith(QStringLiteral("<Server><ServerId><![CDATA[http://b/]]></ServerId>"
                                         "<JobId>-12</JobId><LastUpdate><DateValue></DateValue>"
                                         "<TimeValue><![CDATA[0.5]]></TimeValue></LastUpdate>")))
        << qPrintable(element.xml());
}

TEST(JobServer, RecordWithoutLastUpdateRaisesAndStaysUnchanged)
{
    // There is no LastUpdate element, so date and time access has nothing to find; the bad JobId
    // is never read in this test.
    const Xml::Node element = parse(QStringLiteral("<Server><ServerId>s</ServerId><JobId>abc</JobId></Server>"));
    cJobServer server;
    server.SetServerXML(element);
    const QString before = element.xml();
    const struct {
        const char *label;
        std::function<void()> call;
    } cases[] = {
        {" cJobServer.GetDate() ", [&] { server.GetDate(); }},
        {" cJobServer.GetTime() ", [&] { server.GetTime(); }},
        {" cJobServer.SetDate() ", [&] { server.SetDate(QStringLiteral("1")); }},
        {" cJobServer.SetTime() ", [&] { server.SetTime(QStringLiteral("1")); }},
    };
    for (const auto &c : cases) {
        const Com::ComError error = errorOf(c.call);
        EXPECT_EQ(error.number(), 91);
        EXPECT_EQ(error.source(), QStringLiteral("Castowe") + QString::fromUtf8(c.label));
    }
    // The failed setters changed nothing in the record.
    EXPECT_EQ(element.xml(), before);
    // The user exists but wraps a null node, so its getters raise 91 too.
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
        server.SetServerXML(parse(QStringLiteral("<Server><JobId>%1</JobId></Server>").arg(QString::fromUtf8(c.text))));
        const Com::ComError error = errorOf([&] { server.GetJobId(); });
        EXPECT_EQ(error.number(), c.error) << c.text;
        // These errors carry the bare source, with no method label appended.
        EXPECT_EQ(error.source(), QStringLiteral("Castowe")) << c.text;
    }
    cJobServer empty;
    EXPECT_EQ(errorOf([&] { empty.GetJobId(); }).source(), QStringLiteral("Castowe"));
    // A null element is refused with 91 and SetServerXML's label.
    const Com::ComError error = errorOf([&] { empty.SetServerXML(Xml::Node()); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cJobServer.SetServerXML() "));
}
