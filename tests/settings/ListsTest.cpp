/*
 * Tests cSettings members that hand out and store whole lists from the settings file. Connection,
 * Servers, Languages and Catalogs come back as copies the caller may change without affecting the
 * file or later readers. Replacing setters keep the element's place among the root's children. An
 * absent element gives a null node or error 91, depending on the member. Also covered are recent
 * files, the documentation language, the Jobs and Dispatchers list files, and writes that change
 * nothing, which must not replace the file. useFixture restores the fixture's settings before each
 * test.
 */
#include "settings/cSettings.h"
#include "tests/settings/SettingsFixture.h"

#include <QFile>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <utime.h>

using namespace SettingsTests;
using Ilbrand::cSettings;

class Lists : public SettingsTest {
protected:
    void SetUp() override { useFixture(); }

    // Reads the settings file as it stands on disk, apart from any cSettings object.
    Xml::Document settingsDocument() const
    {
        Xml::Document document;
        EXPECT_TRUE(document.load(settingsPath()));
        return document;
    }
    // Names of the root's children in order, used to show that setters replace elements in place.
    QStringList rootChildren() const
    {
        QStringList names;
        for (const Xml::Node &child : settingsDocument().documentElement().childNodes())
            names.append(child.nodeName());
        return names;
    }
};

TEST_F(Lists, ConnectionCopiesAreIndependent)
{
    const QByteArray before = readFile(settingsPath());
    Xml::Node first = cSettings().GetConnection();
    const Xml::Node second = cSettings().GetConnection();
    // Two reads give distinct nodes, and changing one affects neither the other nor the file.
    EXPECT_NE(first, second);
    first.selectSingleNode(QStringLiteral("ProxyServer")).setText(QStringLiteral("changed"));
    EXPECT_EQ(second.selectSingleNode(QStringLiteral("ProxyServer")).text(), QStringLiteral("proxy.example"));
    EXPECT_EQ(readFile(settingsPath()), before);

    // Storing the changed copy makes the next read return it.
    cSettings().SetConnection(first);
    EXPECT_EQ(cSettings().GetConnection().selectSingleNode(QStringLiteral("ProxyServer")).text(),
              QStringLiteral("changed"));
}

TEST_F(Lists, ReplacingSettersKeepThePlaceOfTheOldElement)
{
    const QStringList order = rootChildren();
    Xml::Node servers = cSettings().GetServers();
    ASSERT_TRUE(servers);
    // A deep clone, so changing its Url leaves the first server untouched.
    Xml::Node server = servers.firstChild().cloneNode(true);
    server.selectSingleNode(QStringLiteral("Url")).setText(QStringLiteral("http://127.0.0.1/b"));
    servers.appendChild(server);

    // Changes to the returned element stay out of the file until it is stored.
    EXPECT_EQ(cSettings().GetServers().childNodes().length(), 1);
    // Storing puts both servers in the file, and the root's children keep their order.
    cSettings().SetServers(servers);
    EXPECT_EQ(cSettings().GetServers().childNodes().length(), 2);
    EXPECT_EQ(rootChildren(), order);

    Xml::Node languages = cSettings().GetLanguages();
    // The fixture's Languages list has one child. Removing it and storing the list leaves an empty
    // element in the same place.
    languages.removeChild(languages.firstChild());
    EXPECT_EQ(cSettings().GetLanguages().childNodes().length(), 1);
    cSettings().SetLanguages(languages);
    EXPECT_FALSE(cSettings().GetLanguages().hasChildNodes());
    EXPECT_EQ(rootChildren(), order);
}

