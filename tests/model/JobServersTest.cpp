#include "model/cJobServers.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

QString record(const QString &serverId, const QString &time = u"1"_s)
{
    return u"<Server><ServerId>%1</ServerId><JobId>1</JobId><LastUpdate><DateValue>1</DateValue>"
           "<TimeValue>%2</TimeValue></LastUpdate><User/></Server>"_s.arg(serverId, time);
}

std::shared_ptr<cJobServer> wrap(const Xml::Node &element)
{
    auto server = std::make_shared<cJobServer>();
    server->SetServerXML(element);
    return server;
}

QStringList keys(const cJobServers &servers)
{
    QStringList ids;
    for (const auto &server : servers.GetServersAsCollection())
        ids.append(server->GetServerId());
    return ids;
}

} // namespace

TEST(JobServers, ModifyMovesTheRecordLastOrAddsIt)
{
    const Xml::Node list = parse(u"<Servers>"_s + record(u"A"_s) + record(u"B"_s) + record(u"C"_s)
                                 + u"</Servers>"_s);
    cJobServers servers;
    servers.SetServersXML(list);
    EXPECT_EQ(servers.GetServersXML(), list);

    const auto changed = wrap(parse(record(u"B"_s, u"9"_s)));
    EXPECT_TRUE(servers.ModifyServer(changed));
    EXPECT_EQ(keys(servers), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
    EXPECT_EQ(servers.GetServer(u"B"_s)->GetTime(), u"9"_s);
    EXPECT_NE(servers.GetServer(u"B"_s)->GetXMLNode(), changed->GetXMLNode());

    EXPECT_TRUE(servers.ModifyServer(wrap(parse(record(u"D"_s)))));
    EXPECT_EQ(keys(servers), (QStringList{u"A"_s, u"C"_s, u"B"_s, u"D"_s}));
}

TEST(JobServers, ModifyWithTheStoredRecordItselfDetachesTheWrapper)
{
    const Xml::Node list = parse(u"<Servers>"_s + record(u"A"_s) + record(u"B"_s) + u"</Servers>"_s);
    cJobServers servers;
    servers.SetServersXML(list);
    const auto stored = servers.GetServer(u"A"_s);
    stored->SetDate(u"2"_s);
    EXPECT_TRUE(servers.ModifyServer(stored));
    EXPECT_EQ(keys(servers), (QStringList{u"B"_s, u"A"_s}));
    EXPECT_EQ(servers.GetServer(u"A"_s)->GetDate(), u"2"_s);
    stored->SetTime(u"8"_s);
    EXPECT_EQ(stored->GetTime(), u"8"_s);
    EXPECT_EQ(servers.GetServer(u"A"_s)->GetTime(), u"1"_s);
    EXPECT_TRUE(stored->GetXMLNode().parentNode().isNull());
}

TEST(JobServers, KeysMatchExactlyAndAddStoresCopies)
{
    const Xml::Node list = parse(u"<Servers/>"_s);
    cJobServers servers;
    servers.SetServersXML(list);
    const auto before = servers.GetServersAsCollection();
    const auto given = wrap(parse(record(u"http://s/x' or 'a'='a"_s)));
    EXPECT_TRUE(servers.AddServer(given));
    EXPECT_TRUE(servers.AddServer(given));
    given->SetJobId(5);
    EXPECT_EQ(list.childNodes().length(), 2);
    EXPECT_TRUE(before.isEmpty());
    EXPECT_EQ(servers.GetServersAsCollection().size(), 2);

    const QString key = u"http://s/x' or 'a'='a"_s;
    EXPECT_TRUE(servers.ExistServer(key));
    EXPECT_EQ(servers.GetServer(key)->GetXMLNode(), list.firstChild());
    EXPECT_EQ(servers.GetServer(key)->GetJobId(), 1);
    for (const QString &other : {u"HTTP://S/X' OR 'A'='A"_s, key + u'/', u"http://s/x"_s, u"x"_s}) {
        EXPECT_FALSE(servers.ExistServer(other)) << qPrintable(other);
        EXPECT_TRUE(servers.GetServer(other) == nullptr);
        EXPECT_TRUE(servers.DeleteServer(other));
    }
    EXPECT_EQ(list.childNodes().length(), 2);
    const Xml::Node second = list.lastChild();
    EXPECT_TRUE(servers.DeleteServer(key));
    EXPECT_EQ(list.childNodes().length(), 1);
    EXPECT_EQ(list.firstChild(), second);
}

TEST(JobServers, DeleteAllRemovesEveryChildAndOthersAreIgnored)
{
    Xml::Node list = parse(u"<Servers><Other><ServerId>A</ServerId></Other>"_s + record(u"A"_s)
                           + u"<!--note-->text</Servers>"_s);
    cJobServers servers;
    servers.SetServersXML(list);
    EXPECT_EQ(keys(servers), QStringList{u"A"_s});
    EXPECT_EQ(servers.GetServer(u"A"_s)->GetXMLNode().nodeName(), u"Server"_s);
    EXPECT_TRUE(servers.DeleteAllServers());
    EXPECT_FALSE(list.hasChildNodes());
    EXPECT_TRUE(servers.DeleteAllServers());
    EXPECT_FALSE(servers.ExistServer(u"A"_s));
    EXPECT_TRUE(servers.GetServersAsCollection().isEmpty());
}

TEST(JobServers, NothingWrappedOrEmptyRecordRaises91BeforeAnyChange)
{
    cJobServers empty;
    EXPECT_TRUE(empty.GetServersXML().isNull());
    const auto given = wrap(parse(u"<Server><ServerId>A</ServerId></Server>"_s));
    const struct {
        const char *label;
        std::function<void()> call;
    } cases[] = {
        {" cJobServers.AddServer() ", [&] { empty.AddServer(given); }},
        {" cJobServers.DeleteServer() ", [&] { empty.DeleteServer(u"A"_s); }},
        {" cJobServers.DeleteAllServers() ", [&] { empty.DeleteAllServers(); }},
        {" cJobServers.ExistServer() ", [&] { empty.ExistServer(u"A"_s); }},
        {" cJobServers.GetServer() ", [&] { empty.GetServer(u"A"_s); }},
        {" cJobServers.GetServersAsCollection() ", [&] { empty.GetServersAsCollection(); }},
        {" cJobServers.ModifyServer() ", [&] { empty.ModifyServer(given); }},
    };
    for (const auto &c : cases) {
        const Com::ComError error = errorOf(c.call);
        EXPECT_EQ(error.number(), 91) << c.label;
        EXPECT_EQ(error.source(), u"Castowe"_s + QString::fromUtf8(c.label));
    }

    const Xml::Node list = parse(u"<Servers>"_s + record(u"A"_s) + u"</Servers>"_s);
    const QString before = list.xml();
    cJobServers servers;
    servers.SetServersXML(list);
    EXPECT_EQ(errorOf([&] { servers.AddServer(std::make_shared<cJobServer>()); }).number(), 91);
    EXPECT_EQ(errorOf([&] { servers.ModifyServer(nullptr); }).number(), 91);
    const Com::ComError error = errorOf([&] { servers.ModifyServer(wrap(parse(u"<Server/>"_s))); });
    EXPECT_EQ(error.source(), u"Castowe cJobServer.GetServerId()  cJobServers.ModifyServer() "_s);
    EXPECT_EQ(list.xml(), before);
}
