/*
 * Checks the one-value getters and setters of cSettings against the settings file in the per-test
 * system folder that SettingsTest provides. The oneValues table pairs each element path below
 * /Settings with its getter, its optional setter and the label its errors carry, and most tests
 * loop over it. The tests write the file with useFixture or writeFile, call members on freshly
 * constructed cSettings objects, then reload the file with loadFile to compare elements. Failures
 * are observed through errorOf, which yields the raised Com::ComError, so the tests can check its
 * number, its description and the trail of member labels at the end of its source.
 */
#include "settings/General.h"
#include "settings/Registration.h"
#include "settings/cSettings.h"
#include "tests/settings/SettingsFixture.h"

#include "platform/com/Registry.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace SettingsTests;
using Ilbrand::cSettings;

namespace {

using Getter = QString (cSettings::*)() const;
using Setter = void (cSettings::*)(const QString &) const;

// One row per single-text element; the tests reach each member only through these
// pointers-to-member, so a new row is covered by every table-driven test below.
struct OneValue {
    const char *path; // below /Settings
    Getter get;
    Setter set; // null for a read-only value
    // Expected end of the error source when the getter fails; the blanks at both ends belong to
    // the trail format, where labels follow each other with a double space between them.
    const char *label;
};

// Functions/AppId has no row because its getter returns a number and is tested on its own; note
// that LastOpened and LastSaved pair GetPath... getters with setters named SetLastOpened and
// SetLastSaved.
const OneValue oneValues[] = {
    {"/DataExchange/Path", &cSettings::GetPathDataExchange, nullptr, " cSettings.GetPathDataExchange() "},
    {"/Functions/ExeName", &cSettings::GetFunctionsExeName, nullptr, " cSettings.GetFunctionsExeName() "},
    {"/Functions/Path", &cSettings::GetPathFunctions, nullptr, " cSettings.GetPathFunctions() "},
    {"/Default/JobDefinitionTemplateName", &cSettings::GetJobDefinitionTemplateName, nullptr,
     " cSettings.GetJobDefinitionTemplateName() "},
    {"/Paths/Application", &cSettings::GetPathApplication, nullptr, " cSettings.GetPathApplication() "},
    {"/Paths/Templates", &cSettings::GetPathTemplates, &cSettings::SetPathTemplates, " cSettings.GetPathTemplates() "},
    {"/Paths/Languages", &cSettings::GetPathLanguages, &cSettings::SetPathLanguages, " cSettings.GetPathLanguages() "},
    {"/Paths/Skins", &cSettings::GetPathSkins, &cSettings::SetPathSkins, " cSettings.GetPathSkins() "},
    {"/Paths/LastOpened", &cSettings::GetPathLastOpened, &cSettings::SetLastOpened, " cSettings.GetPathLastOpened() "},
    {"/Paths/LastSaved", &cSettings::GetPathLastSaved, &cSettings::SetLastSaved, " cSettings.GetPathLastSaved() "},
    {"/Default/Language", &cSettings::GetCurrentLanguage, &cSettings::SetCurrentLanguage,
     " cSettings.GetCurrentLanguage() "},
};

// The path must begin with "/" since it is appended to "/Settings"; for LastSaved in the fixture
// the result is "/saved", the text before its Mark child.
QString textAt(const Xml::Document &document, const QString &path)
{
    return document.selectSingleNode(QStringLiteral("/Settings") + path).text();
}

// EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void; on a failed load the failure is recorded and the document is still returned, so later
// comparisons simply fail.
Xml::Document loadFile(const QString &path)
{
    Xml::Document document;
    EXPECT_TRUE(document.load(path)) << path.toStdString();
    return document;
}

} // namespace

// Adds nothing to SettingsTest; it only names the suite.
class SettingsFile : public SettingsTest {};

