/*
 * Checks the helpers of ConnectSteps and OrganizationsChoice with GoogleTest. The checks cover URL
 * normalisation and completeness, log and error text building, credential masking and server-list
 * matching. They also cover recording servers in the settings file and turning a server's
 * organization list into marked choices and back into XML. Tests that touch settings first create
 * a TempSystemFolder, so each one reads and writes a settings file under its own temporary folder.
 */
#include "designer/server/ConnectSteps.h"
#include "designer/server/OrganizationsChoice.h"
#include "model/cCatalogOrganizations.h"
#include "settings/cSettings.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>

using namespace Halvane;
using ModelTest::errorOf;
using ModelTest::parse;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison rather than a crash.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings file that ConnectSteps reads lies in the temporary folder; the test at 276 relies
// on it already holding an empty Servers element.
QString settingsFile(const TestSupport::TempSystemFolder &home)
{
    return home.filePath(QStringLiteral("Ilbrand.xml"));
}

} // namespace

TEST(ConnectSteps, TheUrlIsNormalisedThenChecked)
{
    const struct {
        const char *typed;
        const char *url;
        bool complete;
    } cases[] = {
        {"  HTTP://Sync.Example.org\\Jobs//  ", "http://sync.example.org/jobs", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080", true},
        {"http://o'neil.org/a\\b\\", "http://o'neil.org/a/b", true},
        {"http://", "http:", false},
        {"http:////", "http:", false},
        {"http:/", "http:", false},
        {"https://x.org", "https://x.org", false},
        {"ftp://x.org", "ftp://x.org", false},
        {"", "", false},
        {"  \\\\  ", "", false},
    };
    for (const auto &c : cases) {
        const QString url = ConnectSteps::normaliseUrl(QString::fromUtf8(c.typed));
        EXPECT_EQ(url, QString::fromUtf8(c.url)) << c.typed;
        EXPECT_EQ(ConnectSteps::isCompleteUrl(url), c.complete) << c.typed;
    }
}

// Per the expected texts: an empty log gets the status plus CRLF, and a whitespace-only log with
// no status gives just CRLF. A log that already holds text gets a CRLF, a 90-dash separator line
// and then the status. failureLines keeps the source untrimmed.
TEST(ConnectSteps, LogLinesOfAttempts)
{
    const QString dashes(90, QLatin1Char('-'));
    EXPECT_EQ(ConnectSteps::attemptLines(QString(), QStringLiteral("Busy")), QStringLiteral("Busy\r\n"));
    EXPECT_EQ(ConnectSteps::attemptLines(QStringLiteral("  \r\n "), QString()), QStringLiteral("\r\n"));
    EXPECT_EQ(ConnectSteps::attemptLines(QStringLiteral("Busy\r\nError: 1"), QStringLiteral("Busy")),
              QStringLiteral("\r\n") + dashes + QStringLiteral("\r\nBusy\r\n"));
    EXPECT_EQ(ConnectSteps::failureLines(QStringLiteral("1001"), QStringLiteral("Refused"), QStringLiteral(" a.b() ")),
              QStringLiteral("Error: 1001\r\nDescription: Refused\r\nSource:  a.b() "));
}

// The password "ana-pw" begins with the user name, and the expected text shows it masked whole
// rather than left as "****-pw". Empty credentials must leave the text untouched.
TEST(ConnectSteps, CredentialsAreMaskedInErrorTexts)
{
    EXPECT_EQ(ConnectSteps::withoutCredentials(QStringLiteral("User ana with ana-pw refused"), QStringLiteral("ana"),
                                               QStringLiteral("ana-pw")),
              QStringLiteral("User **** with **** refused"));
    EXPECT_EQ(ConnectSteps::withoutCredentials(QStringLiteral("Refused"), QString(), QString()),
              QStringLiteral("Refused"));
}

// Matching ignores case and surrounding spaces but nothing else, so a trailing slash makes a
// different server; an empty list never matches.
TEST(ConnectSteps, ListedServersCompareTrimmedWithoutCase)
{
    const QStringList listed = {QStringLiteral("http://a.org"), QStringLiteral(" HTTP://B.org ")};
    EXPECT_TRUE(ConnectSteps::listsServer(listed, QStringLiteral("http://b.org")));
    EXPECT_TRUE(ConnectSteps::listsServer(listed, QStringLiteral(" HTTP://A.ORG")));
    EXPECT_FALSE(ConnectSteps::listsServer(listed, QStringLiteral("http://a.org/")));
    EXPECT_FALSE(ConnectSteps::listsServer({}, QStringLiteral("http://a.org")));
}

TEST(ConnectSteps, ANewServerIsRecordedInTheSettingsFile)
{
    TestSupport::TempSystemFolder home;
    EXPECT_TRUE(ConnectSteps::knownServers().isEmpty());
    ConnectSteps::recordServer(QStringLiteral("http://sync.example.org/jobs"));
    ConnectSteps::recordServer(QStringLiteral("http://o'neil.org"));
    EXPECT_EQ(ConnectSteps::knownServers(),
              QStringList({QStringLiteral("http://sync.example.org/jobs"), QStringLiteral("http://o'neil.org")}));
    const Xml::Node servers = Ilbrand::cSettings().GetServers();
    EXPECT_EQ(servers.selectSingleNode(QStringLiteral("Server/FunctionFile")).text(),
              QStringLiteral("syncexampleorg_jobs.fnc"));
}

// With the Servers element removed, listing gives nothing and recording fails with error 91. That
// error names Settings/Servers and its source ends in ConnectSteps.recordServer(). The file must
// be left byte for byte as written.
TEST(ConnectSteps, ASettingsFileWithoutServersIsLeftAlone)
{
    TestSupport::TempSystemFolder home;
    QByteArray text = readAll(settingsFile(home));
    ASSERT_TRUE(text.contains("<Servers/>"));
    text.replace("<Servers/>", "");
    {
        QFile file(settingsFile(home));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    EXPECT_TRUE(ConnectSteps::knownServers().isEmpty());
    const Com::ComError error = errorOf([] { ConnectSteps::recordServer(QStringLiteral("http://a.org")); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.description().contains(QLatin1String("Settings/Servers"))) << qPrintable(error.description());
    EXPECT_TRUE(error.source().endsWith(QLatin1String(" ConnectSteps.recordServer() ")));
    EXPECT_EQ(readAll(settingsFile(home)), text);
}

namespace {

// A choice with no profiles; tests that need profiles assign them afterwards.
OrganizationChoice organization(const char *description, const char *orgId, const char *uoId)
{
    return {QString::fromUtf8(description), QString::fromUtf8(orgId), QString::fromUtf8(uoId), {}};
}

// Renders each choice as "org/uo:" followed by each profile id with + when marked and - when not,
// so a whole offer compares as one string list.
QStringList marks(const QList<OrganizationChoice> &offered)
{
    QStringList shown;
    for (const OrganizationChoice &entry : offered) {
        QString line = entry.orgId + QLatin1Char('/') + entry.uoId + QLatin1Char(':');
        for (const OrganizationChoice::Profile &profile : entry.profiles)
            line += QLatin1Char(' ') + profile.id + (profile.marked ? QStringLiteral("+") : QStringLiteral("-"));
        shown.append(line);
    }
    return shown;
}

} // namespace

// Only the offered profiles SALES and STOCK appear, so GONE is dropped. Organization 9/90 is
// absent from the server and disappears, and 2/21 does not mark the server's 2/20. The repeat of
// 1/10 stays unmarked and keeps the server's description.
TEST(OrganizationsChoice, TheOfferMarksTheCurrentChoiceThatIsStillOffered)
{
    TestSupport::TempSystemFolder home;
    Castowe::cCatalogOrganizations current;
    current.SetOrganizationsXML(parse(QStringLiteral(
        "<Organizations>"
        "<Organization><OrgId>1</OrgId><UOId>10</UOId><OrgDescription>Head</OrgDescription>"
        "<Profiles><Profile><PrfId>SALES</PrfId></Profile><Profile><PrfId>GONE</PrfId></Profile></Profiles></Organization>"
        "<Organization><OrgId>9</OrgId><UOId>90</UOId><OrgDescription>Closed</OrgDescription>"
        "<Profiles><Profile><PrfId>SALES</PrfId></Profile></Profiles></Organization>"
        "<Organization><OrgId>2</OrgId><UOId>21</UOId><OrgDescription>Other unit</OrgDescription>"
        "<Profiles><Profile><PrfId>STOCK</PrfId></Profile></Profiles></Organization>"
        "</Organizations>")));
    const QList<OrganizationChoice> server = {organization("Head", "1", "10"), organization("Plant", "2", "20"),
                                              organization("Head again", "1", "10")};
    const QList<OrganizationChoice> offered = OrganizationsChoice::offer(
        server, {QStringLiteral("SALES"), QStringLiteral("STOCK")}, current);
    // The unit 21 is not the server's 20; an organization listed twice is marked at its first place.
    EXPECT_EQ(marks(offered), QStringList({QStringLiteral("1/10: SALES+ STOCK-"), QStringLiteral("2/20: SALES- STOCK-"),
                                           QStringLiteral("1/10: SALES- STOCK-")}));
    EXPECT_EQ(offered[2].description, QStringLiteral("Head again"));
    EXPECT_TRUE(OrganizationsChoice::offer({}, {QStringLiteral("SALES")}, current).isEmpty());
}

// Every choice becomes an organization, including duplicates and those with no marked profile, and
// only marked profiles are written. Descriptions and ids pass through verbatim, so " 1 " stays
// untrimmed and "A|||B" stays whole; an empty choice gives an empty Organizations element.
TEST(OrganizationsChoice, TheBuiltListHoldsEveryOrganizationAndItsMarkedProfiles)
{
    TestSupport::TempSystemFolder home;
    QList<OrganizationChoice> choice = {organization("A|||B", " 1 ", "10"), organization("Plant", "2", "20"),
                                        organization("Twice", "2", "20")};
    choice[0].profiles = {{QStringLiteral("SALES"), true}, {QStringLiteral("STOCK"), false}};
    choice[1].profiles = {{QStringLiteral("SALES"), false}, {QStringLiteral("STOCK"), false}};
    choice[2].profiles = {{QStringLiteral("SALES"), false}, {QStringLiteral("STOCK"), true}};
    const Xml::Node built = OrganizationsChoice::build(choice);
    ASSERT_FALSE(built.isNull());
    Castowe::cCatalogOrganizations list;
    list.SetOrganizationsXML(built);
    QStringList shown;
    for (const auto &entry : list.GetOrganizationAsCollection()) {
        QString line = entry->GetDescription() + QLatin1Char('/') + entry->GetOrgId() + QLatin1Char('/')
            + entry->GetUoId() + QLatin1Char(':');
        for (const auto &profile : entry->GetProfilesAsCollection())
            line += QLatin1Char(' ') + profile->GetProfileId();
        shown.append(line);
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("A|||B/ 1 /10: SALES"), QStringLiteral("Plant/2/20:"),
                                  QStringLiteral("Twice/2/20: STOCK")}));
    EXPECT_EQ(OrganizationsChoice::build({}).xml(), QStringLiteral("<Organizations/>"));
}

// Replacing keeps the very element the list was given, so the enclosing Server record sees the new
// content while the old 1/10 entry is gone.
TEST(OrganizationsChoice, ReplacingKeepsTheCallersElement)
{
    TestSupport::TempSystemFolder home;
    const Xml::Node record = parse(QStringLiteral(
        "<Server><Organizations><Organization><OrgId>1</OrgId><UOId>10</UOId><OrgDescription>Head</OrgDescription>"
        "<Profiles/></Organization></Organizations></Server>"));
    const Xml::Node element = record.selectSingleNode(QStringLiteral("Organizations"));
    Castowe::cCatalogOrganizations list;
    list.SetOrganizationsXML(element);
    QList<OrganizationChoice> choice = {organization("Plant", "2", "20")};
    choice[0].profiles = {{QStringLiteral("SALES"), true}};
    OrganizationsChoice::replace(list, OrganizationsChoice::build(choice));
    EXPECT_EQ(list.GetXMLNode(), element);
    EXPECT_FALSE(list.ExistOrganization(QStringLiteral("1"), QStringLiteral("10")));
    EXPECT_EQ(record.selectSingleNode(QStringLiteral("Organizations/Organization/Profiles/Profile/PrfId")).text(),
              QStringLiteral("SALES"));
}
