/*
 * Tests the language members of cSettings against the fixture's home folder. ExistLanguageInDisk
 * looks for a file named after the language with ".lng" added. The current language is stored so
 * that a new cSettings reads it back, and both of its members fail when their element is absent.
 * GetLanguagesInstalled lists the .lng files in the configured languages folder.
 */
#include "settings/cSettings.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>

using namespace SettingsTests;
using Ilbrand::cSettings;

class Languages : public SettingsTest {};

TEST_F(Languages, ExistenceIsAFileCheckWithNothingTrimmed)
{
    const QString folder = homePath(QStringLiteral("Lang"));
    // FRA.lng is made a directory, so an entry with a matching name is not enough.
    QDir(home.path()).mkpath(QStringLiteral("Lang/FRA.lng"));
    writeFile(folder + QStringLiteral("/ENG.lng"), "[Language]\n");
    writeFile(folder + QStringLiteral("/ DEU.lng"), "[Language]\n");

    const struct {
        const char *language;
        QString folder;
        bool exists;
    } cases[] = {
        {"ENG", folder, true},
        {"ENG", QDir::toNativeSeparators(folder).replace(QLatin1Char('/'), QLatin1Char('\\')), true},
        {"FRA", folder, false},  // a folder of that name
        {"ENG ", folder, false}, // blanks reach the check
        {" DEU", folder, true},
        {"ESP", folder, false},
        {"ENG", folder + QStringLiteral(" "), false},
        {"ENG", QString(), false}, // "\ENG.lng", not the languages folder
    };
    // A backslash-separated folder still finds the file. A trailing blank on the name or the
    // folder makes the check fail, and a leading blank in the name matches the file written with
    // it.
    for (const auto &c : cases) {
        EXPECT_EQ(cSettings().ExistLanguageInDisk(QString::fromLatin1(c.language), c.folder), c.exists)
            << c.language << " in " << c.folder.toStdString();
    }
}

TEST_F(Languages, CurrentLanguageIsStoredForTheNextObject)
{
    EXPECT_EQ(cSettings().GetCurrentLanguage(), QStringLiteral("ENG"));
    cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
    EXPECT_EQ(cSettings().GetCurrentLanguage(), QStringLiteral("ESP"));
}

TEST_F(Languages, WithoutTheElementBothMembersFail)
{
    writeSettings(QStringLiteral("<Settings><Default/></Settings>"));
    const QByteArray before = readFile(settingsPath());
    // Both members fail with 91 and a source ending in their own name, and the settings file keeps
    // its bytes.
    const Com::ComError get = errorOf([] { cSettings().GetCurrentLanguage(); });
    EXPECT_EQ(get.number(), 91);
    EXPECT_TRUE(get.source().endsWith(QStringLiteral(" cSettings.GetCurrentLanguage() ")));
    const Com::ComError set = errorOf([] { cSettings().SetCurrentLanguage(QStringLiteral("ESP")); });
    EXPECT_EQ(set.number(), 91);
    EXPECT_TRUE(set.source().endsWith(QStringLiteral(" cSettings.SetCurrentLanguage() ")));
    EXPECT_EQ(readFile(settingsPath()), before);
}

TEST_F(Languages, InstalledLanguagesComeFromTheLanguagesFolder)
{
    // Only .lng files count, listed by base name and joined with "|" unless another separator is
    // given. The fixture holds ENG and ESP.
    EXPECT_EQ(cSettings().GetLanguagesInstalled(), QStringLiteral("ENG|ESP"));
    writeFile(homePath(QStringLiteral("Languages/FRA.lng")), "");
    writeFile(homePath(QStringLiteral("Languages/x.txt")), "");
    EXPECT_EQ(cSettings().GetLanguagesInstalled(), QStringLiteral("ENG|ESP|FRA"));
    EXPECT_EQ(cSettings().GetLanguagesInstalled(QStringLiteral(", ")), QStringLiteral("ENG, ESP, FRA"));

    // A folder that does not exist gives an empty string, not an error.
    cSettings().SetPathLanguages(homePath(QStringLiteral("NoSuchFolder")));
    EXPECT_EQ(cSettings().GetLanguagesInstalled(), QString());

    writeSettings(QStringLiteral("<Settings><Paths/></Settings>"));
    const Com::ComError error = errorOf([] { cSettings().GetLanguagesInstalled(); });
    EXPECT_EQ(error.number(), 91);
    // The source names the inner member that failed before the outer one.
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetPathLanguages()  cSettings.GetLanguagesInstalled() ")));
}
