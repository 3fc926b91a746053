/*
 * Checks LanguageManager end to end: LoadLanguage reads "<id>.lng" from a folder, FindText answers
 * a section and key with an optional text, GetText gives the text or raises error 5, and
 * GetLanguagesInstalled lists the ids found in a folder. Each test writes its files into a
 * QTemporaryDir with the helpers below, except one that reads the shipped files under
 * ILB_SOURCE_DATA_DIR. Loads by several managers of one file, and failed loads after good ones,
 * show that each manager keeps what it last loaded successfully.
 */
#include "platform/outside/LanguageManager.h"

#include "tests/support/ComErrorTesting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using Outside::LanguageManager;
using TestSupport::errorOf;

namespace {

// A fatal assertion here returns from this helper only; the calling test goes on, so a failed
// write also shows up as later mismatches.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Dates the file's last change back, as a file written long before it is read.
void age(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // setFileTime acts on an open file, hence ReadWrite; sixty seconds back keeps the file's time
    // well apart from the moment of any rewrite that follows.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
}

// An empty file is enough where only the name counts, as in the listing test.
void touch(const QString &path)
{
    write(path, QByteArray());
}

// A file as translators write it: a byte-order mark, CR LF endings, comments, blanks, escapes,
// a section no window reads and non-ASCII texts.
const QByteArray sample = "\xEF\xBB\xBF; sample\r\n"
                          "[frmJob]\r\n"
                          "Caption=Job\r\n"
                          "  cmdOk = &Aceptar\r\n"
                          "MsgTwoLines=Primera\\nSegunda\\tfin \\\\ C:\\temp\\x\r\n"
                          "Empty=\r\n"
                          "Equals=a=b\r\n"
                          "\r\n"
                          "[ Application ]\r\n"
                          "Title=Diseñador \r\n"
                          "[Unknown Section]\r\n"
                          "Key=kept\r\n"
                          "[frmjob]\r\n"
                          "caption=Trabajo\r\n";

} // namespace

TEST(LanguageManager, LooksTextsUpBySectionAndKeyWithoutRegardToCase)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("ESP.lng")), sample);
    LanguageManager manager;
    ASSERT_TRUE(manager.LoadLanguage(QStringLiteral("ESP"), dir.path()));

    struct Case {
        const char16_t *section;
        const char16_t *key;
        std::optional<QString> text;
    };
    // The sample traced: "  cmdOk = &Aceptar" loses the spaces around the key but keeps the one
    // after '='; "[ Application ]" is found as "application"; "\\n" and "\\t" become newline and
    // tab, "\\\\" one backslash, the "\\t" of "C:\\temp" a tab too, while the unknown "\\x" stays
    // as written; "Empty=" gives an empty text, not a missing one; the later "[frmjob]" adds to
    // the same section, so its "caption" replaces "Job".
    const Case cases[] = {
        {u"frmJob", u"Caption", QStringLiteral("Trabajo")}, // the later of two equal keys
        {u"FRMJOB", u"CAPTION", QStringLiteral("Trabajo")},
        {u"frmJob", u"cmdOk", QStringLiteral(" &Aceptar")},
        {u"frmJob", u"MsgTwoLines", QStringLiteral("Primera\nSegunda\tfin \\ C:\temp\\x")},
        {u"frmJob", u"Empty", QString()},
        {u"frmJob", u"Equals", QStringLiteral("a=b")},
        {u"application", u"title", QStringLiteral("Diseñador ")},
        {u"Unknown Section", u"key", QStringLiteral("kept")},
        {u"frmJob", u"Missing", std::nullopt},
        {u"frmMissing", u"Caption", std::nullopt},
        {u"frmJob", u"", std::nullopt},
        {u"", u"Caption", std::nullopt},
    };
    for (const Case &c : cases) {
        const QString section = QString::fromUtf16(c.section);
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(section.toStdString() + "/" + key.toStdString());
        // FindText reports absence with nullopt; for those same pairs GetText must raise instead
        // of returning.
        EXPECT_EQ(manager.FindText(section, key), c.text);
        if (c.text) {
            EXPECT_EQ(manager.GetText(section, key), *c.text);
        } else {
            // errorOf runs the lambda and hands back the ComError it raised; number 5, the key in
            // the description and the GetText source are what a caller gets for a missing text.
            const Com::ComError error = errorOf([&] { manager.GetText(section, key); });
            EXPECT_EQ(error.number(), 5);
            EXPECT_TRUE(error.description().contains(key)) << error.description().toStdString();
            EXPECT_EQ(error.source(), QStringLiteral(" LanguageManager.GetText() "));
        }
    }
}

