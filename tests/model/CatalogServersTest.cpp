#include "model/Items.h"
#include "model/cCatalogServers.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

QString record(const QString &serverId, const QString &catalogId = u"1"_s,
               const QString &organizations = u"<Organizations/>"_s)
{
    return u"<Server><ServerId>%1</ServerId>%3<CatalogId>%2</CatalogId><LastUpdate><DateValue/>"
           "<TimeValue>t</TimeValue></LastUpdate><User><UsrId/><FirstName/><LastName/><Gender/>"
           "<EMail/></User></Server>"_s.arg(serverId, catalogId, organizations);
}

std::shared_ptr<cCatalogServer> wrap(const Xml::Node &element)
{
    auto server = std::make_shared<cCatalogServer>();
    server->SetServerXML(element);
    return server;
}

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
    const Xml::Node element = parse(record(u"http://s/"_s, u""_s,
                                           u"<Organizations><Organization><OrgId>7</OrgId><UOId>1</UOId>"
                                           "<OrgDescription>o</OrgDescription><Profiles/></Organization>"
                                           "</Organizations>"_s));
    const auto server = wrap(element);
    EXPECT_EQ(server->GetXMLNode(), element);
    const Com::ComError empty = errorOf([&] { server->GetCatalogId(); });
    EXPECT_EQ(empty.number(), Com::ErrTypeMismatch);
    EXPECT_TRUE(empty.source().endsWith(u" cCatalogServer.GetCatalogId() "_s));
    for (const qint32 id : {0, -3, 2147483647}) {
        server->SetCatalogId(id);
        EXPECT_EQ(element.selectSingleNode(u"CatalogId"_s).xml(),
                  u"<CatalogId>%1</CatalogId>"_s.arg(id));
        EXPECT_EQ(server->GetCatalogId(), id);
    }
    server->SetDate(u""_s);
    server->SetTime(u""_s);
    EXPECT_EQ(element.selectSingleNode(u"LastUpdate"_s).xml(),
              u"<LastUpdate><DateValue><![CDATA[]]></DateValue><TimeValue></TimeValue></LastUpdate>"_s);

    // The user shares the record's element and stays the same object until the next wrap.
    const auto user = server->GetUser();
    user->SetLastName(u"Doe"_s);
    EXPECT_EQ(element.selectSingleNode(u"User/LastName"_s).text(), u"Doe"_s);
    EXPECT_EQ(server->GetUser(), user);

    // Organizations: live, or a detached copy; replaced by a copy, last.
    const auto organizations = server->GetOrganizations();
    EXPECT_EQ(server->GetOrganizationsAsCollection().size(), 1);
    EXPECT_EQ(server->GetOrganizationsAsXML(), element.selectSingleNode(u"Organizations"_s));
    const Xml::Node copy = server->GetOrganizationsAsXML(true);
    EXPECT_TRUE(copy.parentNode().isNull());
    Items::removeAll(copy);
    EXPECT_EQ(server->GetOrganizationsAsCollection().size(), 1);
    EXPECT_EQ(element.childNodes().item(1).nodeName(), u"Organizations"_s);
    server->SetOrganizationsXML(copy);
    EXPECT_EQ(element.lastChild().xml(), u"<Organizations/>"_s);
    EXPECT_NE(element.lastChild(), copy);
    EXPECT_NE(server->GetOrganizations(), organizations);
    EXPECT_TRUE(server->GetOrganizationsAsCollection().isEmpty());
    EXPECT_EQ(organizations->GetOrganizationAsCollection().size(), 1);

    // Another name: the old list goes, the organizations object wraps nothing.
    server->SetOrganizationsXML(parse(u"<Other/>"_s));
    EXPECT_TRUE(server->GetOrganizationsAsXML().isNull());
    EXPECT_EQ(element.lastChild().nodeName(), u"Other"_s);
    const Com::ComError none = errorOf([&] { server->GetOrganizationsAsCollection(); });
    EXPECT_TRUE(none.source().endsWith(u" cCatalogOrganizations.GetOrganizationAsCollection()  "
                                       "cCatalogServer.GetOrganizationsAsCollection() "_s));
    EXPECT_EQ(errorOf([&] { server->GetOrganizationsAsXML(true); }).number(), Com::ErrObjectNotSet);
}

TEST(CatalogServer, OrganizationsGivenNothingLoseNothing)
{
    const Xml::Node element = parse(record(u"S"_s));
    const auto server = wrap(element);
    const QString before = element.xml();
    const Com::ComError error = errorOf([&] { server->SetOrganizationsXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cCatalogServer.SetOrganizationsXML() "_s));
    EXPECT_EQ(element.xml(), before);
}

TEST(CatalogServers, ExactKeysActOnTheFirstRecord)
{
    const Xml::Node list = parse(u"<Servers>\n  "_s + record(u"http://a/"_s, u"1"_s)
                                 + record(u"http://a/"_s, u"2"_s) + record(u"http://b"_s, u"3"_s)
                                 + u"</Servers>"_s);
    cCatalogServers servers;
    servers.SetServersXML(list);
    for (const QString &key : {u"http://a"_s, u"HTTP://a/"_s, u"http://a/ "_s}) {
        EXPECT_FALSE(servers.ExistServer(key)) << qPrintable(key);
        EXPECT_EQ(servers.GetServer(key), nullptr);
    }
    EXPECT_EQ(servers.GetServer(u"http://a/"_s)->GetCatalogId(), 1);

    const auto changed = wrap(parse(record(u"http://a/"_s, u"9"_s)));
    EXPECT_TRUE(servers.ModifyServer(changed));
    EXPECT_EQ(catalogIds(servers), (QStringList{u"http://a/=2"_s, u"http://b=3"_s, u"http://a/=9"_s}));
    EXPECT_TRUE(servers.ModifyServer(wrap(parse(record(u"http://c"_s, u"4"_s)))));
    EXPECT_TRUE(servers.DeleteServer(u"http://a/"_s));
    EXPECT_TRUE(servers.DeleteServer(u"none"_s));
    EXPECT_EQ(catalogIds(servers), (QStringList{u"http://b=3"_s, u"http://a/=9"_s, u"http://c=4"_s}));

    const auto added = wrap(parse(record(u"http://d"_s, u"5"_s)));
    EXPECT_TRUE(servers.AddServer(added));
    added->SetCatalogId(6);
    EXPECT_EQ(servers.GetServer(u"http://d"_s)->GetCatalogId(), 5);
    servers.GetServer(u"http://d"_s)->SetCatalogId(7);
    EXPECT_EQ(servers.GetServer(u"http://d"_s)->GetCatalogId(), 7);

    const QString before = list.xml();
    EXPECT_EQ(errorOf([&] { servers.AddServer(std::make_shared<cCatalogServer>()); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { servers.ModifyServer(nullptr); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(list.xml(), before);

    Xml::Node(list).appendChild(Xml::Document().createTextNode(u"\n"_s));
    EXPECT_TRUE(servers.DeleteAllServers());
    EXPECT_FALSE(list.hasChildNodes());
    EXPECT_TRUE(servers.GetServersAsCollection().isEmpty());

    cCatalogServers unbound;
    EXPECT_EQ(errorOf([&] { unbound.ExistServer(u"x"_s); }).number(), Com::ErrObjectNotSet);
}
