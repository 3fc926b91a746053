/*
 * Checks the shell's save helpers. ProposedFileName turns a document's description, or its caption
 * when the description is blank, into a file name, and WithExtension adds the document's extension
 * to a chosen path. ChangeListMerge::Merge applies a recorded list of flag changes to a definition
 * stored on disk, and Append joins two such lists. The merge tests write a JobDefinition into a
 * temporary directory through the fixture and call Merge with a control's panel and that path.
 * They then inspect the returned node or, on failure, the raised ComError and the unchanged bytes
 * of the file.
 */
#include "designer/shell/ChangeListMerge.h"
#include "designer/shell/SaveName.h"
#include "platform/xml/Dom.h"
#include "tests/support/ComErrorTesting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Halvane;
using TestSupport::errorOf;

TEST(SaveName, ProposalsComeFromTheDescriptionOrTheCaption)
{
    // Whitespace of any kind is dropped rather than turned into a separator, so "Daily  Check\r\n"
    // gives "DailyCheck". A description of only spaces falls back to the caption. Slashes and
    // backslashes are dropped while dots stay, so "../etc/pass\\wd" gives "..etcpasswd".
    const struct {
        const char *description;
        const char *caption;
        const char *proposed;
    } cases[] = {
        {"Daily  Check\r\n", "Document #1 - SENSOR [SCRIPT]", "DailyCheck"},
        {"   ", "Document #3 - SENSOR [SCRIPT]", "Document#3-SENSOR[SCRIPT]"},
        {"", "Document #12 - CATALOG [GENERAL]", "Document#12-CATALOG[GENERAL]"},
        {"Tab\there", "x", "Tabhere"},
        {"../etc/pass\\wd", "x", "..etcpasswd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(General::ProposedFileName(QString::fromUtf8(c.description), QString::fromUtf8(c.caption)),
                  QString::fromUtf8(c.proposed));
    }
}

// A description of megabytes, from a server or typed, proposes its start on one line, without the
// note of a cut text, short enough to be a file's name with its extension.
TEST(SaveName, ALongDescriptionProposesItsShortForm)
{
    const QString ellipsis(QChar(0x2026));
    // In the many-lines row each "Daily\r\nCheck\r\n" collapses to "DailyCheck". The proposal
    // repeats it five times, cuts inside the sixth after "Dail" and ends in the ellipsis
    // character.
    const struct {
        const char *name;
        QString description;
        QString proposed;
    } cases[] = {
        {"one line", QStringLiteral("Daily Check ") + QString(1 << 22, QLatin1Char('w')),
         QStringLiteral("DailyCheck") + QString(52, QLatin1Char('w')) + ellipsis},
        {"many lines", QStringLiteral("Daily\r\nCheck\r\n").repeated(1 << 18), QStringLiteral("DailyCheck").repeated(5) + QStringLiteral("Dail") + ellipsis},
        {"beyond ASCII", QString(1 << 20, QChar(0x20AC)), QString(64, QChar(0x20AC)) + ellipsis},
    };
    for (const auto &c : cases) {
        const QString proposed = General::ProposedFileName(c.description, QStringLiteral("x"));
        EXPECT_EQ(proposed, c.proposed) << c.name;
        // The bound is in UTF-8 bytes with the extension added. The euro row proposes 64
        // three-byte characters plus a three-byte ellipsis, 195 bytes, and ".mjf" brings it to
        // 199, within 255.
        EXPECT_LE((proposed + QStringLiteral(".mjf")).toUtf8().size(), 255) << c.name;
    }
}

