/*
 * Tests the shared editor helpers: filling combo-box models with day and month names whose item
 * data are their numbers, finding a row by that data, converting between date-time text and a day
 * count with a fractional time part, building detached XML nodes, loading templates and
 * normalizing paths. Each failing helper raises a ComError whose source names that helper, and the
 * tests check it along with the error number.
 */
#include "editors/General.h"
#include "platform/com/RuntimeError.h"
#include "tests/editors/EditorsTestSupport.h"

#include <QFile>
#include <QLocale>
#include <QStandardItemModel>

using namespace EditorsTests;
namespace General = Olmeret::General;

namespace {

// Collects each row's Qt::UserRole value, the data the fill functions attach, in row order.
QList<qint32> itemData(const QStandardItemModel &box)
{
    QList<qint32> data;
    for (int row = 0; row < box.rowCount(); ++row)
        data.append(box.item(row)->data(Qt::UserRole).toInt());
    return data;
}

} // namespace

TEST(EditorsLists, DaysAndMonthsReplaceTheListWithTheirNumbersAsData)
{
    QStandardItemModel box;
    // Rows already present show that filling replaces the list rather than appending to it.
    box.appendRow(new QStandardItem(QStringLiteral("old")));
    box.appendRow(new QStandardItem(QStringLiteral("older")));

    General::FillComboDays(box);
    // Monday comes first and Sunday last, with data 2 to 7 then 1, so Sunday carries 1 whatever
    // the locale's first weekday.
    EXPECT_EQ(itemData(box), (QList<qint32>{2, 3, 4, 5, 6, 7, 1}));
    const QLocale system = QLocale::system();
    EXPECT_EQ(box.item(0)->text(), system.standaloneDayName(1));
    EXPECT_EQ(box.item(6)->text(), system.standaloneDayName(7)); // Sunday, whatever the week's first day

    General::FillComboMonths(box);
    EXPECT_EQ(itemData(box), (QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(box.item(11)->text(), system.standaloneMonthName(12));
}

TEST(EditorsLists, IndexForItemDataIsTheFirstMatch)
{
    QStandardItemModel box;
    // An empty model gives -1.
    EXPECT_EQ(General::GetIndexForItemData(box, 1), -1);
    // Data 5 appears twice and the first row, index 0, wins. The final row has no data and must
    // not be matched by 0.
    for (const int data : {5, 7, 5}) {
        auto *item = new QStandardItem(QString::number(data));
        item->setData(data, Qt::UserRole);
        box.appendRow(item);
    }
    box.appendRow(new QStandardItem(QStringLiteral("no data")));
    EXPECT_EQ(General::GetIndexForItemData(box, 5), 0);
    EXPECT_EQ(General::GetIndexForItemData(box, 7), 1);
    EXPECT_EQ(General::GetIndexForItemData(box, 0), -1);
}

TEST(EditorsDates, MergeAddsTheTimeDigitsAsAFraction)
{
    // Date digits are whole days. Time digits are read as the digits after a decimal point, so 5
    // means .5 and 05 means .05. The fraction is added to the signed day, so -2 with 75 gives -2 +
    // 0.75 = -1.25. Empty texts give 0, and the last case is one second, 1/86400 of a day.
    const struct {
        const char *date;
        const char *time;
        double value;
    } cases[] = {
        {"", "", 0},
        {"2", "75", 2.75},
        {"2", "5", 2.5},
        {"2", "05", 2.05},
        {"2", "", 2},
        {"-2", "75", -1.25},
        {"0", "0000115740740740741", 1.0 / 86400},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(General::MergeDateTime(QString::fromLatin1(c.date), QString::fromLatin1(c.time)), c.value,
                    1e-15)
            << c.date << " " << c.time;

    // Time digits that are not a number raise type mismatch.
    const Com::ComError error =
        errorOf([] { General::MergeDateTime(QStringLiteral("2"), QStringLiteral("x5")); });
    EXPECT_EQ(error.number(), Com::ErrTypeMismatch);
    EXPECT_EQ(error.source(), QStringLiteral("Olmeret General.MergeDateTime() "));
}

TEST(EditorsDates, SplitWritesThePairOrNothing)
{
    QString date = QStringLiteral("d");
    QString time = QStringLiteral("t");
    // 18:00 is 18/24 = 0.75 of a day, so the time part comes back as 75; the date part expected
    // for that day is 2.
    General::SplitDateTime(QStringLiteral("1900-01-01 18:00:00"), date, time);
    EXPECT_EQ(date, QStringLiteral("2"));
    EXPECT_EQ(time, QStringLiteral("75"));

    // On unparsable input neither output is written, so both keep the values from the previous
    // call.
    const Com::ComError error = errorOf([&] { General::SplitDateTime(QStringLiteral("soon"), date, time); });
    EXPECT_EQ(error.number(), Com::ErrTypeMismatch);
    EXPECT_EQ(error.source(), QStringLiteral("Olmeret General.SplitDateTime() "));
    EXPECT_EQ(date, QStringLiteral("2"));
    EXPECT_EQ(time, QStringLiteral("75"));
}

TEST(EditorsNodes, NewNodeIsDetachedAndNamedWithoutBlanks)
{
    // Type 1 gives an element with its name trimmed, and type 4 gives a CDATA node. A name made
    // only of blanks raises an error.
    const Xml::Node element = General::GetNewNode(1, QStringLiteral("  WeekDay "));
    EXPECT_EQ(element.nodeType(), Xml::NodeType::Element);
    EXPECT_EQ(element.nodeName(), QStringLiteral("WeekDay"));
    EXPECT_TRUE(element.parentNode().isNull());
    EXPECT_EQ(General::GetNewNode(4, QString()).nodeType(), Xml::NodeType::CData);

    const Com::ComError error = errorOf([] { General::GetNewNode(1, QStringLiteral("   ")); });
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" General.GetNewNode() ")));
}

