/*
 * Tests the Vistrel page helpers. The version reader turns version text into a number. The change
 * list builds data entries and puts an ItemsChange block before the root's closing tag. The
 * activity page runs a view through a stylesheet and puts the escaped description where the marker
 * was. The view file writes HTML to a new temporary file that is deleted when the object goes
 * away. The loaded and viewOf helpers report a failed load as a non-fatal expectation, so each
 * test still goes on to its own checks.
 */
#include "controls/vistrel/ActivityPage.h"
#include "controls/vistrel/ChangeList.h"
#include "controls/vistrel/ProcessVersion.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TestSupport::errorOf;

namespace {

// VISTREL_FIXTURES is a folder path given by the build; Marker.xslt and Blank.xslt are read from
// it.
const QString fixtures = QStringLiteral(VISTREL_FIXTURES);

// A failed load is recorded together with the path, and the document is returned anyway, so the
// caller's checks then fail on its content.
Xml::Document loaded(const QString &path)
{
    Xml::Document document;
    EXPECT_TRUE(document.load(path)) << path.toStdString();
    return document;
}

// Parses the text and returns its root element, which the tests pass to ActivityPage as the view
// that the stylesheet transforms.
Xml::Node viewOf(const QString &text)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(text));
    return document.documentElement();
}

// The page lies in a folder of its own in the user's temporary folder, which no one else may read.
void expectPrivateFolder(const QString &page)
{
    const QString folder = QFileInfo(page).absolutePath();
    // The folder's own parent must be the system temporary folder, so the page sits exactly one
    // level below it, as in tmp/xyz/Temp1.html.
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(QDir::tempPath()).absolutePath()) << page.toStdString();
    // 0700 is read, write and search for the owner only.
    EXPECT_EQ(TestSupport::modeBits(folder), 0700) << folder.toStdString();
}

} // namespace

TEST(VistrelProcessVersion, ReadsTheVersionAsTheRunTimeDoes)
{
    // Dots and inner spaces are dropped rather than read as a decimal point, so "2.1.104" gives
    // 21104 and "3.0" gives 30. Trailing letters end the number, text without digits and the empty
    // string give 0, and a sign or exponent is honoured, so "2E6" gives 2000000.
    const std::pair<const char *, double> cases[] = {
        {"2.001.104", 2001104}, {"2001104", 2001104}, {" 2001104 ", 2001104}, {"2.1.104", 21104},
        {"3.0", 30},            {"abc", 0},           {"", 0},                {"2 001 104", 2001104},
        {"2001104beta", 2001104}, {"-5", -5},         {"2E6", 2000000},
    };
    // Each case prints its text on failure, so a failing row can be told apart from the others.
    for (const auto &[text, value] : cases)
        EXPECT_EQ(Wrenfal::ProcessVersion(QString::fromUtf8(text)), value) << text;
}

TEST(VistrelChangeList, EntriesAndTheTailOfTheExchange)
{
    // The three flags come out as 1 or 0 in TraceTime, ActivityTime and CountInstanceActivity, in
    // argument order, inside a Data element that also holds the id.
    EXPECT_EQ(Wrenfal::ChangeList::Entry(QStringLiteral("7"), true, false, true),
              QStringLiteral("<Data><id>7</id><TraceTime>1</TraceTime><ActivityTime>0</ActivityTime>"
                             "<CountInstanceActivity>1</CountInstanceActivity></Data>"));
    const QString text = QStringLiteral("<DataExchange><FreeDefinition><JobDefinition/></FreeDefinition></DataExchange>");
    // Even with no items, an empty ItemsChange element is inserted just before the final closing
    // tag.
    EXPECT_EQ(Wrenfal::ChangeList::WithItemsChange(text, QString()),
              QStringLiteral("<DataExchange><FreeDefinition><JobDefinition/></FreeDefinition><ItemsChange></ItemsChange>"
                             "</DataExchange>"));
    // Only the end of the text is the root's end.
    const QString inside = QStringLiteral("<DataExchange><FreeDefinition><JobDefinition><![CDATA[</FreeDefinition>"
                                          "</DataExchange>]]></JobDefinition></FreeDefinition></DataExchange>");
    // The CDATA holds a decoy closing tag. A count of 2 means exactly one ItemsChange pair was
    // added, and the next check shows that the first 80 characters are unchanged, so nothing went
    // inside the CDATA.
    EXPECT_EQ(Wrenfal::ChangeList::WithItemsChange(inside, QStringLiteral("<Data/>")).count(QStringLiteral("ItemsChange")), 2);
    EXPECT_TRUE(Wrenfal::ChangeList::WithItemsChange(inside, QStringLiteral("<Data/>")).startsWith(inside.left(80)));
    // A self-closed root has no closing tag to insert before, so the text comes back unchanged and
    // the items are dropped.
    EXPECT_EQ(Wrenfal::ChangeList::WithItemsChange(QStringLiteral("<DataExchange/>"), QStringLiteral("<Data/>")),
              QStringLiteral("<DataExchange/>"));
}

