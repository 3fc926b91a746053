/*
 * Checks cJobServers, which keeps Server records under one wrapped Servers element and finds them
 * by ServerId. Adding stores a copy of the given record. Modifying removes the stored record with
 * that id and appends a copy at the end, or simply appends when none exists. Lookups compare ids
 * as exact strings and return the first match, and deleting one id removes only its first record.
 * Deleting all clears every child node. Each method raises 91 before any change when nothing is
 * wrapped or the given record is empty.
 */
#include "model/cJobServers.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// Builds a complete Server record; only the id and the time vary.
QString record(const QString &serverId, const QString &time = QStringLiteral("1"))
{
    return QStringLiteral("<Server><ServerId>%1</ServerId><JobId>1</JobId><LastUpdate><DateValue>1</DateValue>"
           "<TimeValue>%2</TimeValue></LastUpdate><User/></Server>").arg(serverId, time);
}

std::shared_ptr<cJobServer> wrap(const Xml::Node &element)
{
    auto server = std::make_shared<cJobServer>();
    server->SetServerXML(element);
    return server;
}

// Lists the server ids in collection order, used to check where records end up.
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
    const Xml::Node list = parse(QStringLiteral("<Servers>") + record(QStringLiteral("A")) + record(QStringLiteral("B")) + record(QStringLiteral("C"))
                                 + QStringLiteral("</Servers>"));
    cJobServers servers;
    servers.SetServersXML(list);
    EXPECT_EQ(servers.GetServersXML(), list);

    // A separate record for B with time 9, wrapped outside the list.
    const auto changed = wrap(parse(record(QStringLiteral("B"), QStringLiteral("9"))));
    EXPECT_TRUE(servers.ModifyServer(changed));
    // B is taken out and its new copy appended, so the order goes from A, B, C to A, C, B.
    EXPECT_EQ(keys(servers), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(servers.GetServer(QStringLiteral("B"))->GetTime(), QStringLiteral("9"));
    // The stored B is a copy, not the node of the given record.
    EXPECT_NE(servers.GetServer(QStringLiteral("B"))->GetXMLNode(), changed->GetXMLNode());

    // An unknown id is appended, so Modify also adds.
    EXPECT_TRUE(servers.ModifyServer(wrap(parse(record(QStringLiteral("D"))))));
    EXPECT_EQ(keys(servers), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("D")}));
}

