/*
 * Checks the settings wrappers for one synchronization server and for the list of them. A
 * cSettingsServer holds a Server element whose Url and FunctionFile texts change together through
 * SetServerId. A cSettingsServers wraps a Servers element and hands out entries that share their
 * elements with that list. The tests cover how the function file name is derived, the errors
 * raised on missing elements, exact URL matching in the list, and a round trip through the
 * settings file in a temporary system folder.
 */
#include "designer/server/cSettingsServers.h"
#include "settings/cSettings.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TempSystemFolder.h"

using namespace Halvane;
using ModelTest::errorOf;
using ModelTest::parse;

namespace {

// Create runs before SetServerId because the record needs its Url and FunctionFile children first:
// the second test shows that SetServerId raises when FunctionFile is missing. After Create, both
// texts are written as CDATA sections.
std::shared_ptr<cSettingsServer> newServer(const QString &url)
{
    auto server = std::make_shared<cSettingsServer>();
    server->Create();
    server->SetServerId(url);
    return server;
}

// Collects the ids in collection order, so the comparisons below also check order and duplicates,
// not just membership.
QStringList urls(const cSettingsServers &list)
{
    QStringList found;
    for (const auto &server : list.GetServersAsCollection())
        found.append(server->GetServerId());
    return found;
}

} // namespace

TEST(SettingsServer, UrlAndFunctionFile)
{
    const struct {
        const char *url;
        const char *functionFile;
    } cases[] = {
        {"http://sync.example.com/ws", "syncexamplecom_ws.fnc"},
        {"http://a.b/c/d", "ab_c_d.fnc"},
        {"HTTP://A.b/c", "HTTP:__Ab_c.fnc"},
        {"https://x.y", "https:__xy.fnc"},
        {"http://o'neil.org", "o'neilorg.fnc"},
        {"", ".fnc"},
    };
    for (const auto &c : cases) {
        const auto server = newServer(QString::fromUtf8(c.url));
        EXPECT_EQ(server->GetServerId(), QString::fromUtf8(c.url));
        // The URL is streamed into the failure message, so a failing row names its own case.
        EXPECT_EQ(server->GetFunctionFileName(), QString::fromUtf8(c.functionFile)) << c.url;
    }

    // A second URL replaces the texts in the same sections.
    const auto server = newServer(QStringLiteral("http://first"));
    // A second SetServerId rewrites the existing Url and FunctionFile sections in place. The
    // expected XML still holds exactly one of each.
    server->SetServerId(QStringLiteral("http://second.net"));
    EXPECT_EQ(server->GetServerXML().xml(),
              QStringLiteral("<Server><Url><![CDATA[http://second.net]]></Url>"
                             "<FunctionFile><![CDATA[secondnet.fnc]]></FunctionFile></Server>"));

    // Hand-written plain text is read and replaced in place.
    cSettingsServer plain;
    plain.SetServerXML(parse(QStringLiteral("<Server><Url>http://h</Url><FunctionFile>h.fnc</FunctionFile></Server>")));
    EXPECT_EQ(plain.GetServerId(), QStringLiteral("http://h"));
    plain.SetServerId(QStringLiteral("http://k"));
    EXPECT_EQ(plain.GetServerXML().xml(),
              QStringLiteral("<Server><Url>http://k</Url><FunctionFile>k.fnc</FunctionFile></Server>"));
}

TEST(SettingsServer, MissingChildrenAndElementsFail)
{
    cSettingsServer noFunctionFile;
    noFunctionFile.SetServerXML(parse(QStringLiteral("<Server><Url/></Server>")));
    // errorOf catches the ComError that the call raises. Its source ends with the failing method's
    // tag, padded by a space on each side.
    const Com::ComError setError = errorOf([&] { noFunctionFile.SetServerId(QStringLiteral("http://u")); });
    EXPECT_TRUE(setError.source().endsWith(QStringLiteral(" cSettingsServer.SetServerId() ")));
    // The Url text has already changed when SetServerId fails on the missing FunctionFile, so the
    // failed call is only partly applied.
    EXPECT_EQ(noFunctionFile.GetServerId(), QStringLiteral("http://u"));
    EXPECT_TRUE(errorOf([&] { noFunctionFile.GetFunctionFileName(); })
                    .source()
                    .endsWith(QStringLiteral(" cSettingsServer.GetFunctionFileName() ")));

    // A record that never got an element: reading its id raises a nonzero error, while
    // GetServerXML returns a null node and raises nothing.
    const cSettingsServer nothing;
    EXPECT_NE(errorOf([&] { nothing.GetServerId(); }).number(), 0);
    EXPECT_TRUE(nothing.GetServerXML().isNull());

    cSettingsServers unwrapped;
    // A list without SetServersXML has no element, and every list operation raises a nonzero
    // error, including the read-only ones.
    for (const auto &call : std::initializer_list<std::function<void()>>{
             [&] { unwrapped.AddServer(newServer(QStringLiteral("http://a"))); },
             [&] { unwrapped.DeleteAllServers(); },
             [&] { unwrapped.DeleteServer(QStringLiteral("http://a")); },
             [&] { unwrapped.ExistServer(QStringLiteral("http://a")); },
             [&] { unwrapped.GetServer(QStringLiteral("http://a")); },
             [&] { unwrapped.GetServersAsCollection(); }})
        EXPECT_NE(errorOf(call).number(), 0);
}