TEST(VistrelActivityPage, MarkerReplacedByTheEscapedDescription)
{
    const Xml::Document marker = loaded(fixtures + QStringLiteral("/Marker.xslt"));
    const Xml::Node view = viewOf(QStringLiteral("<Vistrel><Screen><Field>Step 2</Field></Screen></Vistrel>"));
    // The description carries <, >, & and ' so that every escape can be seen in the output.
    const QString html = Wrenfal::ActivityPage(marker, view, QStringLiteral("Review <b>credit</b> & 'risk'"));
    EXPECT_FALSE(html.contains(QStringLiteral("REPLACEDESCRIPTION"), Qt::CaseInsensitive)) << html.toStdString();
    // Each character is escaped as an entity, with ' as &#39;. With the Marker fixture, the
    // escaped description appears three times.
    EXPECT_EQ(html.count(QStringLiteral("Review &lt;b&gt;credit&lt;/b&gt; &amp; &#39;risk&#39;")), 3) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Step 2")));

    // A stylesheet that produces nothing gives an empty string rather than an error.
    EXPECT_EQ(Wrenfal::ActivityPage(loaded(fixtures + QStringLiteral("/Blank.xslt")), view, QStringLiteral("x")), QString());
    // The shipped stylesheet shows the description as an h2 heading and keeps the view's field
    // text.
    const Xml::Document shipped = loaded(QStringLiteral(ILB_SOURCE_DATA_DIR "/Jobs/Vistrel/Vistrel.xslt"));
    const QString page = Wrenfal::ActivityPage(shipped, view, QStringLiteral("Receive"));
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Receive</h2>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Step 2")));
}

TEST(VistrelActivityPage, ViewFileIsNewAndGoesAway)
{
    QTemporaryDir folder;
    QString path;
    {
        // The content is written as UTF-8, so é becomes the two bytes C3 A9. The name is Temp
        // followed by a number from 1 to 9999 with no leading zero.
        const Wrenfal::ViewFile file(folder.path(), QStringLiteral("<p>é</p>"));
        path = file.path();
        EXPECT_TRUE(QFileInfo(path).fileName().contains(QRegularExpression(QStringLiteral("^Temp([1-9][0-9]{0,3})\\.html$"))));
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder.path()).absolutePath());
        QFile read(path);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), QByteArray("<p>\xc3\xa9</p>"));
    }
    // Leaving the scope destroys the ViewFile, and with it the file.
    EXPECT_FALSE(QFileInfo::exists(path));

    // Every name of the folder taken by a link: no link is followed, the file goes elsewhere.
    QTemporaryDir target;
    const QString victim = target.filePath(QStringLiteral("victim"));
    // Temp1 to Temp2500 are all taken by links to a file that does not exist. Writing through any
    // of these links would create the victim file.
    for (int n = 1; n <= 2500; ++n)
        ASSERT_TRUE(QFile::link(victim, folder.filePath(QStringLiteral("Temp%1.html").arg(n))));
    QString elsewhere;
    {
        const Wrenfal::ViewFile file(folder.path(), QStringLiteral("x"));
        elsewhere = file.path();
        expectPrivateFolder(elsewhere);
    }
    // The victim is still absent, so no link was written through. The fallback folder is removed
    // together with the file.
    EXPECT_FALSE(QFileInfo::exists(victim));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(elsewhere).absolutePath()));

    // A folder that takes no new file: a private folder of the user's.
    QTemporaryDir readOnly;
    // With only read and search rights, no file can be created here. The page must go to a private
    // folder, and this folder must stay empty.
    QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const Wrenfal::ViewFile file(readOnly.path(), QStringLiteral("x"));
        expectPrivateFolder(file.path());
        EXPECT_TRUE(QFileInfo::exists(file.path()));
        EXPECT_TRUE(QDir(readOnly.path()).isEmpty());
    }
    // Write permission is restored so QTemporaryDir can delete the folder when it leaves scope.
    QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