TEST_F(Lists, ReplacingSettersFailWithoutAnElementAndWriteNothing)
{
    using Setter = void (cSettings::*)(const Xml::Node &) const;
    // Each case names a setter, an element to delete from the file first, and whether to pass a
    // null node. Every case must fail with 91 and leave the file's bytes unchanged.
    const struct {
        Setter set;
        const char *element; // removed from the file first, when given
        bool giveNothing;
        const char *label;
    } cases[] = {
        {&cSettings::SetServers, "Servers", false, " cSettings.SetServers() "},
        {&cSettings::SetLanguages, "Languages", false, " cSettings.SetLanguages() "},
        {&cSettings::SetConnection, "Connection", false, " cSettings.SetConnection() "},
        {&cSettings::SetServers, nullptr, true, " cSettings.SetServers() "},
        {&cSettings::SetConnection, nullptr, true, " cSettings.SetConnection() "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Restores the fixture for each case, because the previous case rewrote the settings file.
        useFixture();
        Xml::Document document = settingsDocument();
        if (c.element) {
            Xml::Node root = document.documentElement();
            root.removeChild(root.selectSingleNode(QString::fromLatin1(c.element)));
            writeFile(settingsPath(), document.xml().toUtf8());
        }
        const QByteArray before = readFile(settingsPath());
        Xml::Document given;
        ASSERT_TRUE(given.loadXML(QStringLiteral("<Servers/>")));
        // A valid element is passed when the stored element is missing, and a null node when it is
        // present, so each cause of failure is tested on its own.
        const Xml::Node argument = c.giveNothing ? Xml::Node() : given.documentElement();
        const Com::ComError error = errorOf([&] { (cSettings().*c.set)(argument); });
        EXPECT_EQ(error.number(), 91);
        EXPECT_TRUE(error.source().endsWith(QString::fromLatin1(c.label)));
        EXPECT_EQ(readFile(settingsPath()), before);
    }
}

TEST_F(Lists, ListsThatMayBeAbsentGiveNothing)
{
    writeSettings(QStringLiteral("<Settings><Paths/></Settings>"));
    // Servers and Languages give a null node when their element is missing, while every other
    // getter listed raises 91.
    EXPECT_TRUE(cSettings().GetServers().isNull());
    EXPECT_TRUE(cSettings().GetLanguages().isNull());
    for (const auto &call : std::initializer_list<std::function<void()>>{
             [] { cSettings().GetCatalogs(); }, [] { cSettings().GetConnection(); },
             [] { cSettings().GetRecentUsed(); }, [] { cSettings().GetJobs(); },
             [] { cSettings().GetDispatchers(); }, [] { cSettings().GetDocumentationDefaultLanguage(); }})
        EXPECT_EQ(errorOf(call).number(), 91);
}

TEST_F(Lists, CatalogsAreACopy)
{
    Xml::Node catalogs = cSettings().GetCatalogs();
    EXPECT_EQ(catalogs.selectSingleNode(QStringLiteral("Catalog/InterfaceType")).text(), QStringLiteral("GENERAL"));
    // Each call returns a new copy, so two reads compare unequal.
    EXPECT_NE(catalogs, cSettings().GetCatalogs());
}

// A list handed out is the caller's to change (the options pages edit them before saving): the
// next reader gets the list as the file holds it, whether the file was parsed again or not.
TEST_F(Lists, ListsHandedOutAreTheCallersOwn)
{
    // Moves the file's times a minute into the past, so the check holds whether or not a reader
    // parses the file again.
    const utimbuf settled{::time(nullptr) - 60, ::time(nullptr) - 60};
    ASSERT_EQ(::utime(QFile::encodeName(settingsPath()).constData(), &settled), 0);
    const QByteArray before = readFile(settingsPath());
    const std::pair<const char *, std::function<Xml::Node()>> getters[] = {
        {"Servers", [] { return cSettings().GetServers(); }},
        {"Languages", [] { return cSettings().GetLanguages(); }},
        {"Catalogs", [] { return cSettings().GetCatalogs(); }},
    };
    for (const auto &[name, get] : getters) {
        SCOPED_TRACE(name);
        const Xml::Node held = get();
        const QString stored = held.xml();
        Xml::Node list = get();
        ASSERT_FALSE(list.isNull());
        // Emptying one copy must leave both the earlier copy and a later read as stored.
        while (list.hasChildNodes())
            list.removeChild(list.firstChild());
        EXPECT_EQ(held.xml(), stored);
        EXPECT_EQ(get().xml(), stored);
    }
    EXPECT_EQ(readFile(settingsPath()), before);
}

TEST_F(Lists, RecentFiles)
{
    cSettings().DeleteAllRecentUsed();
    EXPECT_TRUE(cSettings().GetRecentUsed().isEmpty());
    // Deleting an empty list still writes the file (the hand-written line breaks go).
    writeSettings(QString::fromUtf8(fixtureSettings)
                      .replace(QStringLiteral("<File><![CDATA[/docs/one.mjf]]></File>"), QString()));
    // With its only File removed, the fixture's list is empty, yet deleting still rewrites the
    // file.
    const QByteArray handWritten = readFile(settingsPath());
    cSettings().DeleteAllRecentUsed();
    EXPECT_NE(readFile(settingsPath()), handWritten);
    EXPECT_TRUE(cSettings().GetRecentUsed().isEmpty());

    // Read back, the first entry has lost its surrounding spaces while the tab of the last one
    // stays. The duplicate and the empty entry are both kept, in the order they were added.
    cSettings().AddRecentUsedFile(QStringLiteral("  /docs/a b.mjf  "));
    cSettings().AddRecentUsedFile(QStringLiteral("/docs/a b.mjf"));
    cSettings().AddRecentUsedFile(QString());
    cSettings().AddRecentUsedFile(QStringLiteral("\t/tab.mjf"));
    EXPECT_EQ(cSettings().GetRecentUsed(),
              (QStringList{QStringLiteral("/docs/a b.mjf"), QStringLiteral("/docs/a b.mjf"), QString(),
                           QStringLiteral("\t/tab.mjf")}));

    // Each entry is written as a File element whose content is a CDATA section.
    const Xml::Node last = settingsDocument().selectSingleNode(QStringLiteral("/Settings/RecentUsed")).lastChild();
    EXPECT_EQ(last.nodeName(), QStringLiteral("File"));
    EXPECT_EQ(last.firstChild().nodeType(), Xml::NodeType::CData);

    // Every kind of child goes, not only File elements.
    writeSettings(QString::fromUtf8(fixtureSettings)
                      .replace(QStringLiteral("<RecentUsed>"), QStringLiteral("<RecentUsed><!-- note -->text<Other/>")));
    // The fixture's one File plus the added comment, text and Other element make four entries, so
    // every child of RecentUsed is read as an entry.
    EXPECT_EQ(cSettings().GetRecentUsed().size(), 4);
    cSettings().DeleteAllRecentUsed();
    EXPECT_FALSE(settingsDocument().selectSingleNode(QStringLiteral("/Settings/RecentUsed")).hasChildNodes());
}

TEST_F(Lists, RecentFilesSetAtOnceAsOneByOne)
{
    const QStringList files{QStringLiteral("  /docs/a b.mjf  "), QString(), QStringLiteral("\t/tab.mjf")};
    cSettings().DeleteAllRecentUsed();
    for (const QString &file : files)
        cSettings().AddRecentUsedFile(file);
    const QByteArray oneByOne = readFile(settingsPath());

    useFixture();
    // Storing the list in one call writes the same bytes as clearing it and adding the entries one
    // by one.
    cSettings().SetRecentUsed(files);
    EXPECT_EQ(readFile(settingsPath()), oneByOne);
    cSettings().SetRecentUsed({});
    EXPECT_TRUE(cSettings().GetRecentUsed().isEmpty());
}

TEST_F(Lists, AWriteThatChangesNothingLeavesTheFile)
{
    // The fixture's hand-written line breaks make the first write a change.
    cSettings().SetLastOpened(QStringLiteral("/docs"));
    const QByteArray written = readFile(settingsPath());
    // A write replaces the file by renaming a new one over it: a new inode.
    const auto inode = [this] {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(settingsPath()).constData(), &status), 0);
        return status.st_ino;
    };
    // The inode after a write that did change the file, used as the baseline below.
    const auto before = inode();

    // Setting the same path again and storing the list just read change nothing, so the file keeps
    // both its inode and its bytes.
    cSettings().SetLastOpened(QStringLiteral("/docs"));
    cSettings().SetRecentUsed(cSettings().GetRecentUsed());
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(readFile(settingsPath()), written);

    // A real change replaces the file, which gives it a new inode.
    cSettings().SetLastOpened(QStringLiteral("/other"));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(cSettings().GetPathLastOpened(), QStringLiteral("/other"));
}