TEST(JobServers, ModifyWithTheStoredRecordItselfDetachesTheWrapper)
{
    const Xml::Node list = parse(QStringLiteral("<Servers>") + record(QStringLiteral("A")) + record(QStringLiteral("B")) + QStringLiteral("</Servers>"));
    cJobServers servers;
    servers.SetServersXML(list);
    // This wrapper holds the live node inside the list.
    const auto stored = servers.GetServer(QStringLiteral("A"));
    stored->SetDate(QStringLiteral("2"));
    EXPECT_TRUE(servers.ModifyServer(stored));
    // Modify with the stored wrapper itself still moves A last and keeps the date written through
    // it.
    EXPECT_EQ(keys(servers), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(servers.GetServer(QStringLiteral("A"))->GetDate(), QStringLiteral("2"));
    // After Modify, stored wraps the removed node, which now has no parent. Its later writes
    // therefore no longer reach the copy in the list, whose time stays 1.
    stored->SetTime(QStringLiteral("8"));
    EXPECT_EQ(stored->GetTime(), QStringLiteral("8"));
    EXPECT_EQ(servers.GetServer(QStringLiteral("A"))->GetTime(), QStringLiteral("1"));
    EXPECT_TRUE(stored->GetXMLNode().parentNode().isNull());
}

TEST(JobServers, KeysMatchExactlyAndAddStoresCopies)
{
    const Xml::Node list = parse(QStringLiteral("<Servers/>"));
    cJobServers servers;
    servers.SetServersXML(list);
    const auto before = servers.GetServersAsCollection();
    // The id holds quotes and spaces; the checks below show it is matched only as the identical
    // string.
    const auto given = wrap(parse(record(QStringLiteral("http://s/x' or 'a'='a"))));
    EXPECT_TRUE(servers.AddServer(given));
    // Adding the same wrapper twice gives two records; duplicates are not refused.
    EXPECT_TRUE(servers.AddServer(given));
    given->SetJobId(5);
    EXPECT_EQ(list.childNodes().length(), 2);
    // A collection taken earlier is not updated by later adds.
    EXPECT_TRUE(before.isEmpty());
    EXPECT_EQ(servers.GetServersAsCollection().size(), 2);

    const QString key = QStringLiteral("http://s/x' or 'a'='a");
    EXPECT_TRUE(servers.ExistServer(key));
    // GetServer returns the first of the two duplicates. Its job id stays 1 because the list holds
    // copies made before SetJobId(5).
    EXPECT_EQ(servers.GetServer(key)->GetXMLNode(), list.firstChild());
    EXPECT_EQ(servers.GetServer(key)->GetJobId(), 1);
    // A case change, an extra slash, a prefix and an unrelated id all miss. Deleting a missing id
    // still returns true and removes nothing.
    for (const QString &other : {QStringLiteral("HTTP://S/X' OR 'A'='A"), key + u'/', QStringLiteral("http://s/x"), QStringLiteral("x")}) {
        EXPECT_FALSE(servers.ExistServer(other)) << qPrintable(other);
        EXPECT_TRUE(servers.GetServer(other) == nullptr);
        EXPECT_TRUE(servers.DeleteServer(other));
    }
    EXPECT_EQ(list.childNodes().length(), 2);
    const Xml::Node second = list.lastChild();
    // Only the first duplicate is removed, and the second remains as the sole child.
    EXPECT_TRUE(servers.DeleteServer(key));
    EXPECT_EQ(list.childNodes().length(), 1);
    EXPECT_EQ(list.firstChild(), second);
}

TEST(JobServers, DeleteAllRemovesEveryChildAndOthersAreIgnored)
{
    // The Other element has ServerId A, but only Server elements count. The comment and the text
    // are children of the list too.
    Xml::Node list = parse(QStringLiteral("<Servers><Other><ServerId>A</ServerId></Other>") + record(QStringLiteral("A"))
                           + QStringLiteral("<!--note-->text</Servers>"));
    cJobServers servers;
    servers.SetServersXML(list);
    EXPECT_EQ(keys(servers), QStringList{QStringLiteral("A")});
    EXPECT_EQ(servers.GetServer(QStringLiteral("A"))->GetXMLNode().nodeName(), QStringLiteral("Server"));
    // DeleteAllServers removes every child node, not just Server records.
    EXPECT_TRUE(servers.DeleteAllServers());
    EXPECT_FALSE(list.hasChildNodes());
    // On an already empty list it still returns true.
    EXPECT_TRUE(servers.DeleteAllServers());
    EXPECT_FALSE(servers.ExistServer(QStringLiteral("A")));
    EXPECT_TRUE(servers.GetServersAsCollection().isEmpty());
}

TEST(JobServers, NothingWrappedOrEmptyRecordRaises91BeforeAnyChange)
{
    cJobServers empty;
    EXPECT_TRUE(empty.GetServersXML().isNull());
    const auto given = wrap(parse(QStringLiteral("<Server><ServerId>A</ServerId></Server>")));
    const struct {
        const char *label;
        std::function<void()> call;
    } cases[] = {
        {" cJobServers.AddServer() ", [&] { empty.AddServer(given); }},
        {" cJobServers.DeleteServer() ", [&] { empty.DeleteServer(QStringLiteral("A")); }},
        {" cJobServers.DeleteAllServers() ", [&] { empty.DeleteAllServers(); }},
        {" cJobServers.ExistServer() ", [&] { empty.ExistServer(QStringLiteral("A")); }},
        {" cJobServers.GetServer() ", [&] { empty.GetServer(QStringLiteral("A")); }},
        {" cJobServers.GetServersAsCollection() ", [&] { empty.GetServersAsCollection(); }},
        {" cJobServers.ModifyServer() ", [&] { empty.ModifyServer(given); }},
    };
    for (const auto &c : cases) {
        const Com::ComError error = errorOf(c.call);
        EXPECT_EQ(error.number(), 91) << c.label;
        EXPECT_EQ(error.source(), QStringLiteral("Castowe") + QString::fromUtf8(c.label));
    }

    const Xml::Node list = parse(QStringLiteral("<Servers>") + record(QStringLiteral("A")) + QStringLiteral("</Servers>"));
    const QString before = list.xml();
    cJobServers servers;
    servers.SetServersXML(list);
    // A server that wraps nothing is refused on add.
    EXPECT_EQ(errorOf([&] { servers.AddServer(std::make_shared<cJobServer>()); }).number(), 91);
    EXPECT_EQ(errorOf([&] { servers.ModifyServer(nullptr); }).number(), 91);
    // A record with no ServerId fails inside GetServerId, so the trail names that method before
    // ModifyServer.
    const Com::ComError error = errorOf([&] { servers.ModifyServer(wrap(parse(QStringLiteral("<Server/>")))); });
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cJobServer.GetServerId()  cJobServers.ModifyServer() "));
    // None of the failed calls changed the list.
    EXPECT_EQ(list.xml(), before);
}