TEST_F(SettingsFile, GettersReadTheirElementAsStored)
{
    // Getters read the file on disk, so the fixture must be written before the first cSettings
    // call.
    useFixture();
    const Xml::Document expected = loadFile(settingsPath());
    for (const OneValue &value : oneValues) {
        SCOPED_TRACE(value.path);
        // A new cSettings object per call; its value must equal the element's stored text exactly,
        // with no trimming.
        EXPECT_EQ((cSettings().*value.get)(), textAt(expected, QString::fromLatin1(value.path)));
    }
    // Spot checks independent of textAt: LastSaved yields only the text before its Mark child, and
    // the empty LastOpened yields an empty string.
    EXPECT_EQ(cSettings().GetPathLastSaved(), QStringLiteral("/saved"));
    EXPECT_EQ(cSettings().GetPathLastOpened(), QString());
}

TEST_F(SettingsFile, SettersStoreTheValueUntrimmedAndKeepEveryOtherElement)
{
    useFixture();
    const Xml::Document before = loadFile(settingsPath());
    // Leading and trailing blanks, an inner blank and a backslash: any trimming or escaping by a
    // setter shows up as a mismatch when reading back.
    const QString value = QStringLiteral("  /some where\\with blanks  ");
    for (const OneValue &changed : oneValues) {
        // Read-only rows have no setter to exercise.
        if (!changed.set)
            continue;
        SCOPED_TRACE(changed.path);
        // Each setter starts from a fresh fixture, so the file before the write is the same as the
        // one loaded into before.
        useFixture();
        (cSettings().*changed.set)(value);

        EXPECT_EQ((cSettings().*changed.get)(), value);
        const Xml::Document after = loadFile(settingsPath());
        for (const OneValue &other : oneValues) {
            // Rows are compared by address, which is unique per table entry, so only the row just
            // written is skipped.
            if (&other == &changed)
                continue;
            EXPECT_EQ(textAt(after, QString::fromLatin1(other.path)),
                      textAt(before, QString::fromLatin1(other.path)))
                << other.path;
        }
        // The list sections are compared as whole XML, so a write that reorders or reformats their
        // children also fails.
        for (const char *whole : {"/Settings/Connection", "/Settings/Servers", "/Settings/Catalogs",
                                  "/Settings/Languages", "/Settings/RecentUsed"}) {
            EXPECT_EQ(after.selectSingleNode(QString::fromLatin1(whole)).xml(),
                      before.selectSingleNode(QString::fromLatin1(whole)).xml())
                << whole;
        }
    }
}

TEST_F(SettingsFile, TextSetterFillsTheFirstChildOrAddsOneCDataSection)
{
    useFixture();
    // An empty element gets one CDATA section; a second call reuses it.
    cSettings().SetLastOpened(QStringLiteral("/first"));
    // The second call must replace the content of the CDATA section made by the first, not add
    // another node.
    cSettings().SetLastOpened(QStringLiteral("/second"));
    Xml::Document document = loadFile(settingsPath());
    const Xml::Node opened = document.selectSingleNode(QStringLiteral("/Settings/Paths/LastOpened"));
    // ASSERT so that firstChild is only inspected when there is exactly one child.
    ASSERT_EQ(opened.childNodes().length(), 1);
    EXPECT_EQ(opened.firstChild().nodeType(), Xml::NodeType::CData);
    EXPECT_EQ(opened.text(), QStringLiteral("/second"));

    // A first text child takes the value; the second child stays.
    cSettings().SetLastSaved(QStringLiteral("/new"));
    document = loadFile(settingsPath());
    const Xml::Node saved = document.selectSingleNode(QStringLiteral("/Settings/Paths/LastSaved"));
    // The fixture's LastSaved holds the text "/saved" followed by an empty Mark element; only the
    // first child's text is replaced, so two children remain.
    ASSERT_EQ(saved.childNodes().length(), 2);
    EXPECT_EQ(saved.firstChild().nodeType(), Xml::NodeType::Text);
    EXPECT_EQ(saved.firstChild().text(), QStringLiteral("/new"));
    EXPECT_EQ(saved.lastChild().nodeName(), QStringLiteral("Mark"));
}