class EditorsTemplates : public EditorsTest {};

TEST_F(EditorsTemplates, EachLoadIsItsOwnLiveDocument)
{
    // The file is read first so the test can show that edits to the loaded document never reach
    // disk.
    const QByteArray file = readFile(homePath(QStringLiteral("Templates/Schedule.xml")));
    const Xml::Node first = General::GetPattern(QStringLiteral("Schedule"), templates());
    // A trailing slash on the folder still finds the template. Each call builds its own document,
    // whose root element is the returned node.
    const Xml::Node second = General::GetPattern(QStringLiteral("Schedule"), templates() + QLatin1Char('/'));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.nodeName(), QStringLiteral("Schedule"));
    EXPECT_EQ(first, first.ownerDocument().documentElement());
    EXPECT_NE(first.ownerDocument(), second.ownerDocument());

    first.selectSingleNode(QStringLiteral("Type")).setText(QStringLiteral("CHANGED"));
    EXPECT_EQ(second.selectSingleNode(QStringLiteral("Type")).text(), QStringLiteral("SINGLE"));
    EXPECT_EQ(readFile(homePath(QStringLiteral("Templates/Schedule.xml"))), file);
}

TEST_F(EditorsTemplates, MissingOrBrokenTemplateRaisesTheParsersError)
{
    QFile broken(homePath(QStringLiteral("Templates/Broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The unclosed Open element makes the file fail to parse.
    broken.write("<Broken><Open></Broken>");
    broken.close();

    const struct {
        QString name;
        QString folder;
    } cases[] = {
        {QStringLiteral("Missing"), templates()},
        {QStringLiteral("Schedule"), QString()}, // no default folder
        {QStringLiteral("Broken"), templates()},
    };
    // A missing file, an empty folder and broken XML all report the parser's error, with a
    // description starting DOM : and a source naming only GetPattern.
    for (const auto &c : cases) {
        const Com::ComError error = errorOf([&] { General::GetPattern(c.name, c.folder); });
        EXPECT_NE(error.number(), 0) << c.name.toStdString();
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("DOM : ")))
            << error.description().toStdString();
        EXPECT_EQ(error.source(), QStringLiteral("Olmeret General.GetPattern() "));
    }
}

TEST(EditorsPaths, ValidPathFollowsTheSuitesRule)
{
    // A relative path gets forward slashes, while a path with a drive letter gets backslashes
    // throughout.
    EXPECT_EQ(General::GetValidPath(QStringLiteral("a\\b/c")), QStringLiteral("a/b/c"));
    EXPECT_EQ(General::GetValidPath(QStringLiteral("C:\\Templates/Schedule.xml")),
              QStringLiteral("C:\\Templates\\Schedule.xml"));
}
