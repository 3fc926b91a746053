// The cube preview's grouping and grid over a real SQLite file.
#include "controls/analysis/PivotAggregator.h"
#include "controls/analysis/PivotModel.h"
#include "platform/com/ComError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Pindrel::PivotFieldSettings;
using Pindrel::PivotModel;

namespace {

// Fixture that writes a SQLite sales table into a temporary directory, builds field settings,
// loads them into a PivotModel and reads the grid back as text.
class PivotGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("sales.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pivot fixture"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral(
                "CREATE TABLE sales (Region TEXT, \"Año\" INTEGER, Product TEXT, Channel TEXT, Amount)")));
            // South comes first and the years out of order, so that headings must be sorted; a
            // whole REAL year is the same heading as the INTEGER one; text and NULL amounts are
            // left out of sums.
            for (const char *row : {"'South', 2024, 'B', 'web', 2.25", "'North', 2024, 'A', 'shop', 20",
                                    "'North', 2023, 'A', 'web', 10", "'South', 2023.0, 'A', 'shop', 0",
                                    "'North', 2023, 'A', 'shop', 5", "'North', 2023, 'B', 'web', 'n/a'",
                                    "'North', 2024, 'B', 'shop', NULL", "'South', 2023, 'A', 'web', 7.5",
                                    "'South', 2024, 'B', 'shop', 1"})
                ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO sales VALUES (%1)").arg(QLatin1String(row))));
        }
        // Runs after the block so no handle still uses the named connection.
        QSqlDatabase::removeDatabase(QStringLiteral("pivot fixture"));
        connection = QStringLiteral("Provider=SQLite;Data Source=") + path;
    }

    // Name and caption are the same. Per these tests, orientation 1 places a field in columns, 2
    // in rows, 3 in data, 4 as a page filter and 0 leaves it out. Aggregate defaults to -1.
    static PivotFieldSettings field(const char *name, qint32 orientation, qint32 footerType = 0,
                                    const char *footerCaption = "", qint32 aggregate = -1)
    {
        PivotFieldSettings settings;
        settings.name = settings.caption = QString::fromUtf8(name);
        settings.orientation = orientation;
        settings.footerType = footerType;
        settings.footerCaption = QString::fromUtf8(footerCaption);
        settings.aggregate = aggregate;
        // Only data fields get the two-decimal format, so amounts show as "15.00" while headings
        // such as years print plainly.
        if (orientation == 3)
            settings.numberFormat = QStringLiteral("#################0.00");
        return settings;
    }

    // The aggregator reads the query for only the key and data columns that PivotModel picks from
    // the settings. The model then takes the shared data together with the settings.
    void show(const QList<PivotFieldSettings> &fields)
    {
        auto data = std::make_shared<Pindrel::PivotAggregator>();
        data->read(connection, QStringLiteral("SELECT * FROM sales"), PivotModel::keyFields(fields),
                   PivotModel::dataFields(fields));
        model.load(std::move(data), fields);
    }

    // Every cell's display text, row by row, so a whole layout can be compared in one check.
    QList<QStringList> grid() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < model.columnCount(); ++column)
                texts << model.index(row, column).data().toString();
            rows << texts;
        }
        return rows;
    }

    QTemporaryDir dir;
    QString connection;
    PivotModel model;
};

// Converts UTF-8 literals such as "Año" into a QStringList.
QStringList texts(std::initializer_list<const char *> cells)
{
    QStringList list;
    for (const char *cell : cells)
        list << QString::fromUtf8(cell);
    return list;
}

} // namespace

TEST_F(PivotGrid, CellsSubtotalsAndTotalsInSortedHeadings)
{
    show({field("Product", 1), field("Note", 0), field("Region", 2, 1, "Region total"), field("Año", 2, 1, "ignored"),
          field("Amount", 3, 1, "Grand total", 0)});
    // Trace: North 2023 A is 10+5=15 and B's 'n/a' leaves that cell empty. North 2024 A is 20 and
    // B's NULL is empty, so North's total is 35. South 2023 A is 0+7.5. South 2024 B is
    // 2.25+1=3.25. Grand totals are A 42.50, B 3.25 and overall 45.75. Only Region gets subtotal
    // rows; Año's "ignored" caption never appears and Note is left out.
    const QList<QStringList> expected = {
        texts({"", "Product", "A", "B", "Grand total"}),
        texts({"Region", "Año", "Amount", "Amount", "Amount"}),
        texts({"North", "2023", "15.00", "", "15.00"}),
        texts({"", "2024", "20.00", "", "20.00"}),
        texts({"Region total", "", "35.00", "", "35.00"}),
        texts({"South", "2023", "7.50", "", "7.50"}),
        texts({"", "2024", "", "3.25", "3.25"}),
        texts({"Region total", "", "7.50", "3.25", "10.75"}),
        texts({"Grand total", "", "42.50", "3.25", "45.75"}),
    };
    EXPECT_EQ(grid(), expected);
    // KindRole separates data cells, total cells, row headings and field captions.
    EXPECT_EQ(model.index(2, 2).data(PivotModel::KindRole).toInt(), PivotModel::Data);
    EXPECT_EQ(model.index(4, 2).data(PivotModel::KindRole).toInt(), PivotModel::Total);
    EXPECT_EQ(model.index(2, 0).data(PivotModel::KindRole).toInt(), PivotModel::Heading);
    EXPECT_EQ(model.index(1, 0).data(PivotModel::KindRole).toInt(), PivotModel::FieldCaption);
}

