// The analysis control as the designer's job window drives it: the real plug-in, loaded by its
// ProgID through the plug-in registry, with the real notifier, exchange and editors engine.
#include "platform/outside/ErrorLogger.h"
#include "tests/controls/analysis/AnalysisHost.h"
#include "tests/support/ComErrorTesting.h"

#include <QLocale>
#include <QTemporaryDir>

using namespace AnalysisTests;

// A job opened with 0 as its from-file argument is built from the templates. It shows only the
// first and fourth tabs, and each style list starts on its first item.
TEST_F(AnalysisControl, NewJobComesFromTheTemplatesWithItsOwnProperties)
{
    JobControl::Engine *engine = open(jobText(), 0);
    EXPECT_EQ(engine->Caption(), QStringLiteral("Job - Analyze"));
    auto *tabs = find<QTabWidget>("ssTabDatos");
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_TRUE(tabs->isTabVisible(3));

    const std::pair<const char *, const char *> lists[] = {
        {"cmbColumnStyle", "0 - Flat"}, {"cmbLineStyle", "0 - Flat"},   {"cmbGridStyle", "0 - None"},
        {"cmbCursorStyle", "0 - Light"}, {"cmbFooterType", "0 - None"}, {"cmbAgregationType", "0 - Sum"}};
    for (const auto &[name, item] : lists)
        EXPECT_EQ(find<QComboBox>(name)->currentText(), QString::fromLatin1(item)) << name;
    auto *fieldBack = find<QComboBox>("cmbColorFieldBackground");
    // A colour without a name shows an empty caption but keeps its value as item data. A named one
    // such as Silver shows its name.
    EXPECT_EQ(fieldBack->currentData().toInt(), 0xCC9966);
    EXPECT_TRUE(fieldBack->currentText().isEmpty());
    EXPECT_EQ(find<QComboBox>("cmbColorGrid")->currentText(), QStringLiteral("Silver"));
    // Testing the connection is off while there is no connection string.
    EXPECT_FALSE(find<QPushButton>("cmdTestCnnString")->isEnabled());

    Xml::Document data;
    // GetData returns the whole exchange text, and the job sits under
    // FreeDefinition/JobDefinition.
    ASSERT_TRUE(data.loadXML(engine->GetData()));
    const Xml::Node job = data.documentElement().selectSingleNode(QStringLiteral("FreeDefinition/JobDefinition"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/Type")).text(), QStringLiteral("ANALYZE"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/SubType")).text(), QStringLiteral("BASIC"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/ExecutionEngine")).text(), QStringLiteral("ANALYZE"));
    const Xml::Node analyze = job.selectSingleNode(QStringLiteral("FreeDefinition/Analyze"));
    ASSERT_FALSE(analyze.isNull());
    EXPECT_EQ(analyze.selectSingleNode(QStringLiteral("Version")).text(), QStringLiteral("4.5.00.000"));
    const Xml::Node cubeProperties = analyze.selectSingleNode(QStringLiteral("Properties"));
    const Xml::Node jobProperties = job.selectSingleNode(QStringLiteral("Definition/Properties"));
    ASSERT_FALSE(cubeProperties.isNull());
    ASSERT_FALSE(jobProperties.isNull());
    EXPECT_FALSE(cubeProperties.selectSingleNode(QStringLiteral("Description/Languages")).isNull());
    // The cube keeps its own properties node, separate from the job's.
    EXPECT_NE(cubeProperties, jobProperties);
    EXPECT_FALSE(job.selectSingleNode(QStringLiteral("Schedule/Type")).isNull());
    screenshotTabs(QStringLiteral("UCAnalyze_new_"));
}

TEST_F(AnalysisControl, LoadedJobFillsEveryControlAndRoundTrips)
{
    // The spy is attached before opening so it can prove that loading emits no FormModified.
    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    auto *tabs = find<QTabWidget>("ssTabDatos");
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));
    EXPECT_EQ(rows("dtFieldsRows"), QStringList({QStringLiteral("Region"), QStringLiteral("Year")}));
    EXPECT_EQ(rows("dtFieldsColumns"), QStringList{QStringLiteral("Product")});
    EXPECT_EQ(rows("dtFieldsData"), QStringList{QStringLiteral("Amount")});
    // A field name with an apostrophe and double quotes survives loading.
    EXPECT_EQ(rows("dtFields"), QStringList{QStringLiteral("Note's \"x\"")});
    EXPECT_TRUE(rows("dtFieldsPage").isEmpty());

    // The box shows the connection string enciphered; the cube keeps it plain.
    const QString shown = find<QPlainTextEdit>("rtfCnnString")->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("ENC1:")));
    EXPECT_FALSE(shown.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(find<QPlainTextEdit>("rtfQuery")->toPlainText(), QStringLiteral("SELECT * FROM sales"));
    EXPECT_TRUE(find<QCheckBox>("CheckCnnString")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkActive")->isChecked());
    EXPECT_TRUE(find<QPushButton>("cmdGetFields")->isEnabled());
    auto *text = find<QComboBox>("cmbColorText");
    // The combo holds 0x123456 as data. The saved ForeColor below is the same value in decimal,
    // 1193046.
    EXPECT_EQ(text->currentData().toInt(), 0x123456);
    EXPECT_TRUE(text->currentText().isEmpty());
    EXPECT_EQ(find<QComboBox>("cmbColumnStyle")->currentIndex(), 2);
    EXPECT_EQ(find<QComboBox>("cmbCursorStyle")->currentIndex(), 1);
    // Filling the boxes runs their change handling, as typing would, but the job is not changed by it.
    EXPECT_EQ(modified.count(), 0);
    // A real click marks the job modified once. The second click restores the box before saving.
    find<QCheckBox>("chkActive")->click();
    EXPECT_EQ(modified.count(), 1);
    find<QCheckBox>("chkActive")->click();

    ASSERT_TRUE(engine->Validate());
    const QString saved = engine->GetData();
    const Xml::Node analyze = analyzeOf(saved);
    // Validate writes the connection string plain into the cube, although the box showed it
    // enciphered.
    EXPECT_EQ(analyze.selectSingleNode(QStringLiteral("CnnString")).text(), plainConnection);
    EXPECT_EQ(analyze.selectSingleNode(QStringLiteral("ScreenProperties/Colors/ForeColor")).text(),
              QStringLiteral("1193046"));
    EXPECT_EQ(analyze.selectSingleNode(QStringLiteral("ScreenProperties/Styles/Grid")).text(), QStringLiteral("3"));

    // What was saved opens the same way and saves the same cube.
    JobControl::JobDataExchange exchange;
    exchange.SetDataExchangeXML(saved);
    // Reopens the first child of the saved FreeDefinition as a loaded job. A second Validate must
    // produce the same cube XML.
    JobControl::Engine *again = open(exchange.GetFreeDefinition().firstChild().xml(), 1);
    EXPECT_EQ(rows("dtFieldsRows"), QStringList({QStringLiteral("Region"), QStringLiteral("Year")}));
    ASSERT_TRUE(again->Validate());
    EXPECT_EQ(analyzeOf(again->GetData()).xml(), analyze.xml());
    screenshotTabs(QStringLiteral("UCAnalyze_loaded_"));
}

// A query of 50 MB on one line opens shown cut with a note and read-only; the cube keeps the
// whole query, and saving it unedited writes it unchanged.
TEST_F(AnalysisControl, HugeQueryOpensCutAndIsSavedWhole)
{
    // 50 << 20 is 52,428,800 letters between the query's start and end.
    const QString query = QStringLiteral("SELECT * FROM sales WHERE note IN ('") + QString(50 << 20, QLatin1Char('a'))
                          + QStringLiteral("')");
    // Put in as text, not through a document: the test's own copies would cost more than opening.
    const QString placeholder = QStringLiteral("HUGE QUERY");
    Xml::Document languages;
    ASSERT_TRUE(languages.loadXML(QStringLiteral("<Languages><Language><LanguageId>ENG</LanguageId>"
                                                 "<Default>1</Default></Language></Languages>")));
    const QString job = jobText(storedAnalyze({}, plainConnection, placeholder));
    // A languages element with ENG as the default is passed in directly, and the placeholder is
    // replaced in the final exchange text.
    JobControl::Engine &engine = ControlHost::open(
        exchangeText(job, 1, QStringLiteral("ENG")).replace(placeholder, query), languages.documentElement(), {});
    auto *box = find<QPlainTextEdit>("rtfQuery");
    const QString shown = box->toPlainText();
    EXPECT_TRUE(box->isReadOnly());
    // The box holds less than 1 << 20 characters, while the note reports the full length in the
    // current locale's format.
    EXPECT_LT(shown.size(), 1 << 20);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("[The text has %1 characters: only its start is shown, and it cannot be "
                                                "changed here. It is kept whole.]\n\nSELECT * FROM sales WHERE note IN ('aaaa")
                                     .arg(QLocale().toString(query.size()))))
        << shown.left(200).toStdString();
    EXPECT_TRUE(find<QPushButton>("cmdGetFields")->isEnabled());
    EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCAnalyze_cut")));

    ASSERT_TRUE(engine.Validate());
    const QString data = engine.GetData();
    const QString stored = QStringLiteral("<Query><![CDATA[") + query + QStringLiteral("]]></Query>");
    const qsizetype at = data.indexOf(QStringLiteral("<Query><![CDATA["));
    ASSERT_GE(at, 0);
    // The slice is clipped to what remains of the data, so a short save fails the comparison
    // instead of reading past the end.
    EXPECT_TRUE(QStringView(data).sliced(at, std::min(stored.size(), data.size() - at)) == stored);
}