TEST_F(SettingsFile, FunctionsAppIdIsANumber)
{
    // An error of 0 means the text must parse to value; any other number is the error the getter
    // must raise.
    struct Case {
        const char *text;
        qint32 value;
        qint32 error;
    };
    // Blanks around the digits are accepted, so " 12 " gives 12; empty text and words share error
    // 13, and a number beyond 32 bits gives error 6.
    const Case cases[] = {
        {" 12 ", 12, 0}, {"-7", -7, 0}, {"", 0, 13}, {"twelve", 0, 13}, {"99999999999", 0, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Replaces AppId's content, the only CDATA section in the fixture holding " 12 ", with the
        // case text; writeSettings then expands @HOME@.
        writeSettings(QString::fromUtf8(fixtureSettings)
                          .replace(QStringLiteral("<![CDATA[ 12 ]]>"),
                                   QStringLiteral("<![CDATA[%1]]>").arg(QString::fromLatin1(c.text))));
        if (c.error == 0) {
            EXPECT_EQ(cSettings().GetFunctionsAppId(), c.value);
        } else {
            const Com::ComError error = errorOf([] { cSettings().GetFunctionsAppId(); });
            EXPECT_EQ(error.number(), c.error);
            EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetFunctionsAppId() ")));
        }
    }
}

TEST_F(SettingsFile, WithoutTheFileEveryMemberFailsWith91AndNoFileAppears)
{
    // The file is removed, not emptied: this is the missing-file case, separate from the
    // unreadable files tested further down.
    QFile::remove(settingsPath());
    for (const OneValue &value : oneValues) {
        SCOPED_TRACE(value.path);
        // Each getter must raise 91 with its own label at the end of the source.
        const Com::ComError error = errorOf([&] { (cSettings().*value.get)(); });
        EXPECT_EQ(error.number(), 91);
        EXPECT_TRUE(error.source().endsWith(QString::fromLatin1(value.label))) << error.source().toStdString();
        if (value.set) {
            EXPECT_EQ(errorOf([&] { (cSettings().*value.set)(QStringLiteral("x")); }).number(), 91);
        }
    }
    // Neither getters nor setters may create the file as a side effect.
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

// A file that does not load also says why in the 91's description (file, line, column and
// the parser's reason), which is what reaches the error log; one that loads but lacks the
// element keeps the plain description.
TEST_F(SettingsFile, BadSettingsFilesFailWith91AndStayByteForByte)
{
    const struct {
        const char *text;
        const char *where; // "line L, column C" of the parser's reason; null when it loads
    } files[] = {
        {"<Settings><Paths>\n<Templates/></Paths>", "line 2, column 21"}, // does not parse
        {"", "line 1, column 1"},                                         // empty
        {"<Settings><Default/></Settings>", nullptr},                     // elements missing
        {"<Other><Paths><LastSaved/></Paths></Other>", nullptr},          // another root
        {"<!DOCTYPE Settings [<!ENTITY x \"y\">]><Settings><Paths><LastSaved>&x;</LastSaved></Paths></Settings>",
         "line 1, column"},
    };
    const QString plain = QStringLiteral("Object variable or With block variable not set");
    for (const auto &file : files) {
        SCOPED_TRACE(file.text);
        // writeFile stores the bytes as given, without @HOME@ substitution, so the empty case
        // really is a zero-length file.
        writeFile(settingsPath(), QByteArray(file.text));
        const Com::ComError get = errorOf([] { cSettings().GetPathSkins(); });
        EXPECT_EQ(get.number(), 91);
        const Com::ComError error = errorOf([] { cSettings().SetLastSaved(QStringLiteral("/x")); });
        EXPECT_EQ(error.number(), 91);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.SetLastSaved() ")));
        // The failing setter must neither rewrite nor truncate the file.
        EXPECT_EQ(readFile(settingsPath()), QByteArray(file.text));
        // Both the getter's and the setter's error must follow the same description rule.
        for (const Com::ComError &e : {get, error}) {
            if (!file.where) {
                EXPECT_EQ(e.description(), plain);
                continue;
            }
            EXPECT_TRUE(e.description().startsWith(plain + QStringLiteral(" (the settings file \"")
                                                   + settingsPath() + QStringLiteral("\" could not be read: ")
                                                   + QLatin1String(file.where)))
                << e.description().toStdString();
            // The fixed wording adds 42 characters and a position adds at most 17, which stays
            // under 60, so this passes only if some parser reason follows the position.
            EXPECT_GT(e.description().size(), plain.size() + settingsPath().size() + 60);
        }
    }
}

TEST_F(SettingsFile, AValueThatWouldNotParseBackIsRefusedAndTheFileKept)
{
    useFixture();
    const QByteArray before = readFile(settingsPath());
    // U+0001 is not allowed anywhere in an XML 1.0 document, not even in CDATA, so a file written
    // with it could not be loaded again.
    const Com::ComError error = errorOf([] { cSettings().SetLastSaved(QStringLiteral("a\x01z")); });
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("DOM : "))) << error.description().toStdString();
    // The trail shows that the refusal comes from General.SetDomSettings, called by the setter.
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" General.SetDomSettings()  cSettings.SetLastSaved() ")))
        << error.source().toStdString();
    EXPECT_EQ(readFile(settingsPath()), before);
    // The unchanged file still loads, and other values read as before.
    EXPECT_EQ(cSettings().GetPathSkins(), homePath(QStringLiteral("Skins")));
}

