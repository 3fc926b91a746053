/*
 * Checks colour parsing in General::GetColor, the colour getters of cSkin, and how cSettings finds
 * the current skin and lists skin files. SetUp writes the fixture settings before every test; a
 * skin named in Default/Skin is read from its .sk file in the folder given by Paths/Skins. The
 * skinGetters table maps each getter to its element and error label. allColours gives element i
 * the value i+1, so a getter that reads the wrong element is caught. skinsFolder points
 * Paths/Skins at a scratch folder holding only the named files.
 */
#include "settings/General.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace SettingsTests;
using Ilbrand::cSettings;
using Ilbrand::cSkin;

namespace {

// Wraps colour elements in a Skin root; an empty argument gives an empty skin.
QString skinFile(const QString &colours)
{
    return QStringLiteral("<Skin>%1</Skin>").arg(colours);
}

// Values 1 to 9 in skinGetters order, each written as six hexadecimal digits.
const char *const allColours =
    "<ButtonBackColor>000001</ButtonBackColor><FormForeColor>000002</FormForeColor>"
    "<TitleNetForeColor>000003</TitleNetForeColor><SplitterBackColor>000004</SplitterBackColor>"
    "<FormBackColor>000005</FormBackColor><ApplicationBackColor>000006</ApplicationBackColor>"
    "<TabBackColor>000007</TabBackColor><ToolbarBackColor>000008</ToolbarBackColor>"
    "<ToolbarForeColor>000009</ToolbarForeColor>";

using SkinGetter = qint32 (cSkin::*)() const;
// Getter and element names differ (GetColorFont reads FormForeColor), so this table is the one
// place that pairs them.
const struct {
    SkinGetter get;
    const char *element;
    const char *label;
} skinGetters[] = {
    {&cSkin::GetButtonBackColor, "ButtonBackColor", " cSkin.GetButtonBackColor() "},
    {&cSkin::GetColorFont, "FormForeColor", " cSkin.GetColorFont() "},
    {&cSkin::GetTitleNetColorFont, "TitleNetForeColor", " cSkin.GetTitleNetColorFont() "},
    {&cSkin::GetSplitterBackColor, "SplitterBackColor", " cSkin.GetSplitterBackColor() "},
    {&cSkin::GetFormBackColor, "FormBackColor", " cSkin.GetFormBackColor() "},
    {&cSkin::GetApplicationBackColor, "ApplicationBackColor", " cSkin.GetApplicationBackColor() "},
    {&cSkin::GetTabBackColor, "TabBackColor", " cSkin.GetTabBackColor() "},
    {&cSkin::GetToolbarBackColor, "ToolbarBackColor", " cSkin.GetToolbarBackColor() "},
    {&cSkin::GetToolbarColorFont, "ToolbarForeColor", " cSkin.GetToolbarColorFont() "},
};

} // namespace

class Skins : public SettingsTest {
protected:
    // The current skin name and the skins path come from the fixture in every test.
    void SetUp() override { useFixture(); }

    void writeSkin(const QString &name, const QString &text) const
    {
        // The name is relative to the folder's Skins directory, and an existing file is replaced.
        writeFile(homePath(QStringLiteral("Skins/") + name), text.toUtf8());
    }
    // A folder holding exactly the given files.
    QString skinsFolder(const QStringList &files) const
    {
        const QString folder = homePath(QStringLiteral("List"));
        // Cleared first so files from an earlier case do not count.
        QDir(folder).removeRecursively();
        QDir(home.path()).mkpath(QStringLiteral("List"));
        for (const QString &file : files)
            writeFile(folder + QStringLiteral("/") + file, "<Skin/>");
        // This rewrites the settings file, so later skin lookups in the same test use this folder
        // until the path is set back.
        cSettings().SetPathSkins(folder);
        return folder;
    }
};

