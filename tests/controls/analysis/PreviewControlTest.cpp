// The Preview command of the real plug-in, over a real SQLite file.
#include "tests/controls/analysis/AnalysisHost.h"
#include "tests/support/KeyboardReach.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

using namespace AnalysisTests;

namespace {

// Fixture for the Preview command: it writes a small SQLite sales table and stores a cube over it,
// so each test can open the job and trigger the Preview command on real data.
class PreviewCommand : public AnalysisControl {
protected:
    // Writes preview.db through a named Qt connection, so the application's default connection is
    // left alone. The inner block destroys the QSqlDatabase handle before removeDatabase, because
    // Qt keeps and warns about a connection that is still in use. Returns the connection string
    // that the cube stores.
    QString salesDatabase()
    {
        const QString path = system.filePath(QStringLiteral("preview.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preview fixture"));
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(QStringLiteral("CREATE TABLE sales (Region TEXT, Product TEXT, Month TEXT, Amount REAL)")));
            // These four rows give the expected grid: North A is 1.5 + 3 = 4.50, North B is 2.00,
            // South B is 4.00, and the grand total is 10.50.
            for (const char *row : {"'South', 'B', 'Jan', 4", "'North', 'A', 'Jan', 1.5", "'North', 'B', 'Feb', 2",
                                    "'North', 'A', 'Feb', 3"})
                EXPECT_TRUE(query.exec(QStringLiteral("INSERT INTO sales VALUES (%1)").arg(QLatin1String(row))));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("preview fixture"));
        return QStringLiteral("Provider=SQLite;Data Source=") + path;
    }

    // Builds one Field element of the cube. The name is used as both name and caption, and
    // aggregation and order are fixed at 0. The first arg call fills %1 in both places and %2,
    // then type fills %3 and footerType fills %4.
    static QString field(const char *name, int type, int footerType, const char *footerCaption)
    {
        return QStringLiteral("<Field><Name><![CDATA[%1]]></Name><Caption><![CDATA[%1]]></Caption><FooterCaption>"
                              "<![CDATA[%2]]></FooterCaption><Type>%3</Type><FooterType>%4</FooterType>"
                              "<AgregationType>0</AgregationType><Order>0</Order></Field>")
            .arg(QString::fromUtf8(name), QString::fromUtf8(footerCaption))
            .arg(type)
            .arg(footerType);
    }

    QString cube(const QString &query)
    {
        // In this cube Region (type 2) becomes the rows, Product (1) the columns, Month (4) the
        // page filter and Amount (3) the data. The grid expected below bears this out.
        return storedAnalyze(field("Region", 2, 0, "") + field("Product", 1, 0, "") + field("Month", 4, 0, "")
                                 + field("Amount", 3, 1, "Total"),
                             salesDatabase(), query);
    }
};

} // namespace