TEST(SettingsServers, ListOperationsCompareUrlsExactly)
{
    cSettingsServers list;
    // A comment child is not an entry: the list reads as empty.
    list.SetServersXML(parse(QStringLiteral("<Servers><!-- kept by hand --></Servers>")));
    EXPECT_TRUE(urls(list).isEmpty());

    for (const char *url : {"http://a", "http://o'neil", "http://a", "http://b"})
        EXPECT_TRUE(list.AddServer(newServer(QString::fromUtf8(url))));
    EXPECT_EQ(urls(list), (QStringList{QStringLiteral("http://a"), QStringLiteral("http://o'neil"),
                                       QStringLiteral("http://a"), QStringLiteral("http://b")}));

    EXPECT_TRUE(list.ExistServer(QStringLiteral("http://o'neil")));
    // Lookup compares URLs exactly: a different case or a leading space finds nothing.
    EXPECT_FALSE(list.ExistServer(QStringLiteral("HTTP://A")));
    EXPECT_FALSE(list.ExistServer(QStringLiteral(" http://a")));
    // A URL that is not in the list gives nullptr rather than an error.
    EXPECT_EQ(list.GetServer(QStringLiteral("http://nowhere")), nullptr);

    // An entry handed out shares its element with the list.
    list.GetServer(QStringLiteral("http://a"))->SetServerId(QStringLiteral("http://c"));
    list.GetServersAsCollection().last()->SetServerId(QStringLiteral("http://d"));
    EXPECT_EQ(urls(list), (QStringList{QStringLiteral("http://c"), QStringLiteral("http://o'neil"),
                                       QStringLiteral("http://a"), QStringLiteral("http://d")}));

    EXPECT_TRUE(list.DeleteServer(QStringLiteral("http://o'neil")));
    // Deleting a URL that is not there still returns true and leaves the list as it was. The
    // apostrophe URL is found and removed like any other.
    EXPECT_TRUE(list.DeleteServer(QStringLiteral("http://nowhere")));
    EXPECT_EQ(urls(list), (QStringList{QStringLiteral("http://c"), QStringLiteral("http://a"),
                                       QStringLiteral("http://d")}));

    // DeleteAllServers empties the element completely, including the hand-kept comment, so no
    // child nodes remain.
    list.DeleteAllServers();
    EXPECT_FALSE(list.GetServersXML().hasChildNodes());
}

TEST(SettingsServers, AddedServerReachesTheSettingsFile)
{
    // The temporary system folder gives cSettings a fresh settings file for this test only.
    TestSupport::TempSystemFolder home;
    const Ilbrand::cSettings settings;
    cSettingsServers list;
    // The list wraps the servers node that the settings return. The result is written back as a
    // deep copy, and a second list rereads it from the settings, so the new entry must have
    // reached the stored settings.
    list.SetServersXML(settings.GetServers());
    ASSERT_FALSE(list.GetServersXML().isNull());
    const qsizetype before = list.GetServersAsCollection().size();
    list.AddServer(newServer(QStringLiteral("http://127.0.0.1:8080/sync")));
    settings.SetServers(list.GetServersXML().cloneNode(true));

    cSettingsServers reread;
    reread.SetServersXML(settings.GetServers());
    ASSERT_EQ(reread.GetServersAsCollection().size(), before + 1);
    EXPECT_EQ(reread.GetServersAsCollection().last()->GetFunctionFileName(), QStringLiteral("127001:8080_sync.fnc"));
}