TEST_F(Skins, ColourTextIsAWindowsColourValue)
{
    // Hex digits in either case are taken as written, so "0000FF" is 255. Values from 80000000 up
    // wrap to negative, so FFFFFFFF is -1. More than 32 bits gives error 6; a non-hex character,
    // an inner blank or a leading # gives error 13.
    const struct {
        const char *text;
        qint32 value;
        qint32 error;
    } cases[] = {
        {"ff", 255, 0},        {"0000FF", 255, 0},        {"FF0000", 0xFF0000, 0}, {"100", 256, 0},
        {"FFFF", 65535, 0},    {"FFFFFFFF", -1, 0},       {"80000000", INT32_MIN, 0},
        {"7FFFFFFF", INT32_MAX, 0},
        {"GG", 0, 13},         {"12 34", 0, 13},          {"#FF", 0, 13},          {"1FFFFFFFF", 0, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        if (c.error == 0) {
            EXPECT_EQ(Ilbrand::General::GetColor(QString::fromLatin1(c.text)), c.value);
        } else {
            const Com::ComError error = errorOf([&] { Ilbrand::General::GetColor(QString::fromLatin1(c.text)); });
            EXPECT_EQ(error.number(), c.error);
            EXPECT_TRUE(error.source().endsWith(QStringLiteral(" General.GetColor() ")));
        }
    }
}

TEST_F(Skins, EachGetterReadsItsOwnElement)
{
    cSkin skin;
    Xml::Document document;
    ASSERT_TRUE(document.loadXML(skinFile(QString::fromLatin1(allColours))));
    skin.SetSkinXML(document.documentElement());
    // Getter i must return i+1, matching its element's value in allColours.
    for (qsizetype i = 0; i < qsizetype(std::size(skinGetters)); ++i)
        EXPECT_EQ((skin.*skinGetters[i].get)(), i + 1) << skinGetters[i].element;
}

TEST_F(Skins, BlankMissingAndBadColours)
{
    for (const auto &missing : skinGetters) {
        SCOPED_TRACE(missing.element);
        QString colours = QString::fromLatin1(allColours);
        const QString element = QString::fromLatin1(missing.element);
        // Removes only this getter's element; the values contain no "<", so [^<]* covers the whole
        // content.
        colours.remove(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(element)));
        Xml::Document document;
        ASSERT_TRUE(document.loadXML(skinFile(colours)));
        cSkin skin;
        skin.SetSkinXML(document.documentElement());
        for (const auto &getter : skinGetters) {
            if (&getter != &missing) {
                // Every other getter must still work while one element is absent.
                EXPECT_NO_THROW((skin.*getter.get)());
                continue;
            }
            const Com::ComError error = errorOf([&] { (skin.*getter.get)(); });
            // A missing element raises 91 labelled with the getter itself.
            EXPECT_EQ(error.number(), 91);
            EXPECT_TRUE(error.source().endsWith(QString::fromLatin1(getter.label)));
        }
    }

    Xml::Document document;
    // Blank text gives -1, and blanks around hex digits are ignored; of the two FormBackColor
    // elements the first, empty one is used, giving -1.
    ASSERT_TRUE(document.loadXML(QStringLiteral(
        "<Skin><FormForeColor>   </FormForeColor><ButtonBackColor> 0000FF </ButtonBackColor>"
        "<TabBackColor>blue</TabBackColor><FormBackColor/><FormBackColor>FF</FormBackColor></Skin>")));
    cSkin skin;
    skin.SetSkinXML(document.documentElement());
    EXPECT_EQ(skin.GetColorFont(), -1);
    EXPECT_EQ(skin.GetButtonBackColor(), 255);
    EXPECT_EQ(skin.GetFormBackColor(), -1); // the first element of the name
    const Com::ComError error = errorOf([&] { skin.GetTabBackColor(); });
    EXPECT_EQ(error.number(), 13);
    // Parsing errors carry GetColor's label followed by the getter's.
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" General.GetColor()  cSkin.GetTabBackColor() ")));

    // A skin never given any XML also raises 91.
    EXPECT_EQ(errorOf([] { cSkin().GetTabBackColor(); }).number(), 91);

    // The same through the current skin's file, which stays as it was.
    const QString text = skinFile(QStringLiteral("<TabBackColor>blue</TabBackColor><FormBackColor>FF</FormBackColor>"));
    // The file name matches the fixture's current skin, so GetSkin loads this text.
    writeSkin(QStringLiteral("Morvex.sk"), text);
    const std::shared_ptr<cSkin> current = cSettings().GetSkin();
    ASSERT_TRUE(current);
    // This file has only the "FF" FormBackColor, so it gives 255.
    EXPECT_EQ(current->GetFormBackColor(), 255);
    EXPECT_EQ(errorOf([&] { current->GetTabBackColor(); }).number(), 13);
    // Reading the skin must not rewrite its file.
    EXPECT_EQ(readFile(homePath(QStringLiteral("Skins/Morvex.sk"))), text.toUtf8());
}