TEST_F(SettingsFile, AReadOnlyFileFailsWithTheTrailOfTheWrite)
{
    useFixture();
    const QByteArray before = readFile(settingsPath());
    // 0444 removes write permission for everyone; a process running as root would still be able to
    // write.
    ASSERT_EQ(::chmod(QFile::encodeName(settingsPath()).constData(), 0444), 0);
    const Com::ComError error = errorOf([] { cSettings().SetLastSaved(QStringLiteral("/x")); });
    ::chmod(QFile::encodeName(settingsPath()).constData(), 0644);
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" General.SetDomSettings()  cSettings.SetLastSaved() ")))
        << error.source().toStdString();
    EXPECT_EQ(readFile(settingsPath()), before);
}

TEST_F(SettingsFile, AWriteKeepsTheFilePermissions)
{
    useFixture();
    // 0600 differs from the common 0644, so a write that recreated the file with default
    // permissions would be noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(settingsPath()).constData(), 0600), 0);
    cSettings().SetLastSaved(QStringLiteral("/x"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(settingsPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsFile, TheFileIsTheUsersOwn)
{
    // General derives both paths from the per-test folder, so every test in this file works on
    // that folder's file.
    EXPECT_EQ(Ilbrand::General::GetWindowsDirectory(), home.path());
    EXPECT_EQ(Ilbrand::General::settingsFilePath(), settingsPath());
    // The installed file is complete: every one-value element is there.
    for (const OneValue &value : oneValues)
        EXPECT_NO_THROW((cSettings().*value.get)()) << value.path;
    // The installed file's AppId reads as 0, unlike the fixture's 12.
    EXPECT_EQ(cSettings().GetFunctionsAppId(), 0);
}

TEST_F(SettingsFile, IsCreatedByItsProgId)
{
    // Registration must run before the ProgId can be resolved.
    Ilbrand::registerAll();
    const auto settings = Com::Registry::create<cSettings>(QStringLiteral("Ilbrand.cSettings"));
    // ASSERT so that a null result stops the test before it is dereferenced.
    ASSERT_TRUE(settings);
    // Without useFixture, the created object reads the installed file, whose skins path is the
    // folder's Skins.
    EXPECT_EQ(settings->GetPathSkins(), homePath(QStringLiteral("Skins")));
}