TEST(LanguageManager, CaseFoldingReachesBeyondAscii)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("DEU.lng")), "[Größe]\nÄnderung=ja\n");
    LanguageManager manager;
    ASSERT_TRUE(manager.LoadLanguage(QStringLiteral("DEU"), dir.path()));
    // "GRÖßE" finds "[Größe]" through the Ö/ö fold while ß stays as it is, and "ÄNDERUNG" reaches
    // "Änderung" the same way.
    EXPECT_EQ(manager.FindText(u"GRÖßE", u"ÄNDERUNG"), QStringLiteral("ja"));
}

TEST(LanguageManager, MissingFileLeavesTheBuiltInTexts)
{
    QTemporaryDir dir;
    LanguageManager manager;
    // None of the three failing loads (no file, empty id, absent folder) raises; each returns
    // false and leaves the manager without texts, so GetText still gives error 5.
    EXPECT_FALSE(manager.LoadLanguage(QStringLiteral("ENG"), dir.path()));
    EXPECT_FALSE(manager.LoadLanguage(QString(), dir.path()));
    EXPECT_FALSE(manager.LoadLanguage(QStringLiteral("ENG"), dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(errorOf([&] { manager.GetText(QStringLiteral("frmJob"), QStringLiteral("Caption")); }).number(), 5);

    // A folder in Windows form finds the file.
    write(dir.filePath(QStringLiteral("ENG.lng")), "[frmJob]\nCaption=Job\n");
    QString windowsForm = dir.path();
    windowsForm.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The backslash form of the same folder still finds ENG.lng.
    ASSERT_TRUE(manager.LoadLanguage(QStringLiteral("ENG"), windowsForm));
    EXPECT_EQ(manager.GetText(QStringLiteral("frmJob"), QStringLiteral("Caption")), QStringLiteral("Job"));
}

// Each window of a start asks for the language; a file read before is not read again, yet every
// manager sees the file as it is when it loads.
TEST(LanguageManager, ALanguageReadAgainIsTheFileAsItIsNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ENG.lng"));
    write(path, "[frmJob]\nCaption=Job\n");
    age(path);
    auto first = std::make_unique<LanguageManager>();
    ASSERT_TRUE(first->LoadLanguage(QStringLiteral("ENG"), dir.path()));
    LanguageManager second;
    ASSERT_TRUE(second.LoadLanguage(QStringLiteral("ENG"), dir.path()));
    // The second manager's texts outlive the first one, which read the file before it.
    first.reset();
    EXPECT_EQ(second.GetText(QStringLiteral("frmjob"), QStringLiteral("caption")), QStringLiteral("Job"));

    // The same size, changed within the same second as it was read: its times tell.
    write(path, "[frmJob]\nCaption=Dob\n");
    LanguageManager third;
    // "Job" and "Dob" are the same size and the write is not aged, so third must still get the new
    // version.
    ASSERT_TRUE(third.LoadLanguage(QStringLiteral("ENG"), dir.path()));
    EXPECT_EQ(third.GetText(QStringLiteral("frmJob"), QStringLiteral("Caption")), QStringLiteral("Dob"));
    write(path, "[frmJob]\nCaption=Rob\n");
    // Reloading with the same manager replaces its texts, while second keeps "Job": each manager
    // keeps what it loaded itself.
    ASSERT_TRUE(third.LoadLanguage(QStringLiteral("ENG"), dir.path()));
    EXPECT_EQ(third.GetText(QStringLiteral("frmJob"), QStringLiteral("Caption")), QStringLiteral("Rob"));
    EXPECT_EQ(second.GetText(QStringLiteral("frmJob"), QStringLiteral("Caption")), QStringLiteral("Job"));

    // A file broken since is reported, not handed out as it was.
    write(path, "[frmJob]\nno equals sign\n");
    // Aging puts this version's time before the last load, yet the file must be read again; the
    // failed load leaves third with "Rob".
    age(path);
    EXPECT_EQ(errorOf([&] { third.LoadLanguage(QStringLiteral("ENG"), dir.path()); }).number(), 5);
    EXPECT_EQ(third.GetText(QStringLiteral("frmJob"), QStringLiteral("Caption")), QStringLiteral("Rob"));
}

TEST(LanguageManager, BrokenFileNamesFileAndLineAndKeepsWhatWasLoaded)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("ENG.lng")), "[frmJob]\nCaption=Job\n");
    LanguageManager manager;
    ASSERT_TRUE(manager.LoadLanguage(QStringLiteral("ENG"), dir.path()));

    struct Case {
        QByteArray content;
        const char *expected; // a piece of the description
    };
    const Case cases[] = {
        {"[frmJob]\r\nCaption=Trabajo\r\nno equals sign\r\n", "line 3"},
        {"Caption=Trabajo\n", "line 1"},
        {"[frmJob\nCaption=Trabajo\n", "line 1"},
        {"[ ]\nCaption=Trabajo\n", "line 1"},
        {"[frmJob]\n; fine\n=Trabajo\n", "line 3"},
        {"[frmJob]\nCaption=Trab\xFF\xFEjo\n", "not UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        write(dir.filePath(QStringLiteral("BAD.lng")), c.content);
        const Com::ComError error = errorOf([&] { manager.LoadLanguage(QStringLiteral("BAD"), dir.path()); });
        EXPECT_EQ(error.number(), 5);
        // The description names the file and where it broke; the source names LoadLanguage.
        EXPECT_TRUE(error.description().contains(QStringLiteral("BAD.lng"))) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(QLatin1String(c.expected))) << error.description().toStdString();
        EXPECT_EQ(error.source(), QStringLiteral(" LanguageManager.LoadLanguage() "));
        // After every failure the manager still answers from the ENG file it loaded first.
        EXPECT_EQ(manager.FindText(u"frmJob", u"Caption"), QStringLiteral("Job"));
    }
}