TEST_F(Lists, DocumentationDefaultLanguage)
{
    const struct {
        const char *stored;
        const char *result;
    } cases[] = {{" ESP ", "ESP"}, {"   ", "No language defined"}, {"", "No language defined"}, {"ENG", "ENG"}};
    // Stored values come back trimmed. An empty or blank value gives the fixed text "No language
    // defined".
    for (const auto &c : cases) {
        writeSettings(QString::fromUtf8(fixtureSettings)
                          .replace(QStringLiteral("<![CDATA[ ESP ]]>"),
                                   QStringLiteral("<![CDATA[%1]]>").arg(QString::fromLatin1(c.stored))));
        EXPECT_EQ(cSettings().GetDocumentationDefaultLanguage(), QString::fromLatin1(c.result)) << c.stored;
    }
}

TEST_F(Lists, ListFilesGiveTheirRootOrNothing)
{
    // The fixture's settings name this file as the Jobs list, and its root element is what GetJobs
    // returns.
    writeFile(homePath(QStringLiteral("Jobs/Jobs.xml")), "<Jobs><Job><Type>SENSOR</Type></Job></Jobs>");
    const Xml::Node jobs = cSettings().GetJobs();
    ASSERT_TRUE(jobs);
    EXPECT_EQ(jobs.selectSingleNode(QStringLiteral("Job/Type")).text(), QStringLiteral("SENSOR"));
    EXPECT_EQ(cSettings().GetDispatchers().nodeName(), QStringLiteral("Dispatchers"));

    // A broken or empty file gives null rather than an error, as do a missing file and an empty
    // stored path.
    for (const char *text : {"<Jobs><Job></Jobs>", ""}) {
        writeFile(homePath(QStringLiteral("Jobs/Jobs.xml")), text);
        EXPECT_TRUE(cSettings().GetJobs().isNull()) << text;
    }
    QFile::remove(homePath(QStringLiteral("Jobs/Jobs.xml")));
    EXPECT_TRUE(cSettings().GetJobs().isNull());
    writeSettings(QString::fromUtf8(fixtureSettings)
                      .replace(QStringLiteral("<![CDATA[@HOME@/Jobs/Jobs.xml]]>"), QString()));
    EXPECT_TRUE(cSettings().GetJobs().isNull());

    // A Windows-form path reaches the file too.
    writeFile(homePath(QStringLiteral("Jobs/Jobs.xml")), "<Jobs/>");
    // A stored path written with backslashes still reaches the same file.
    writeSettings(QString::fromUtf8(fixtureSettings)
                      .replace(QStringLiteral("@HOME@/Jobs/Jobs.xml"), QStringLiteral("@HOME@\\Jobs\\Jobs.xml")));
    EXPECT_TRUE(cSettings().GetJobs());

    // With only a bare Jobs element in the settings, GetJobs raises 91 rather than giving null.
    writeSettings(QStringLiteral("<Settings><Jobs/></Settings>"));
    const Com::ComError error = errorOf([] { cSettings().GetJobs(); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetJobs() ")));
}