// Without a mouse: Tab reaches every control of the preview, and no two captions share a
// mnemonic.
TEST_F(PreviewCommand, ThePreviewIsUsedFromTheKeyboard)
{
    open(jobText(cube(QStringLiteral("SELECT * FROM sales"))), 1);
    // Starts with a fault, so the test fails when the modal handler never runs, that is, when no
    // preview was shown.
    QStringList faults = {QStringLiteral("not shown")};
    // The handler is registered before the command is triggered, because the preview is modal and
    // every check must run while it is open. It ends with Escape so the command can return.
    whenModal<QDialog>(window(), [&](QDialog *preview) {
        faults = TestSupport::keyboardFaults(preview);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    triggerTool("ID_Preview");
    EXPECT_EQ(faults, QStringList());
}

TEST_F(PreviewCommand, PreviewShowsTheCubeAndEscapeCloses)
{
    open(jobText(cube(QStringLiteral("SELECT * FROM sales"))), 1);
    QList<QStringList> cells;
    QStringList pages;
    whenModal<QDialog>(window(), [&](QDialog *preview) {
        EXPECT_EQ(preview->objectName(), QStringLiteral("frmTestCube"));
        auto *page = preview->findChild<QComboBox *>(QStringLiteral("cmbPage0"));
        ASSERT_NE(page, nullptr);
        for (int item = 0; item < page->count(); ++item)
            pages << page->itemText(item);
        const auto *grid = preview->findChild<QTableView *>(QStringLiteral("grdPivot"));
        ASSERT_NE(grid, nullptr);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                texts << grid->model()->index(row, column).data().toString();
            cells << texts;
        }
        // No description: no band above the page fields.
        EXPECT_FALSE(preview->findChild<QWidget *>(QStringLiteral("Picture1"))->isVisible());
        // With no description the band is hidden, so the page combo sits within the top 16 pixels.
        EXPECT_LT(page->mapTo(preview, QPoint()).y(), 16);
        EXPECT_TRUE(TestSupport::saveScreenshot(preview, QStringLiteral("frmTestCube")));
        // January only: North 1.50 of A, South 4.00 of B.
        page->setCurrentIndex(2);
        EXPECT_EQ(grid->model()->index(grid->model()->rowCount() - 1, 3).data().toString(), QStringLiteral("5.50"));
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    triggerTool("ID_Preview");
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
    // Month values follow text order, so Feb comes before Jan.
    EXPECT_EQ(pages, QStringList({QStringLiteral("(All)"), QStringLiteral("Feb"), QStringLiteral("Jan")}));
    // The first two rows are headers. South has no A sales, so its cell is empty rather than 0.00.
    const QList<QStringList> expected = {
        {QStringLiteral("Product"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Total")},
        {QStringLiteral("Region"), QStringLiteral("Amount"), QStringLiteral("Amount"), QStringLiteral("Amount")},
        {QStringLiteral("North"), QStringLiteral("4.50"), QStringLiteral("2.00"), QStringLiteral("6.50")},
        {QStringLiteral("South"), QStringLiteral(""), QStringLiteral("4.00"), QStringLiteral("4.00")},
        {QStringLiteral("Total"), QStringLiteral("4.50"), QStringLiteral("6.00"), QStringLiteral("10.50")},
    };
    // The cells were read before the page changed, so they cover all months.
    EXPECT_EQ(cells, expected);
    EXPECT_TRUE(prompts->questions().isEmpty());
}

TEST_F(PreviewCommand, QueryThePivotCannotRunOpensNoWindow)
{
    // The table does not exist, so the pivot's query fails before any window opens.
    open(jobText(cube(QStringLiteral("SELECT * FROM nowhere"))), 1);
    // If a dialog opens anyway, the handler records it and rejects it so the test does not block.
    bool opened = false;
    whenModal<QDialog>(window(), [&](QDialog *preview) {
        opened = true;
        preview->reject();
    });
    triggerTool("ID_Preview");
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_TRUE(prompts->questions().first().prompt.startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(prompts->questions().first().prompt.contains(QStringLiteral("nowhere")));
    // The message names the missing table but not the database file, so the connection string is
    // not shown.
    EXPECT_FALSE(prompts->questions().first().prompt.contains(QStringLiteral("preview.db")));
    EXPECT_EQ(prompts->questions().first().buttons, Outside::vbCritical);
}

TEST_F(PreviewCommand, PageFilterTakesItsTextFromTheLanguageFile)
{
    // The ESP interface language must turn the (All) item of the page filter into its translated
    // text.
    open(jobText(cube(QStringLiteral("SELECT * FROM sales"))), 1, QStringLiteral("ESP"));
    QString all;
    whenModal<QDialog>(window(), [&](QDialog *preview) {
        if (auto *page = preview->findChild<QComboBox *>(QStringLiteral("cmbPage0")))
            all = page->itemText(0);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    triggerTool("ID_Preview");
    EXPECT_EQ(all, QStringLiteral("(Todos)"));
}