// Each aggregate of the data field, on a cell with two numbers (North 2023 A: 10 and 5) and one
// with only a text (North 2023 B); the footer's average is over the cells of the line.
TEST_F(PivotGrid, AggregatesAndFooterFunctions)
{
    struct Case {
        qint32 aggregate;
        qint32 footer;
        const char *numbers;
        const char *text;
        const char *total;
    };
    // Traced on North 2023: aggregates -1 and 0 both sum 10+5. Aggregate 1 counts two numbers and
    // the single text. Aggregate 2 gives 7.50, 3 gives 10 and 4 gives 5. Footer 0 leaves no total
    // column, and footer 3 over the cells 2 and 1 gives 2.00.
    const Case cases[] = {
        {-1, 1, "15.00", "", "15.00"},  {0, 0, "15.00", "", ""},       {1, 3, "2.00", "1.00", "2.00"},
        {2, 2, "7.50", "", "7.50"},     {3, 1, "10.00", "", "10.00"},  {4, 1, "5.00", "", "5.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.aggregate);
        show({field("Region", 2), field("Año", 2), field("Product", 1), field("Amount", 3, c.footer, "T", c.aggregate)});
        const QList<QStringList> rows = grid();
        ASSERT_GE(rows.size(), 3);
        // rows[2] is the first data row, after the two heading rows.
        EXPECT_EQ(rows[2][2], QString::fromUtf8(c.numbers));
        EXPECT_EQ(rows[2][3], QString::fromUtf8(c.text));
        // Without a footer there is no fifth column, so the guard yields an empty string.
        EXPECT_EQ(rows[2].size() > 4 ? rows[2][4] : QString(), QString::fromUtf8(c.total));
    }
}

TEST_F(PivotGrid, PageFilterRegroupsWithoutReading)
{
    show({field("Channel", 4), field("Region", 2), field("Product", 1), field("Amount", 3, 1, "Total", 0)});
    ASSERT_EQ(model.pageCount(), 1);
    // Choices are sorted, shop before web. Each pair's first member is the value passed to
    // setPageFilter.
    const auto choices = model.pageChoices(0);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].second, QStringLiteral("shop"));
    EXPECT_EQ(choices[1].second, QStringLiteral("web"));
    EXPECT_EQ(grid().last(), texts({"Total", "42.50", "3.25", "45.75"}));

    // Filtering on web: North has only A 10, since B's web row is text. South has A 7.5 and B
    // 2.25. The totals are 17.50, 2.25 and 19.75.
    model.setPageFilter(0, choices[1].first);
    EXPECT_EQ(grid().mid(2), QList<QStringList>({texts({"North", "10.00", "", "10.00"}),
                                                  texts({"South", "7.50", "2.25", "9.75"}),
                                                  texts({"Total", "17.50", "2.25", "19.75"})}));
    // -1 clears the filter and restores the unfiltered totals.
    model.setPageFilter(0, -1);
    EXPECT_EQ(grid().last(), texts({"Total", "42.50", "3.25", "45.75"}));
}

TEST_F(PivotGrid, ColumnSubtotalsAndSeveralDataFields)
{
    // Amount appears twice, summed and then counted. Each Año column therefore splits into two
    // sub-columns, and Product's subtotal appears after each product.
    show({field("Region", 2), field("Product", 1, 1, "Product total"), field("Año", 1), field("Amount", 3, 0, "", 0),
          field("Amount", 3, 3, "Rows", 1)});
    const QList<QStringList> rows = grid();
    // Product A over 2023 and 2024, its subtotal, then B, two sub-columns each, and the totals.
    EXPECT_EQ(rows[0], texts({"Product", "A", "", "", "", "Product total", "", "B", "", "", "", "Product total", "",
                              "", "Rows"}));
    EXPECT_EQ(rows[1], texts({"Año", "2023", "", "2024", "", "", "", "2023", "", "2024", "", "", "", "", ""}));
    // North: A 2023 has sum 15 from two values, A 2024 has 20 from one, and A's subtotal is 35
    // from three. B's 2023 text counts once but does not sum, and B 2024's NULL gives neither.
    EXPECT_EQ(rows[3], texts({"North", "15.00", "2.00", "20.00", "1.00", "35.00", "3.00", "", "1.00", "", "",
                              "", "1.00", "", "3.00"}));
}

TEST_F(PivotGrid, MissingColumnAndBadQueryRaiseWithoutTheConnectionString)
{
    Pindrel::PivotAggregator data;
    try {
        // Amount is requested but not selected, so reading fails with error 3265 whose description
        // quotes the column name.
        data.read(connection, QStringLiteral("SELECT Region FROM sales"), {QStringLiteral("Region")},
                  {QStringLiteral("Amount")});
        FAIL() << "no error";
    } catch (const Com::ComError &error) {
        EXPECT_EQ(error.number(), 3265);
        EXPECT_TRUE(error.description().contains(QStringLiteral("\"Amount\"")));
    }
    try {
        data.read(connection, QStringLiteral("SELECT * FROM nowhere"), {}, {});
        FAIL() << "no error";
    } catch (const Com::ComError &error) {
        // The connection string contains the temporary path, so neither the description nor the
        // source may include it. The source names the reading routine instead.
        EXPECT_FALSE(error.description().contains(dir.path()));
        EXPECT_FALSE(error.source().contains(dir.path()));
        EXPECT_TRUE(error.source().contains(QStringLiteral(" PivotAggregator.read() ")));
    }
}
