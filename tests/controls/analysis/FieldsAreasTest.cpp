// Fetching the fields of the query, placing them in the areas, the field tree and Assign.
#include "tests/controls/analysis/AnalysisHost.h"

#include <QDialog>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>

using namespace AnalysisTests;

namespace {

// Fixture over the analysis control with helpers to build a SQLite source, read a field's stored
// type, select a grid row and check whether tab 2 of ssTabDatos ("Operations") is visible.
class FieldsAndAreas : public AnalysisControl {
protected:
    // A real SQLite file whose columns have a blank, quotes and a non-ASCII letter in their names.
    QString salesDatabase()
    {
        const QString path = system.filePath(QStringLiteral("sales.db"));
        {
            // The database handle lives in its own block so it is destroyed before removeDatabase
            // runs. Qt warns when a named connection is removed while a handle still uses it. The
            // name "fixture" keeps it apart from any default connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            // The doubled quotes are SQL escaping, so the second column is named Unit's "x". The
            // first test expects this exact name back in the grid and in the stored fields, so the
            // quoting must survive the whole round trip.
            EXPECT_TRUE(query.exec(QStringLiteral(
                "CREATE TABLE sales (Region TEXT, \"Unit's \"\"x\"\"\" TEXT, \"Año fiscal\" INTEGER, Amount REAL)")));
            // A single row is enough for the query-result dialog to show values in its first row.
            EXPECT_TRUE(query.exec(QStringLiteral("INSERT INTO sales VALUES ('North', 'u', 2024, 1.5)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        // Returns a provider-style connection string for the control to parse, not the Qt
        // connection name, which no longer exists at this point.
        return QStringLiteral("Provider=SQLite;Data Source=") + path;
    }

    // Scans the stored Fields/Field nodes and returns the Type of the first one whose Name
    // matches. If no field matches it returns "none", so a missing field fails the comparison
    // instead of passing as an empty type.
    QString typeOf(JobControl::Engine *engine, const QString &name) const
    {
        for (const Xml::Node &field : analyzeOf(engine->GetData()).selectNodes(QStringLiteral("Fields/Field")))
            if (field.selectSingleNode(QStringLiteral("Name")).text() == name)
                return field.selectSingleNode(QStringLiteral("Type")).text();
        return QStringLiteral("none");
    }

    // Gives the grid focus and selects the row. The key steps and the drop below rely on this
    // selection to pick the field that moves.
    void select(const char *grid, int row) const
    {
        auto *table = find<QTableWidget>(grid);
        table->setFocus();
        table->selectRow(row);
    }

    bool operationsShown() const { return find<QTabWidget>("ssTabDatos")->isTabVisible(2); }
};

} // namespace

TEST_F(FieldsAndAreas, GetFieldsAsksThenReplacesTheFieldsByTheColumns)
{
    const QString connection = salesDatabase();
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    find<QPlainTextEdit>("rtfCnnString")->setPlainText(connection);
    find<QPlainTextEdit>("rtfQuery")->setPlainText(QStringLiteral("SELECT * FROM sales"));
    // Snapshot of the stored Fields XML, used to prove that answering No leaves it untouched.
    const QString before = analyzeOf(engine->GetData()).selectSingleNode(QStringLiteral("Fields")).xml();

    // The prompt stub answers No to the next message box, so this click must stop after the
    // question.
    prompts->answerMsgBox(Outside::vbNo);
    QTest::mouseClick(find<QPushButton>("cmdGetFields"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_EQ(prompts->questions().first().prompt, QStringLiteral("The fields of the cube will be replaced by the "
                                                                  "columns of the query. Do you want to continue?"));
    EXPECT_EQ(prompts->questions().first().title, QStringLiteral("Job - Analyze"));
    EXPECT_EQ(prompts->questions().first().buttons, Outside::vbYesNo | Outside::vbQuestion);
    // Nothing is replaced, so the existing data field still keeps the Operations tab visible.
    EXPECT_EQ(analyzeOf(engine->GetData()).selectSingleNode(QStringLiteral("Fields")).xml(), before);
    EXPECT_TRUE(operationsShown());

    // With Yes the fields are rebuilt from the query's columns.
    prompts->answerMsgBox(Outside::vbYes);
    QTest::mouseClick(find<QPushButton>("cmdGetFields"), Qt::LeftButton);
    const QStringList columns{QStringLiteral("Region"), QStringLiteral("Unit's \"x\""), QStringLiteral("Año fiscal"),
                              QStringLiteral("Amount")};
    // All four columns arrive unplaced in dtFields in query order, quotes and the non-ASCII letter
    // included. The earlier placements are dropped, so dtFieldsRows is empty.
    EXPECT_EQ(rows("dtFields"), columns);
    EXPECT_TRUE(rows("dtFieldsRows").isEmpty());
    // Tab 1 appears because fields exist, but Operations hides because no field is in the data
    // area.
    EXPECT_TRUE(find<QTabWidget>("ssTabDatos")->isTabVisible(1));
    EXPECT_FALSE(operationsShown());
    QStringList stored;
    for (const Xml::Node &field : analyzeOf(engine->GetData()).selectNodes(QStringLiteral("Fields/Field"))) {
        const QString name = field.selectSingleNode(QStringLiteral("Name")).text();
        stored << name;
        EXPECT_EQ(field.selectSingleNode(QStringLiteral("Caption")).text(), name);
        EXPECT_EQ(field.selectSingleNode(QStringLiteral("FooterCaption")).text(), name);
        // Type, Order, AgregationType and FooterType are concatenated into one string. "0010"
        // means every new field has Type 0, Order 0, AgregationType 1 and FooterType 0, and
        // Caption and FooterCaption both equal the name.
        EXPECT_EQ(field.selectSingleNode(QStringLiteral("Type")).text() + field.selectSingleNode(QStringLiteral("Order")).text()
                      + field.selectSingleNode(QStringLiteral("AgregationType")).text()
                      + field.selectSingleNode(QStringLiteral("FooterType")).text(),
                  QStringLiteral("0010"));
    }
    EXPECT_EQ(stored, columns);
}

TEST_F(FieldsAndAreas, AFailedConnectionLeavesNoFieldsAndNamesNoSecret)
{
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    find<QPlainTextEdit>("rtfCnnString")->setPlainText(QStringLiteral("Provider=Nowhere;Password=s3cret"));
    prompts->answerMsgBox(Outside::vbYes);
    QTest::mouseClick(find<QPushButton>("cmdGetFields"), Qt::LeftButton);
    // Two boxes are recorded: the Yes/No confirmation, then the error.
    ASSERT_EQ(prompts->questions().size(), 2);
    const Outside::AnsweringPrompts::Question &box = prompts->questions().last();
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("\rThe operation is cancelled.")));
    // The password from the connection string must not appear in the error text.
    EXPECT_FALSE(box.prompt.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(box.title, QStringLiteral("Pindrel"));
    EXPECT_EQ(box.buttons, Outside::vbCritical);
    // After the failure no field is stored, all five area grids are empty and tab 1 is hidden.
    EXPECT_TRUE(analyzeOf(engine->GetData()).selectNodes(QStringLiteral("Fields/Field")).length() == 0);
    for (const char *grid : {"dtFields", "dtFieldsPage", "dtFieldsColumns", "dtFieldsRows", "dtFieldsData"})
        EXPECT_TRUE(rows(grid).isEmpty()) << grid;
    EXPECT_FALSE(find<QTabWidget>("ssTabDatos")->isTabVisible(1));
    EXPECT_FALSE(operationsShown());
}

TEST_F(FieldsAndAreas, FieldsMoveByDropAndByKeys)
{
    // Seven fields. The later checks find A and B in dtFields, R1 to R3 in dtFieldsRows in that
    // order, C in dtFieldsColumns and D in dtFieldsData. So the second argument picks the area and
    // the third the position within it.
    const QString fields = fieldText(QStringLiteral("A"), 0, 0) + fieldText(QStringLiteral("B"), 0, 0)
                           + fieldText(QStringLiteral("R1"), 2, 0) + fieldText(QStringLiteral("R2"), 2, 1)
                           + fieldText(QStringLiteral("R3"), 2, 2) + fieldText(QStringLiteral("C"), 1, 0)
                           + fieldText(QStringLiteral("D"), 3, 0);
    JobControl::Engine *engine = open(jobText(storedAnalyze(fields)), 1);
    // Counts FormModified so each move can be checked for exactly one notification.
    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    // Shows tab 1 so the area grids are on screen.
    find<QTabWidget>("ssTabDatos")->setCurrentIndex(1);

    // A real drop: the payload names the grid the field comes from.
    select("dtFields", 1);
    // The events only point at this payload and do not own it, so it is deleted by hand once both
    // events have been sent.
    auto *payload = new QMimeData;
    payload->setData(QStringLiteral("application/x-pindrel-field-grid"), QByteArrayLiteral("dtFields"));
    QWidget *dataArea = find<QTableWidget>("dtFieldsData")->viewport();
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    // Drag-enter is sent before the drop, in the same order as a real drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dataArea, &enter);
    QCoreApplication::sendEvent(dataArea, &drop);
    delete payload;
    // B, the selected row 1 of dtFields, is appended after D in the data grid. Only A is left in
    // dtFields, B's stored Type becomes 3, and the form is marked modified once.
    EXPECT_EQ(rows("dtFieldsData"), QStringList({QStringLiteral("D"), QStringLiteral("B")}));
    EXPECT_EQ(rows("dtFields"), QStringList{QStringLiteral("A")});
    EXPECT_EQ(typeOf(engine, QStringLiteral("B")), QStringLiteral("3"));
    EXPECT_EQ(modified.count(), 1);

    struct Step {
        const char *grid;
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *expected; // the grid's rows afterwards
        int selected;
    };
    // Trace: Home on R1 and Shift+End on R3 leave R1|R2|R3 unchanged. End on R2 gives R1|R3|R2
    // with row 2 current. Ctrl+Home on R3 gives R3|R1|R2 with row 0 current. A moves nothing.
    const Step steps[] = {
        {"dtFieldsRows", 0, Qt::Key_Home, Qt::NoModifier, "R1|R2|R3", 0},
        {"dtFieldsRows", 2, Qt::Key_End, Qt::ShiftModifier, "R1|R2|R3", 2},
        {"dtFieldsRows", 1, Qt::Key_End, Qt::NoModifier, "R1|R3|R2", 2},
        {"dtFieldsRows", 1, Qt::Key_Home, Qt::ControlModifier, "R3|R1|R2", 0},
        {"dtFieldsRows", 2, Qt::Key_A, Qt::NoModifier, "R3|R1|R2", 2},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.grid) + " row " + std::to_string(step.row));
        select(step.grid, step.row);
        const qsizetype before = modified.count();
        QTest::keyClick(find<QTableWidget>(step.grid), step.key, step.modifiers);
        EXPECT_EQ(rows(step.grid).join(QLatin1Char('|')), QString::fromLatin1(step.expected));
        EXPECT_EQ(find<QTableWidget>(step.grid)->currentRow(), step.selected);
        // Every key except A is expected to raise FormModified once, even the two presses that
        // leave the order unchanged.
        EXPECT_EQ(modified.count() - before, step.key == Qt::Key_A ? 0 : 1);
    }
    // D and B are still in the data area, so Operations stays visible.
    EXPECT_TRUE(operationsShown());

    // Delete sends the data fields back, the last one hides "Operations".
    select("dtFieldsData", 0);
    // The first Delete sends D back. The second, with Shift, sends B from the new row 0. dtFields
    // ends as A, D, B and D's Type returns to 0.
    QTest::keyClick(find<QTableWidget>("dtFieldsData"), Qt::Key_Delete);
    select("dtFieldsData", 0);
    QTest::keyClick(find<QTableWidget>("dtFieldsData"), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(rows("dtFields"), QStringList({QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("B")}));
    EXPECT_EQ(typeOf(engine, QStringLiteral("D")), QStringLiteral("0"));
    // With the data grid empty, Operations hides.
    EXPECT_FALSE(operationsShown());

    // A drop on the grid itself moves nothing.
    select("dtFieldsColumns", 0);
    auto *self = new QMimeData;
    // The payload names dtFieldsColumns itself as the source, so source and target are the same
    // grid.
    self->setData(QStringLiteral("application/x-pindrel-field-grid"), QByteArrayLiteral("dtFieldsColumns"));
    QDragEnterEvent enterOwn(QPoint(5, 5), Qt::MoveAction, self, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(find<QTableWidget>("dtFieldsColumns")->viewport(), &enterOwn);
    QDropEvent own(QPointF(5, 5), Qt::MoveAction, self, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(find<QTableWidget>("dtFieldsColumns")->viewport(), &own);
    delete self;
    // C is still the only row, so the self-drop neither duplicated nor removed it.
    EXPECT_EQ(rows("dtFieldsColumns"), QStringList{QStringLiteral("C")});
    // Only checks that the screenshot was saved; the image itself is not compared.
    EXPECT_TRUE(TestSupport::saveScreenshot(widget()->window(), QStringLiteral("UCAnalyze_fields_moved")));
}

// The tree's areas follow the language at once: the tree shown in Spanish reads English after
// the switch, before its tab is clicked again.
TEST_F(FieldsAndAreas, TreeAreasFollowTheLanguage)
{
    // Opened in Spanish, so the tree's area captions start in Spanish.
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1, QStringLiteral("ESP"));
    find<QTabWidget>("ssTabDatos")->setCurrentIndex(2);
    auto *tree = find<QTreeWidget>("treeFields");
    // Joins the top-level captions of the tree with spaces.
    const auto areas = [tree] {
        QStringList names;
        for (int index = 0; index < tree->topLevelItemCount(); ++index)
            names << tree->topLevelItem(index)->text(0);
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(areas(), QStringLiteral("Página Columnas Filas Datos"));
    // Selects the first child of the Rows area so the test can check that the selection survives
    // the switch.
    tree->setCurrentItem(tree->topLevelItem(2)->child(0));
    engine->ChangeInterfaceLanguage(QStringLiteral("ENG"));
    EXPECT_EQ(areas(), QStringLiteral("Page Columns Rows Data"));
    // The pointer comparison needs the same item object, so the language switch must relabel the
    // existing items rather than rebuild the tree.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2)->child(0));
    EXPECT_TRUE(TestSupport::saveScreenshot(widget()->window(), QStringLiteral("UCAnalyze_tree_after_language")));
}

TEST_F(FieldsAndAreas, TreeShowsPlacedFieldsAndAssignStoresTheDetail)
{
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    auto *tabs = find<QTabWidget>("ssTabDatos");
    tabs->setCurrentIndex(2);
    auto *tree = find<QTreeWidget>("treeFields");
    // The stored job has four area roots. Per-area child counts Page 0, Columns 1, Rows 2 and Data
    // 1 come from the default fields.
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    QStringList roots;
    for (int index = 0; index < 4; ++index)
        roots << tree->topLevelItem(index)->text(0) + QLatin1Char(':') + QString::number(tree->topLevelItem(index)->childCount());
    EXPECT_EQ(roots.join(QLatin1Char(' ')), QStringLiteral("Page:0 Columns:1 Rows:2 Data:1"));
    // The detail frame stays hidden until a field, not an area, is current.
    EXPECT_FALSE(find<QGroupBox>("fraFieldDetail")->isVisible());

    // Selecting the data field shows the detail on its tab 1. Aggregate is at index 0, footer type
    // has no selection (-1) and the footer caption is blank.
    tree->setCurrentItem(tree->topLevelItem(3)->child(0));
    EXPECT_TRUE(find<QGroupBox>("fraFieldDetail")->isVisible());
    EXPECT_EQ(find<QTabWidget>("ssTabFieldDetail")->currentIndex(), 1);
    EXPECT_EQ(find<QComboBox>("cmbAgregationType")->currentIndex(), 0);
    EXPECT_EQ(find<QComboBox>("cmbFooterType")->currentIndex(), -1);
    EXPECT_TRUE(find<QLineEdit>("txtFooterCaption")->text().isEmpty());
    // A caption of only blanks, to check that Assign falls back to the field name.
    find<QLineEdit>("txtFieldCaption")->setText(QStringLiteral("   "));
    find<QComboBox>("cmbAgregationType")->setCurrentIndex(3);
    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    // Assign marks the form modified once and stores the detail. Here the blank caption and the
    // empty footer caption both become "Amount", the aggregate is stored as 3 and the unselected
    // footer type as "-1".
    QTest::mouseClick(find<QPushButton>("cmdAssing"), Qt::LeftButton);
    EXPECT_EQ(modified.count(), 1);
    for (const Xml::Node &field : analyzeOf(engine->GetData()).selectNodes(QStringLiteral("Fields/Field"))) {
        if (field.selectSingleNode(QStringLiteral("Name")).text() != QLatin1String("Amount"))
            continue;
        EXPECT_EQ(field.selectSingleNode(QStringLiteral("Caption")).text(), QStringLiteral("Amount"));
        EXPECT_EQ(field.selectSingleNode(QStringLiteral("FooterCaption")).text(), QStringLiteral("Amount"));
        EXPECT_EQ(field.selectSingleNode(QStringLiteral("AgregationType")).text(), QStringLiteral("3"));
        EXPECT_EQ(field.selectSingleNode(QStringLiteral("FooterType")).text(), QStringLiteral("-1"));
    }
    EXPECT_TRUE(TestSupport::saveScreenshot(widget()->window(), QStringLiteral("UCAnalyze_field_detail")));

    // Selecting an area root hides the detail frame again.
    tree->setCurrentItem(tree->topLevelItem(3));
    EXPECT_FALSE(find<QGroupBox>("fraFieldDetail")->isVisible());
}

TEST_F(FieldsAndAreas, ConnectionAndQueryTestsReportInBoxesAndShowTheRows)
{
    const QString connection = salesDatabase();
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    auto *box = find<QPlainTextEdit>("rtfCnnString");
    auto *query = find<QPlainTextEdit>("rtfQuery");
    box->setPlainText(connection);
    // Clears the recorded boxes so the three checks below index from 0.
    prompts->clear();
    QTest::mouseClick(find<QPushButton>("cmdTestCnnString"), Qt::LeftButton);
    // A missing database file with a password appended, so the failed test and the query test must
    // both keep the password out of their text.
    box->setPlainText(QStringLiteral("Provider=SQLite;Data Source=") + system.filePath(QStringLiteral("gone.db"))
                      + QStringLiteral(";Password=s3cret"));
    QTest::mouseClick(find<QPushButton>("cmdTestCnnString"), Qt::LeftButton);
    // The query test runs against the failing connection and reports through the numbered error
    // format, not the test-failed box.
    QTest::mouseClick(find<QPushButton>("cmdTestQuery"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions().size(), 3);
    EXPECT_EQ(prompts->questions().at(0).prompt, QStringLiteral("The test succeeded."));
    EXPECT_EQ(prompts->questions().at(0).title, QStringLiteral("Pindrel"));
    EXPECT_EQ(prompts->questions().at(0).buttons, Outside::vbInformation);
    EXPECT_TRUE(prompts->questions().at(1).prompt.startsWith(QStringLiteral("The test failed.\rError: ")));
    EXPECT_TRUE(prompts->questions().at(2).prompt.startsWith(QStringLiteral("Error.\rNumber: ")));
    for (const Outside::AnsweringPrompts::Question &question : prompts->questions())
        EXPECT_FALSE(question.prompt.contains(QStringLiteral("s3cret")));

    // The cube keeps the query without the blanks around it; the box keeps them.
    box->setPlainText(connection);
    // Setting the text alone updates the cube's Query, trimmed, with no button pressed. The box
    // keeps its blanks.
    query->setPlainText(QStringLiteral("  SELECT Region, Amount FROM sales  "));
    EXPECT_EQ(analyzeOf(engine->GetData()).selectSingleNode(QStringLiteral("Query")).text(),
              QStringLiteral("SELECT Region, Amount FROM sales"));
    EXPECT_EQ(query->toPlainText(), QStringLiteral("  SELECT Region, Amount FROM sales  "));
    QStringList shown;
    // Registered before the click because the click blocks inside the dialog's modal loop. The
    // handler reads header=value from the first result row for each column, then closes the dialog
    // with Escape.
    whenModal<QDialog>(window(), [&](QDialog *result) {
        EXPECT_EQ(result->objectName(), QStringLiteral("frmQueryResult"));
        const auto *grid = result->findChild<QTableView *>(QStringLiteral("dtResult"));
        ASSERT_NE(grid, nullptr);
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            shown << grid->model()->headerData(column, Qt::Horizontal).toString() + QLatin1Char('=')
                         + grid->model()->index(0, column).data().toString();
        EXPECT_TRUE(TestSupport::saveScreenshot(result, QStringLiteral("frmQueryResult")));
        QTest::keyClick(result, Qt::Key_Escape);
    });
    prompts->clear();
    QTest::mouseClick(find<QPushButton>("cmdTestQuery"), Qt::LeftButton);
    // Only the two selected columns appear, with Amount shown as 1.5.
    EXPECT_EQ(shown, QStringList({QStringLiteral("Region=North"), QStringLiteral("Amount=1.5")}));
    // A successful query test opens the result dialog and no message box.
    EXPECT_TRUE(prompts->questions().isEmpty());

    // A query the data source refuses goes to the error report.
    query->setPlainText(QStringLiteral("SELECT nothing FROM nowhere"));
    QTest::mouseClick(find<QPushButton>("cmdTestQuery"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions().size(), 1);
    // A refused query gives a critical OK box whose text ends with the failing routine's name.
    EXPECT_EQ(prompts->questions().first().buttons, Outside::vbCritical | Outside::vbOKOnly);
    EXPECT_TRUE(prompts->questions().first().prompt.endsWith(QStringLiteral(" frmJob.TestQuery() ")));
}

// Cancelling the connection prompt writes the box again, enciphered, without surrounding blanks.
TEST_F(FieldsAndAreas, EditConnectionStringCancelledKeepsTheString)
{
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    auto *box = find<QPlainTextEdit>("rtfCnnString");
    // Blanks around the string test that only the cube copy is trimmed.
    box->setPlainText(QStringLiteral("  Provider=SQLite;Data Source=/srv/a.db  "));
    QString prompt;
    // Records the dialog's object name to prove a modal opened, then cancels it with Escape.
    whenModal<QDialog>(window(), [&](QDialog *dialog) {
        prompt = dialog->objectName();
        EXPECT_TRUE(TestSupport::saveScreenshot(dialog, QStringLiteral("UCAnalyze_EditCnnString")));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(find<QPushButton>("cmdEditCnnString"), Qt::LeftButton);
    EXPECT_FALSE(prompt.isEmpty());
    // After cancelling, the box holds the enciphered form while the cube keeps the trimmed plain
    // string, and no message box is raised.
    EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("ENC1:")));
    EXPECT_EQ(analyzeOf(engine->GetData()).selectSingleNode(QStringLiteral("CnnString")).text(),
              QStringLiteral("Provider=SQLite;Data Source=/srv/a.db"));
    EXPECT_TRUE(prompts->questions().isEmpty());
}