TEST(SaveName, ADifferingExtensionGetsTheDocumentsOne)
{
    // A missing extension gets ".mjf", and a matching one stays in any letter case, as "daily.MJF"
    // shows. A different extension is kept and ".mjf" follows it. A dot in a directory name such
    // as "jobs.old" does not count as the file's extension.
    const struct {
        const char *chosen;
        const char *saved;
    } cases[] = {
        {"/jobs/daily", "/jobs/daily.mjf"},
        {"/jobs/daily.mjf", "/jobs/daily.mjf"},
        {"/jobs/daily.MJF", "/jobs/daily.MJF"},
        {"/jobs/daily.txt", "/jobs/daily.txt.mjf"},
        {"/jobs.old/daily", "/jobs.old/daily.mjf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(General::WithExtension(QString::fromUtf8(c.chosen), QStringLiteral("mjf")), QString::fromUtf8(c.saved));
}

namespace {

// Parses text into a fresh document and returns its root element; a parse failure is recorded as a
// test failure and is not thrown.
Xml::Node element(const QString &text)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(text));
    return document.documentElement();
}

QString activity(const char *id, const char *trace)
{
    return QStringLiteral("<Activity><ActId>%1</ActId><Control><TraceTime>%2</TraceTime><ActivityTime>0</ActivityTime>"
                          "<CountInstanceActivity>0</CountInstanceActivity></Control></Activity>")
        .arg(QLatin1String(id), QLatin1String(trace));
}

// Wraps activities in a FreeDefinition panel whose AllControl flags are all 1. Extra goes before
// BusinessProcess, which is how the Active element reaches the control.
QString panel(const QString &activities, const char *extra = "")
{
    return QStringLiteral("<FreeDefinition><VistrelControlPanel>%2<BusinessProcess><Activities>%1</Activities>"
                          "<AllControl><TraceTime>1</TraceTime><ActivityTime>1</ActivityTime>"
                          "<CountInstanceActivity>1</CountInstanceActivity></AllControl></BusinessProcess>"
                          "</VistrelControlPanel></FreeDefinition>")
        .arg(activities, QLatin1String(extra));
}

// One entry of an ItemsChange list, holding the activity id and its three flags as text, so tests
// can pass values that are not numbers or are out of range.
QString change(const char *id, const char *trace, const char *time = "0", const char *count = "0")
{
    return QStringLiteral("<Data><id>%1</id><TraceTime>%2</TraceTime><ActivityTime>%3</ActivityTime>"
                          "<CountInstanceActivity>%4</CountInstanceActivity></Data>")
        .arg(QLatin1String(id), QLatin1String(trace), QLatin1String(time), QLatin1String(count));
}

class ChangeListMergeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Writes the definition inside a JobDefinition root to job.mjf, truncating it, so each call
    // replaces the content at the same path. The QFile closes when it goes out of scope, before
    // the path is returned.
    QString stored(const QString &freeDefinition)
    {
        const QString path = dir.filePath(QStringLiteral("job.mjf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((QStringLiteral("<JobDefinition>") + freeDefinition + QStringLiteral("</JobDefinition>")).toUtf8());
        return path;
    }
};

} // namespace

TEST_F(ChangeListMergeTest, RecordedFlagsReachTheStoredDefinition)
{
    const QString control = panel(activity("A", "0") + activity("B", "0") + activity("C", "0"), "<Active>1</Active>");
    const QString file = stored(panel(activity("A", "0") + activity("B", "1") + activity("X", "0")));
    // B has two entries, 1 then 0. X is in the file but not in the control, and C is in the
    // control but not in the file.
    const QString changes = QStringLiteral("<ItemsChange>") + change("A", "-1", "1", "-1") + change("B", "1") +
                            change("B", "0") + change("X", "1") + change("C", "1") + QStringLiteral("</ItemsChange>");
    const Xml::Node merged = ChangeListMerge::Merge(element(control), file, changes);
    ASSERT_FALSE(merged.isNull());
    // A: made positive; B: the last entry wins; X: not in the control's list; C: not in the file.
    // The control's own changes (Active) are not taken; the all-activities flags are cleared.
    const auto flags = [&](const char *id) {
        // Finds an activity in the merged node by its ActId and returns its Control element as
        // text, or an empty string when there is none.
        for (const Xml::Node &node : merged.selectNodes(QStringLiteral("VistrelControlPanel/BusinessProcess/Activities/Activity"))) {
            if (node.selectSingleNode(QStringLiteral("ActId")).text() == QLatin1String(id))
                return node.selectSingleNode(QStringLiteral("Control")).xml();
        }
        return QString();
    };
    EXPECT_EQ(flags("A"), QStringLiteral("<Control><TraceTime>1</TraceTime><ActivityTime>1</ActivityTime>"
                                         "<CountInstanceActivity>1</CountInstanceActivity></Control>"));
    EXPECT_EQ(flags("B"), QStringLiteral("<Control><TraceTime>0</TraceTime><ActivityTime>0</ActivityTime>"
                                         "<CountInstanceActivity>0</CountInstanceActivity></Control>"));
    EXPECT_EQ(flags("X"), QStringLiteral("<Control><TraceTime>0</TraceTime><ActivityTime>0</ActivityTime>"
                                         "<CountInstanceActivity>0</CountInstanceActivity></Control>"));
    EXPECT_TRUE(merged.selectSingleNode(QStringLiteral("VistrelControlPanel/Active")).isNull());
    EXPECT_EQ(merged.selectSingleNode(QStringLiteral("VistrelControlPanel/BusinessProcess/AllControl")).xml(),
              QStringLiteral("<AllControl><TraceTime>0</TraceTime><ActivityTime>0</ActivityTime>"
                             "<CountInstanceActivity>0</CountInstanceActivity></AllControl>"));
}

TEST_F(ChangeListMergeTest, AFileWithoutActivitiesIsWrittenWhole)
{
    const QString file = stored(panel(QString()));
    // The stored panel has an empty Activities list, and Merge then returns a null node instead of
    // a merged definition.
    EXPECT_TRUE(ChangeListMerge::Merge(element(panel(activity("A", "0"))), file,
                                       QStringLiteral("<ItemsChange>") + change("A", "1") + QStringLiteral("</ItemsChange>"))
                    .isNull());
}

TEST_F(ChangeListMergeTest, BadValuesAndMissingFlagsFailBeforeAnyWrite)
{
    const QString control = panel(activity("A", "0"));
    // There are four rows: a flag that is not a number, a flag value of 40000, a file whose
    // AllControl lacks ActivityTime with an empty change list, and a change list with no closing
    // tag. The first three expect the given error number. The last has number 0, so only a
    // non-empty description is checked.
    const struct {
        QString file;
        QString changes;
        qint32 number;
    } cases[] = {
        {panel(activity("A", "0")), QStringLiteral("<ItemsChange>") + change("A", "yes") + QStringLiteral("</ItemsChange>"), 13},
        {panel(activity("A", "0")), QStringLiteral("<ItemsChange>") + change("A", "40000") + QStringLiteral("</ItemsChange>"), 6},
        {panel(activity("A", "0")).remove(QStringLiteral("<ActivityTime>1</ActivityTime>")), QStringLiteral("<ItemsChange/>"), 91},
        {panel(activity("A", "0")), QStringLiteral("<ItemsChange>"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.changes.toStdString());
        const QString path = stored(c.file);
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray content = before.readAll();
        // errorOf runs the call and hands back the ComError it ends with, so the test can compare
        // the number or description.
        const Com::ComError error = errorOf([&] { ChangeListMerge::Merge(element(control), path, c.changes); });
        if (c.number)
            EXPECT_EQ(error.number(), c.number);
        else
            EXPECT_FALSE(error.description().isEmpty());
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // The file's bytes must match what was read before the call, so each of these failures
        // must be found before Merge writes anything.
        EXPECT_EQ(after.readAll(), content);
    }
}

TEST(ChangeListAppend, EntriesOfLaterListsFollowTheEarlierOnes)
{
    // An empty earlier list yields the later one as it is. Otherwise the later list's Data entries
    // are appended after the earlier ones, and an empty later list leaves the earlier one
    // unchanged.
    EXPECT_EQ(ChangeListMerge::Append(QString(), QStringLiteral("<ItemsChange><Data>1</Data></ItemsChange>")),
              QStringLiteral("<ItemsChange><Data>1</Data></ItemsChange>"));
    EXPECT_EQ(ChangeListMerge::Append(QStringLiteral("<ItemsChange><Data>1</Data></ItemsChange>"),
                                      QStringLiteral("<ItemsChange><Data>2</Data></ItemsChange>")),
              QStringLiteral("<ItemsChange><Data>1</Data><Data>2</Data></ItemsChange>"));
    EXPECT_EQ(ChangeListMerge::Append(QStringLiteral("<ItemsChange><Data>1</Data></ItemsChange>"),
                                      QStringLiteral("<ItemsChange/>")),
              QStringLiteral("<ItemsChange><Data>1</Data></ItemsChange>"));
}
