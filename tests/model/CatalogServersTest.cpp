/*
 * Tests the server record wrapper and the server list over XML built by record. The tests cover
 * field reads and writes, the user object that shares the record, how organizations are fetched
 * and replaced, errors on missing input, and the exact-match lookups of the list. Each test parses
 * a literal record and wraps it with wrap. It then checks both the wrapper's answers and the text
 * of the underlying element, because the wrappers write into the live element.
 */
#include "model/Items.h"
#include "model/cCatalogServers.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// Builds one Server element. The organizations go between ServerId and CatalogId, which makes them
// the second child, a position the tests check. %3 comes before %2 in the text, but arg fills
// placeholders by number, so the arguments stay in the order serverId, catalogId, organizations.
QString record(const QString &serverId, const QString &catalogId = QStringLiteral("1"),
               const QString &organizations = QStringLiteral("<Organizations/>"))
{
    return QStringLiteral("<Server><ServerId>%1</ServerId>%3<CatalogId>%2</CatalogId><LastUpdate><DateValue/>"
           "<TimeValue>t</TimeValue></LastUpdate><User><UsrId/><FirstName/><LastName/><Gender/>"
           "<EMail/></User></Server>").arg(serverId, catalogId, organizations);
}

// The wrapper holds the given element itself, so changes made through it show in the parsed tree.
std::shared_ptr<cCatalogServer> wrap(const Xml::Node &element)
{
    auto server = std::make_shared<cCatalogServer>();
    server->SetServerXML(element);
    return server;
}

// Lists the records in stored order as id=catalog id, so a reordering by modify or delete shows in
// one comparison.
QStringList catalogIds(const cCatalogServers &servers)
{
    QStringList found;
    for (const auto &server : servers.GetServersAsCollection())
        found.append(server->GetServerId() + u'=' + QString::number(server->GetCatalogId()));
    return found;
}

} // namespace

TEST(CatalogServer, FieldsUserAndOrganizations)
{
    const Xml::Node element = parse(record(QStringLiteral("http://s/"), QStringLiteral(""),
                                           QStringLiteral("<Organizations><Organization><OrgId>7</OrgId><UOId>1</UOId>"
                                           "<OrgDescription>o</OrgDescription><Profiles/></Organization>"
                                           "</Organizations>")));
    const auto server = wrap(element);
    EXPECT_EQ(server->GetXMLNode(), element);
    // An empty CatalogId cannot be read as a number, so the getter fails with a type mismatch that
    // names itself.
    const Com::ComError empty = errorOf([&] { server->GetCatalogId(); });
    EXPECT_EQ(empty.number(), Com::ErrTypeMismatch);
    EXPECT_TRUE(empty.source().endsWith(QStringLiteral(" cCatalogServer.GetCatalogId() ")));
    // Zero, a negative number and the largest qint32 are each written as plain digits and read
    // back unchanged.
    for (const qint32 id : {0, -3, 2147483647}) {
        server->SetCatalogId(id);
        EXPECT_EQ(element.selectSingleNode(QStringLiteral("CatalogId")).xml(),
                  QStringLiteral("<CatalogId>%1</CatalogId>").arg(id));
        EXPECT_EQ(server->GetCatalogId(), id);
    }
    // The date is written as an empty CDATA section while the time stays plain text, as the
    // expected XML shows.
    server->SetDate(QStringLiteral(""));
    server->SetTime(QStringLiteral(""));
    EXPECT_EQ(element.selectSingleNode(QStringLiteral("LastUpdate")).xml(),
              QStringLiteral("<LastUpdate><DateValue><![CDATA[]]></DateValue><TimeValue></TimeValue></LastUpdate>"));

    // The user shares the record's element and stays the same object until the next wrap.
    const auto user = server->GetUser();
    user->SetLastName(QStringLiteral("Doe"));
    EXPECT_EQ(element.selectSingleNode(QStringLiteral("User/LastName")).text(), QStringLiteral("Doe"));
    EXPECT_EQ(server->GetUser(), user);

    // Organizations: live, or a detached copy; replaced by a copy, last.
    const auto organizations = server->GetOrganizations();
    EXPECT_EQ(server->GetOrganizationsAsCollection().size(), 1);
    EXPECT_EQ(server->GetOrganizationsAsXML(), element.selectSingleNode(QStringLiteral("Organizations")));
    // Passing true gives a detached copy, so emptying it leaves the live list with its one
    // organization.
    const Xml::Node copy = server->GetOrganizationsAsXML(true);
    EXPECT_TRUE(copy.parentNode().isNull());
    Items::removeAll(copy);
    EXPECT_EQ(server->GetOrganizationsAsCollection().size(), 1);
    // Organizations is still the second child at this point.
    EXPECT_EQ(element.childNodes().item(1).nodeName(), QStringLiteral("Organizations"));
    // The old element goes, and a copy of the given one is appended as the last child. A new
    // organizations object is swapped in, while the one fetched earlier keeps its own separate
    // list.
    server->SetOrganizationsXML(copy);
    EXPECT_EQ(element.lastChild().xml(), QStringLiteral("<Organizations/>"));
    EXPECT_NE(element.lastChild(), copy);
    EXPECT_NE(server->GetOrganizations(), organizations);
    EXPECT_TRUE(server->GetOrganizationsAsCollection().isEmpty());
    EXPECT_EQ(organizations->GetOrganizationAsCollection().size(), 1);

    // Another name: the old list goes, the organizations object wraps nothing.
    server->SetOrganizationsXML(parse(QStringLiteral("<Other/>")));
    EXPECT_TRUE(server->GetOrganizationsAsXML().isNull());
    EXPECT_EQ(element.lastChild().nodeName(), QStringLiteral("Other"));
    const Com::ComError none = errorOf([&] { server->GetOrganizationsAsCollection(); });
    EXPECT_TRUE(none.source().endsWith(QStringLiteral(" cCatalogOrganizations.GetOrganizationAsCollection()  "
                                       "cCatalogServer.GetOrganizationsAsCollection() ")));
    EXPECT_EQ(errorOf([&] { server->GetOrganizationsAsXML(true); }).number(), Com::ErrObjectNotSet);
}