TEST_F(AnalysisControl, ValidateWritesOrdersColoursAndStyles)
{
    // The "no column" and "no data" cases below show the second argument as the area: 2 rows, 1
    // columns, 3 data. Month and Shop share area 4.
    const QString fields = fieldText(QStringLiteral("Year"), 2, 5) + fieldText(QStringLiteral("Region"), 2, 0)
                           + fieldText(QStringLiteral("Product"), 1, 0) + fieldText(QStringLiteral("Amount"), 3, 0)
                           + fieldText(QStringLiteral("Month"), 4, 0) + fieldText(QStringLiteral("Shop"), 4, 1);
    JobControl::Engine *engine = open(jobText(storedAnalyze(fields)), 1);
    EXPECT_EQ(rows("dtFieldsRows"), QStringList{QStringLiteral("Region")});
    // The user moves Year into the rows grid; its order comes from the row it lands in.
    auto *rowsGrid = find<QTableWidget>("dtFieldsRows");
    // Year is put into row 0 of the rows grid, so after Validate its order is 0 and Region's
    // becomes 1.
    rowsGrid->insertRow(0);
    rowsGrid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Year")));
    find<QComboBox>("cmbColorHeaderBackground")->setCurrentIndex(0);
    find<QComboBox>("cmbLineStyle")->setCurrentIndex(4);

    const QString before = analyzeOf(engine->GetData()).xml();
    ASSERT_TRUE(engine->Validate());
    const Xml::Node analyze = analyzeOf(engine->GetData());
    EXPECT_NE(analyze.xml(), before);
    const auto order = [&](const char *name) {
        for (const Xml::Node &field : analyze.selectNodes(QStringLiteral("Fields/Field")))
            if (field.selectSingleNode(QStringLiteral("Name")).text() == QLatin1String(name))
                return field.selectSingleNode(QStringLiteral("Order")).text();
        return QString();
    };
    EXPECT_EQ(order("Year"), QStringLiteral("0"));
    EXPECT_EQ(order("Region"), QStringLiteral("1"));
    // Month and Shop keep their orders of 0 and 1.
    EXPECT_EQ(order("Month"), QStringLiteral("0"));
    EXPECT_EQ(order("Shop"), QStringLiteral("1"));
    EXPECT_EQ(analyze.selectSingleNode(QStringLiteral("ScreenProperties/Colors/HeaderBackColor")).text(),
              QStringLiteral("0"));
    EXPECT_EQ(analyze.selectSingleNode(QStringLiteral("ScreenProperties/Styles/Line")).text(), QStringLiteral("4"));
    // TotalForeColor, which this test never sets, is still written.
    EXPECT_EQ(analyze.selectSingleNode(QStringLiteral("ScreenProperties/Colors/TotalForeColor")).text(),
              QStringLiteral("8454143"));
}