TEST(LanguageManager, ShippedLanguagesCarryTheSameSectionsAndKeys)
{
    const QString folder = QStringLiteral(ILB_SOURCE_DATA_DIR "/Languages");
    const LanguageManager lister;
    // The shipped folder holds exactly ENG and ESP, listed sorted.
    EXPECT_EQ(lister.GetLanguagesInstalled(folder, QStringLiteral("|")), QStringLiteral("ENG|ESP"));

    // Every key of one file is in the other, and both load.
    auto keysOf = [&](const QString &id) {
        // EXPECT rather than ASSERT, since a fatal assertion cannot sit in a lambda that returns a
        // value.
        QFile file(folder + QLatin1Char('/') + id + QStringLiteral(".lng"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList keys;
        QString section;
        // Keys are kept as "[section]key" text as written, so sections must be spelled alike in
        // both files; a sorted list compares order-free but still counts duplicates.
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                section = line;
            else if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char(';')))
                keys.append(section + line.left(line.indexOf(QLatin1Char('='))).trimmed());
        }
        LanguageManager manager;
        // Loading each file also puts it through the manager's own reader, which, unlike this
        // scan, rejects lines it cannot read.
        EXPECT_TRUE(manager.LoadLanguage(id, folder));
        keys.sort();
        return keys;
    };
    EXPECT_EQ(keysOf(QStringLiteral("ENG")), keysOf(QStringLiteral("ESP")));
}

TEST(LanguageManager, ListsTheLanguageFilesOfAFolder)
{
    QTemporaryDir dir;
    // Only "ENG.lng" and "FRA.lng" count: "DEU.LNG" has its extension in capitals, ".lng" has no
    // name, and "x.txt", "ITA.lng.bak" and the folder "POR.lng" are left out.
    for (const char *name : {"FRA.lng", "ENG.lng", "x.txt", "DEU.LNG", ".lng", "ITA.lng.bak"})
        touch(dir.filePath(QString::fromLatin1(name)));
    QDir(dir.path()).mkpath(QStringLiteral("POR.lng"));

    const LanguageManager manager;
    // The ids come sorted, ENG before FRA though FRA was made first, joined by the separator; an
    // empty separator runs them together.
    EXPECT_EQ(manager.GetLanguagesInstalled(dir.path(), QStringLiteral("|")), QStringLiteral("ENG|FRA"));
    EXPECT_EQ(manager.GetLanguagesInstalled(dir.path(), QString()), QStringLiteral("ENGFRA"));
    // toNativeSeparators keeps '/' on this platform, so the replace is what makes the backslash
    // form.
    EXPECT_EQ(manager.GetLanguagesInstalled(QDir::toNativeSeparators(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\')),
                                            QStringLiteral(", ")),
              QStringLiteral("ENG, FRA"));
    // An absent or empty folder gives an empty list, not an error.
    EXPECT_EQ(manager.GetLanguagesInstalled(dir.filePath(QStringLiteral("none")), QStringLiteral("|")), QString());
    EXPECT_EQ(manager.GetLanguagesInstalled(QString(), QStringLiteral("|")), QString());
}