TEST_F(Skins, CurrentSkinIsLoadedFromTheSkinsFolder)
{
    const std::shared_ptr<cSkin> morvex = cSettings().GetSkin();
    ASSERT_TRUE(morvex);
    EXPECT_GE(morvex->GetFormBackColor(), 0);

    // Each cSettings() is a new object, so the next GetSkin must pick up the name from the
    // rewritten settings file.
    cSettings().SetCurrentSkin(QStringLiteral("Slate"));
    const std::shared_ptr<cSkin> slate = cSettings().GetSkin();
    ASSERT_TRUE(slate);
    // The two installed skins differ in FormBackColor.
    EXPECT_NE(slate->GetFormBackColor(), morvex->GetFormBackColor());

    // The skin keeps what it was given.
    writeSkin(QStringLiteral("Slate.sk"), skinFile(QStringLiteral("<FormBackColor>1</FormBackColor>")));
    // A cSkin obtained earlier keeps the XML it was built from; only a new GetSkin call sees the
    // rewritten file.
    EXPECT_NE(slate->GetFormBackColor(), 1);
    EXPECT_EQ(cSettings().GetSkin()->GetFormBackColor(), 1);
}

TEST_F(Skins, AnEmptyNameMeansTheDefaultSkin)
{
    cSettings().SetCurrentSkin(QString());
    QString current = QStringLiteral("unchanged");
    // The argument receives the current skin name, which here is empty.
    cSettings().GetSkinsAvailables(current);
    EXPECT_EQ(current, QString());
    ASSERT_TRUE(cSettings().GetSkin());
    // With no name, GetSkin still returns a skin, whose form colour is that of the text F4F0EC.
    EXPECT_EQ(cSettings().GetSkin()->GetFormBackColor(), Ilbrand::General::GetColor(QStringLiteral("F4F0EC")));
}

TEST_F(Skins, NoSkinGivesNothing)
{
    const struct {
        const char *name;
        const char *fileText; // of <name>.sk, when given
    } cases[] = {{"NoSuch", nullptr}, {"Broken", "<Skin><FormBackColor></Skin>"}, {"Empty", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileText)
            writeSkin(QString::fromLatin1(c.name) + QStringLiteral(".sk"), QString::fromLatin1(c.fileText));
        // Read after any write; in the missing case both reads are empty, which also shows GetSkin
        // creates no file.
        const QByteArray skinBytes = readFile(homePath(QStringLiteral("Skins/%1.sk").arg(QString::fromLatin1(c.name))));
        cSettings().SetCurrentSkin(QString::fromLatin1(c.name));
        EXPECT_EQ(cSettings().GetSkin(), nullptr);
        EXPECT_EQ(readFile(homePath(QStringLiteral("Skins/%1.sk").arg(QString::fromLatin1(c.name)))), skinBytes);
    }

    // With an empty skins path, even a name whose file exists gives no skin and an empty list, but
    // the current name is still reported.
    cSettings().SetPathSkins(QString());
    cSettings().SetCurrentSkin(QStringLiteral("Morvex"));
    EXPECT_EQ(cSettings().GetSkin(), nullptr);
    QString current;
    EXPECT_EQ(cSettings().GetSkinsAvailables(current), QString());
    EXPECT_EQ(current, QStringLiteral("Morvex"));
}