struct Refusal {
    const char *name;
    QString connection;
    QString query;
    // The fields text to store. It is null for the stored fields and "-" for a new job whose
    // connection and query are typed.
    QString fields; // null: the stored fields; "-": a new job
    const char *message;
    const char *tab;
    // Null means Validate moves no focus, and the cmbLineStyle focus set before it must remain.
    const char *focus;
};

// The cases go in Validate's order of checks: connection, query, fetched fields, then each area.
// Every refusal raises exactly one box.
TEST_F(AnalysisControl, ValidateRefusesInOrderAndWritesNothing)
{
    const QString rowColumn = fieldText(QStringLiteral("R"), 2, 0) + fieldText(QStringLiteral("C"), 1, 0);
    const Refusal cases[] = {
        {"blank connection", QStringLiteral("   "), QString(), QString(), "Enter the connection string.", "General",
         "cmdEditCnnString"},
        {"blank query", plainConnection, QStringLiteral(" "), QString(), "Enter the query.", "General", "rtfQuery"},
        {"no fields fetched", plainConnection, QStringLiteral("q"), QStringLiteral("-"),
         "Get the fields of the query first.", "General", nullptr},
        {"no areas", plainConnection, QStringLiteral("q"), fieldText(QStringLiteral("F"), 0, 0),
         "Place at least one field in the rows area.", "Distribution", "dtFieldsRows"},
        {"no column", plainConnection, QStringLiteral("q"),
         fieldText(QStringLiteral("R"), 2, 0) + fieldText(QStringLiteral("D"), 3, 0),
         "Place at least one field in the columns area.", "Distribution", "dtFieldsColumns"},
        {"no data", plainConnection, QStringLiteral("q"), rowColumn, "Place at least one field in the data area.",
         "Distribution", "dtFieldsData"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        const bool newJob = c.fields == QLatin1String("-");
        JobControl::Engine *engine =
            newJob ? open(jobText(), 0) : open(jobText(storedAnalyze(c.fields, c.connection, c.query)), 1);
        if (newJob) {
            find<QPlainTextEdit>("rtfCnnString")->setPlainText(c.connection);
            QTest::keyClicks(find<QPlainTextEdit>("rtfQuery"), c.query);
        }
        // Focus and a line-style change are set up before Validate, so each refusal also proves
        // that the pending change is not written.
        widget()->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget()->window()));
        find<QComboBox>("cmbLineStyle")->setFocus();
        find<QComboBox>("cmbLineStyle")->setCurrentIndex(3);
        const QString before = analyzeOf(engine->GetData()).xml();

        EXPECT_FALSE(engine->Validate());
        ASSERT_EQ(prompts->questions().size(), 1);
        EXPECT_EQ(prompts->questions().first().prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts->questions().first().title, QStringLiteral("Pindrel"));
        EXPECT_EQ(prompts->questions().first().buttons, Outside::vbOKOnly | Outside::vbInformation);
        auto *tabs = find<QTabWidget>("ssTabDatos");
        // The tab Validate switches to is identified by its tabKey property, not by position.
        EXPECT_EQ(tabs->currentWidget()->property("tabKey").toString(), QString::fromLatin1(c.tab));
        const QString focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        if (c.focus)
            EXPECT_EQ(focused, QString::fromLatin1(c.focus));
        else
            EXPECT_EQ(focused, QStringLiteral("cmbLineStyle"));
        // The cube XML is exactly as it was before the refused Validate.
        EXPECT_EQ(analyzeOf(engine->GetData()).xml(), before);
    }
}