TEST(CatalogServer, OrganizationsGivenNothingLoseNothing)
{
    const Xml::Node element = parse(record(QStringLiteral("S")));
    const auto server = wrap(element);
    const QString before = element.xml();
    // A null element is refused before anything is removed, so the record keeps its text.
    const Com::ComError error = errorOf([&] { server->SetOrganizationsXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cCatalogServer.SetOrganizationsXML() ")));
    EXPECT_EQ(element.xml(), before);
}

TEST(CatalogServers, ExactKeysActOnTheFirstRecord)
{
    // The first two records share one server id with catalog ids 1 and 2; the third has another
    // id.
    const Xml::Node list = parse(QStringLiteral("<Servers>\n  ") + record(QStringLiteral("http://a/"), QStringLiteral("1"))
                                 + record(QStringLiteral("http://a/"), QStringLiteral("2")) + record(QStringLiteral("http://b"), QStringLiteral("3"))
                                 + QStringLiteral("</Servers>"));
    cCatalogServers servers;
    servers.SetServersXML(list);
    // Keys match exactly: a missing slash, other letter case or a trailing space finds nothing.
    for (const QString &key : {QStringLiteral("http://a"), QStringLiteral("HTTP://a/"), QStringLiteral("http://a/ ")}) {
        EXPECT_FALSE(servers.ExistServer(key)) << qPrintable(key);
        EXPECT_EQ(servers.GetServer(key), nullptr);
    }
    // With duplicate ids, lookup returns the first record.
    EXPECT_EQ(servers.GetServer(QStringLiteral("http://a/"))->GetCatalogId(), 1);

    const auto changed = wrap(parse(record(QStringLiteral("http://a/"), QStringLiteral("9"))));
    // ModifyServer drops the first record with that id and appends the changed one at the end, so
    // the catalog ids read 2, 3, 9.
    EXPECT_TRUE(servers.ModifyServer(changed));
    EXPECT_EQ(catalogIds(servers), (QStringList{QStringLiteral("http://a/=2"), QStringLiteral("http://b=3"), QStringLiteral("http://a/=9")}));
    // An id not in the list still returns true and is appended, as the later listing shows.
    EXPECT_TRUE(servers.ModifyServer(wrap(parse(record(QStringLiteral("http://c"), QStringLiteral("4"))))));
    EXPECT_TRUE(servers.DeleteServer(QStringLiteral("http://a/")));
    // Delete removes only the first match, so catalog id 2 goes and 9 stays; an absent id also
    // returns true.
    EXPECT_TRUE(servers.DeleteServer(QStringLiteral("none")));
    EXPECT_EQ(catalogIds(servers), (QStringList{QStringLiteral("http://b=3"), QStringLiteral("http://a/=9"), QStringLiteral("http://c=4")}));

    const auto added = wrap(parse(record(QStringLiteral("http://d"), QStringLiteral("5"))));
    EXPECT_TRUE(servers.AddServer(added));
    // The list stores a copy on add, so changing added afterwards leaves the stored record at 5,
    // while a record taken from the list writes through and 7 sticks.
    added->SetCatalogId(6);
    EXPECT_EQ(servers.GetServer(QStringLiteral("http://d"))->GetCatalogId(), 5);
    servers.GetServer(QStringLiteral("http://d"))->SetCatalogId(7);
    EXPECT_EQ(servers.GetServer(QStringLiteral("http://d"))->GetCatalogId(), 7);

    const QString before = list.xml();
    // A wrapper with no element, or a null pointer, is refused with ErrObjectNotSet, and the list
    // text stays the same.
    EXPECT_EQ(errorOf([&] { servers.AddServer(std::make_shared<cCatalogServer>()); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { servers.ModifyServer(nullptr); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(list.xml(), before);

    // A stray text node is appended so that DeleteAllServers must clear non-element children too;
    // afterwards the list has no child nodes at all.
    Xml::Node(list).appendChild(Xml::Document().createTextNode(QStringLiteral("\n")));
    EXPECT_TRUE(servers.DeleteAllServers());
    EXPECT_FALSE(list.hasChildNodes());
    EXPECT_TRUE(servers.GetServersAsCollection().isEmpty());

    // A list never given an element fails on lookup instead of reporting no match.
    cCatalogServers unbound;
    EXPECT_EQ(errorOf([&] { unbound.ExistServer(QStringLiteral("x")); }).number(), Com::ErrObjectNotSet);
}