TEST_F(Skins, MissingElementsRaiseWithTheTrail)
{
    const struct {
        const char *removed;
        const char *skinSource;       // the end of GetSkin's source
        const char *availablesSource; // the end of GetSkinsAvailables' source
    } cases[] = {
        {"<Skin><![CDATA[Morvex]]></Skin>", " cSettings.GetCurrentSkinName()  cSettings.GetCurrentSkin()  cSettings.GetSkin() ",
         " cSettings.GetCurrentSkinName()  cSettings.GetSkinsAvailables() "},
        {"<Skins><![CDATA[@HOME@/Skins]]></Skins>", " cSettings.GetCurrentSkin()  cSettings.GetSkin() ",
         " cSettings.GetPathSkins()  cSettings.GetSkinsAvailables() "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.removed);
        // The removed text is matched literally, @HOME@ included, before writeSettings expands it.
        writeSettings(QString::fromUtf8(fixtureSettings).remove(QString::fromLatin1(c.removed)));
        const Com::ComError skin = errorOf([] { cSettings().GetSkin(); });
        EXPECT_EQ(skin.number(), 91);
        EXPECT_TRUE(skin.source().endsWith(QString::fromLatin1(c.skinSource))) << skin.source().toStdString();
        QString current = QStringLiteral("kept");
        const Com::ComError list = errorOf([&] { cSettings().GetSkinsAvailables(current); });
        EXPECT_EQ(list.number(), 91);
        EXPECT_TRUE(list.source().endsWith(QString::fromLatin1(c.availablesSource))) << list.source().toStdString();
        // On failure the argument keeps its old content.
        EXPECT_EQ(current, QStringLiteral("kept"));
    }
    writeSettings(QString::fromUtf8(fixtureSettings).remove(QStringLiteral("<Skin><![CDATA[Morvex]]></Skin>")));
    const QByteArray before = readFile(settingsPath());
    // A setter whose element is missing raises 91 and leaves the file byte for byte.
    const Com::ComError error = errorOf([] { cSettings().SetCurrentSkin(QStringLiteral("x")); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.SetCurrentSkin() ")));
    EXPECT_EQ(readFile(settingsPath()), before);
}

TEST_F(Skins, AvailableSkinsAreTheFilesEndingInSk)
{
    const struct {
        QStringList files;
        const char *separator;
        const char *result;
    } cases[] = {
        {{QStringLiteral("Blue.sk"), QStringLiteral("Dark.SK"), QStringLiteral("notes.txt")}, "|", "Blue|Dark"},
        {{QStringLiteral("Blue.sk"), QStringLiteral("Dark.SK"), QStringLiteral("notes.txt")}, "", "BlueDark"},
        {{QStringLiteral("Blue.sk"), QStringLiteral("Dark.SK")}, " -- ", "Blue -- Dark"},
        {{QStringLiteral("notesk"), QStringLiteral("a.desk"), QStringLiteral("b.Sk")}, "|", "a.d|b|not"},
        {{QStringLiteral("xsk")}, "|", ""},
        {{QStringLiteral("notes.txt")}, "|", ""},
        {{}, "|", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(',')).toStdString());
        skinsFolder(c.files);
        QString current;
        EXPECT_EQ(cSettings().GetSkinsAvailables(current, QString::fromLatin1(c.separator)),
                  QString::fromLatin1(c.result));
        // The current name comes from the settings file, so it stays the fixture's name even when
        // the folder lacks that file.
        EXPECT_EQ(current, QStringLiteral("Morvex"));
    }

    // Subfolders do not count.
    const QString folder = skinsFolder({QStringLiteral("Blue.sk")});
    // A directory with a skin-like name is not listed.
    QDir(folder).mkpath(QStringLiteral("z.sk"));
    QString current;
    EXPECT_EQ(cSettings().GetSkinsAvailables(current), QStringLiteral("Blue"));

    // A name too short to lose its extension.
    skinsFolder({QStringLiteral("Blue.sk"), QStringLiteral("sk")});
    // The two-character name "sk" cannot lose three characters, so the whole call raises 5 instead
    // of listing the other file.
    const Com::ComError error = errorOf([&] { cSettings().GetSkinsAvailables(current); });
    EXPECT_EQ(error.number(), 5);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetSkinsAvailables() ")));

    // Back to the installed folder, which holds exactly two skins.
    cSettings().SetPathSkins(homePath(QStringLiteral("Skins")));
    EXPECT_EQ(cSettings().GetSkinsAvailables(current), QStringLiteral("Morvex|Slate"));
}