TEST_F(AnalysisControl, ShowDataFillsOnceAndUnknownToolsDoNothing)
{
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    auto *query = find<QPlainTextEdit>("rtfQuery");
    query->setPlainText(QStringLiteral("SELECT 1"));
    // A second ShowData keeps the text already edited in the box, and GetData reads that text.
    engine->ShowData();
    EXPECT_EQ(query->toPlainText(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(analyzeOf(engine->GetData()).selectSingleNode(QStringLiteral("Query")).text(), QStringLiteral("SELECT 1"));

    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    // An unknown tool id emits nothing, asks nothing and opens no dialog.
    triggerTool("ID_LabelDescription");
    EXPECT_EQ(modified.count(), 0);
    EXPECT_TRUE(prompts->questions().isEmpty());
    EXPECT_EQ(dialogs->shown, 0);
}

TEST_F(AnalysisControl, EditorsChangeJobAndCubeOnlyWhenConfirmed)
{
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    const QString before = engine->GetData();

    // Both editors are cancelled, so neither the change made in the callback nor any signal
    // reaches the job.
    dialogs->cancel = true;
    dialogs->editProperties = [](Olmeret::cProperties &properties) { properties.SetAuthor(QStringLiteral("ann")); };
    triggerTool("ID_GeneralProperties");
    triggerTool("ID_ScheduleProperties");
    EXPECT_EQ(dialogs->shown, 2);
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(engine->GetData(), before);

    dialogs->cancel = false;
    // A confirmed properties edit emits one FormModified and writes the author to both the job's
    // properties and the cube's.
    triggerTool("ID_GeneralProperties");
    EXPECT_EQ(modified.count(), 1);
    Xml::Document data;
    ASSERT_TRUE(data.loadXML(engine->GetData()));
    const Xml::Node job = data.documentElement().selectSingleNode(QStringLiteral("FreeDefinition/JobDefinition"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/Properties/Author")).text(), QStringLiteral("ann"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("FreeDefinition/Analyze/Properties/Author")).text(),
              QStringLiteral("ann"));
    EXPECT_TRUE(prompts->questions().isEmpty());
}

// An error in a tool's work reaches the user in one box and the log of the exchange folder,
// without the connection string.
TEST_F(AnalysisControl, ToolErrorsAreReportedWithoutTheConnectionString)
{
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    const QString before = analyzeOf(engine->GetData()).xml();
    dialogs->onDocumentation = [] {
        // The thrown message carries the plain connection string. The box and the log must both
        // leave it out.
        throw Com::ComError(5, QStringLiteral("Cannot open ") + plainConnection, QStringLiteral("Tests"));
    };
    triggerTool("ID_Documentation");
    ASSERT_EQ(prompts->questions().size(), 1);
    const Outside::AnsweringPrompts::Question &box = prompts->questions().first();
    EXPECT_EQ(box.title, QStringLiteral("Job - Analyze"));
    EXPECT_EQ(box.buttons, Outside::vbCritical | Outside::vbOKOnly);
    // The box uses a single CR between the number and the description, and its text ends with the
    // tool routine chain.
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Error: 5\rDescription: Cannot open ")));
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" frmJob.EditDocumentation()  frmJob.ssToolBarJob_ToolClick() ")));
    EXPECT_FALSE(box.prompt.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(analyzeOf(engine->GetData()).xml(), before);

    // The log sits in the exchange folder and must hold exactly one entry for this failure.
    QFile log(Outside::ErrorLogger::logPath(exchangeFolder()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_EQ(logged.count(" -- ERROR --"), 1);
    EXPECT_TRUE(logged.contains("frmJob.ssToolBarJob_ToolClick()"));
    EXPECT_FALSE(logged.contains("s3cret"));
}

// At a job window's opening size every tool and tab shows whole, in either language, with the
// pictures every job control's tool bar uses; the buttons beside the boxes keep their height.
TEST_F(AnalysisControl, OpeningSizeShowsEveryToolAndButtonWhole)
{
    for (const QString &language : {QStringLiteral("ENG"), QStringLiteral("ESP")}) {
        open(jobText(storedAnalyze(QStringLiteral(""))), 1, language);
        EXPECT_EQ(cutAtOpeningSize(), QStringList()) << language.toStdString();
        EXPECT_EQ(find<QToolBar>("ssToolBarJob")->iconSize(), QSize(16, 16));
        EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCAnalyze-opening-") + language));
        // Button heights are checked at the opening size and again after shrinking the window to
        // its smallest.
        for (const bool smallest : {false, true}) {
            if (smallest)
                shrinkToSmallest();
            for (const char *name : {"cmdLoadCnnString", "cmdEditCnnString", "cmdTestCnnString", "cmdTestQuery", "cmdGetFields"})
                EXPECT_GE(find<QPushButton>(name)->height(), find<QPushButton>(name)->sizeHint().height()) << name;
        }
        EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCAnalyze-smallest-") + language));
    }
}

TEST_F(AnalysisControl, TextsComeFromTheJobTypeLanguageFile)
{
    JobControl::Engine *engine = open(jobText(storedAnalyze(QStringLiteral(""))), 1, QStringLiteral("ESP"));
    auto *tabs = find<QTabWidget>("ssTabDatos");
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Distribución"));
    EXPECT_EQ(find<QLabel>("lblCnnString")->text(), QStringLiteral("Cadena de conexión"));
    EXPECT_EQ(find<QAbstractButton>("cmdGetFields")->text(), QStringLiteral("&Obtener campos"));
    EXPECT_EQ(find<QTableWidget>("dtFieldsData")->horizontalHeaderItem(0)->text(), QStringLiteral("Campos de datos"));
    EXPECT_EQ(widget()->findChild<QAction *>(QStringLiteral("ID_Preview"))->text(), QStringLiteral("&Vista previa"));
    // Style list items stay untranslated even in Spanish.
    EXPECT_EQ(find<QComboBox>("cmbGridStyle")->itemText(0), QStringLiteral("0 - None"));
    // Validate fails because the stored fields are empty, and the rows message comes from the
    // language file.
    EXPECT_FALSE(engine->Validate());
    EXPECT_EQ(prompts->questions().last().prompt, QStringLiteral("Coloque al menos un campo en el área de filas."));

    // A language without a file leaves the built-in captions, and no message text.
    engine = open(jobText(storedAnalyze(QStringLiteral(""))), 1, QStringLiteral("XXX"));
    EXPECT_EQ(find<QTabWidget>("ssTabDatos")->tabText(3), QStringLiteral("Colors And Styles"));
    EXPECT_EQ(find<QLabel>("lblCnnString")->text(), QStringLiteral("Connection String"));
    EXPECT_FALSE(engine->Validate());
    EXPECT_EQ(prompts->questions().last().prompt, QString());
    // Switching to ENG at run time loads its texts into the open control.
    engine->ChangeInterfaceLanguage(QStringLiteral("ENG"));
    EXPECT_EQ(find<QGroupBox>("fraQuery")->title(), QStringLiteral("Query Data"));
    EXPECT_EQ(find<QTabWidget>("ssTabDatos")->tabText(3), QStringLiteral("Colors And Styles"));
    EXPECT_FALSE(engine->Validate());
    EXPECT_EQ(prompts->questions().last().prompt, QStringLiteral("Place at least one field in the rows area."));
}

TEST_F(AnalysisControl, PartialSkinChangesOnlyWhatItSets)
{
    Xml::Document skinDocument;
    ASSERT_TRUE(skinDocument.loadXML(QStringLiteral(
        "<Skin><ButtonBackColor/><FormForeColor/><TitleNetForeColor>00FF00</TitleNetForeColor><SplitterBackColor/>"
        "<FormBackColor/><ApplicationBackColor/><TabBackColor/><ToolbarBackColor>0000FF</ToolbarBackColor>"
        "<ToolbarForeColor/></Skin>")));
    auto skin = std::make_shared<Ilbrand::cSkin>();
    skin->SetSkinXML(skinDocument.documentElement());
    open(jobText(storedAnalyze()), 1, QStringLiteral("ENG"), skin);
    const QColor labelBefore = find<QLabel>("lblQuery")->palette().color(QPalette::Window);
    // The skin sets only a few colours, and its 0000FF toolbar value shows as QColor(255, 0, 0).
    // Labels the skin does not set keep their own colour.
    EXPECT_EQ(find<QToolBar>("ssToolBarJob")->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_NE(labelBefore, QColor(255, 0, 0));

    Xml::Document full;
    ASSERT_TRUE(full.load(system.filePath(QStringLiteral("Skins/Morvex.sk"))));
    auto morvex = std::make_shared<Ilbrand::cSkin>();
    morvex->SetSkinXML(full.documentElement());
    JobControl::Engine *engine = open(jobText(storedAnalyze()), 1);
    // A skin applied to an already open control through ChangeSettings also reaches the labels.
    engine->ChangeSettings(morvex);
    EXPECT_EQ(find<QLabel>("lblQuery")->palette().color(QPalette::WindowText), QColor(0x20, 0x20, 0x20));
    EXPECT_TRUE(TestSupport::saveScreenshot(widget()->window(), QStringLiteral("UCAnalyze_skin_Morvex")));
}

// ShowData fails with its labels on a job it cannot show, and tries again at the next call.
TEST_F(AnalysisControl, ShowDataRefusesWhatItCannotShow)
{
    struct Bad {
        const char *name;
        QString job;
        qint32 fromFile;
        bool emptyFolder;
        qint32 number;
    };
    // A number of 0 means the error number is not checked.
    const Bad cases[] = {
        {"loaded without Analyze", jobText(), 1, false, 91},
        {"Analyze without Query", jobText(storedAnalyze().replace(QStringLiteral("<Query><![CDATA[SELECT * FROM sales]]></Query>"), QString())), 1,
         false, 91},
        {"style that is no number",
         jobText(storedAnalyze().replace(QStringLiteral("<Grid>3</Grid>"), QStringLiteral("<Grid>three</Grid>"))), 1,
         false, 13},
        {"new job without templates", jobText(), 0, true, 0},
    };
    for (const Bad &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir empty;
        const JobControl::HostedControl control = create();
        const std::unique_ptr<QWidget> owner(control.widget);
        // The empty folder gives the new job no templates to build from.
        control.engine->SetPathData(c.emptyFolder ? empty.path() : jobTypeFolder());
        control.engine->InitControl(&notifier, Xml::Document().createElement(QStringLiteral("Languages")), {});
        control.engine->SetData(exchangeText(c.job, c.fromFile, QStringLiteral("ENG")));
        try {
            // Each case must throw, and its source must end with the ShowData routine chain.
            control.engine->ShowData();
            ADD_FAILURE() << "no error";
        } catch (const Com::ComError &error) {
            if (c.number != 0) {
                EXPECT_EQ(error.number(), c.number);
            }
            EXPECT_TRUE(error.source().endsWith(QStringLiteral(" frmJob.FillDataToProcess()  UCAnalyze.Engine_ShowData() ")))
                << error.source().toStdString();
        }
        // A second call throws again rather than succeeding on a half-filled form.
        EXPECT_THROW(control.engine->ShowData(), Com::ComError);
    }
}

TEST_F(AnalysisControl, ExchangeWithoutTheJobIsRefused)
{
    const JobControl::HostedControl control = create();
    const std::unique_ptr<QWidget> owner(control.widget);
    const QString withoutFreeDefinition = QStringLiteral("<DataExchange><JobFromFile>0</JobFromFile></DataExchange>");
    const QString withoutJob = exchangeText(QStringLiteral("<Other/>"), 0, QStringLiteral("ENG"));
    for (const QString &text : {withoutFreeDefinition, withoutJob}) {
        // errorOf returns the ComError that SetData threw. A missing FreeDefinition and a missing
        // job are both refused with a non-zero number.
        const Com::ComError error = TestSupport::errorOf([&] { control.engine->SetData(text); });
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" UCAnalyze.Engine_SetData() "))) << error.source().toStdString();
    }
}
