/*
 * Drives the sensor script job control through its engine and widgets, as the job designer does.
 * The SensorControl fixture opens the control with an exchange text that exchangeText builds from
 * the JobDefinition template, adding loadedSensor's Sensor for loaded jobs. Tests then act on
 * widgets found by object name and tab key, and read the job back with savedJob, which parses the
 * text GetData answers. Message boxes are recorded in prompts rather than shown, modified counts
 * the change notices the host receives, and whenModal answers each modal window that the next
 * action opens. Screenshots, and two helpers that compare a box's painted colours with the code
 * colourer's own runs, back the visual checks.
 */
#include "editors/cProperties.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/CodeColourer.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptHost.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"
#include "tests/support/jobcontrol/ControlHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using TestSupport::errorIfAny;
using TestSupport::errorOf;

namespace {

// The id under which ControlHost creates the control.
const QString sensorId = QStringLiteral("Tressik.UCScript");
// The caption expected on the job window and its message boxes when the English texts are loaded.
const QString title = QStringLiteral("Job - Sensor Script");

// The job of an exchange text: the JobDefinition template, its free definition holding `sensor`.
QString exchangeText(qint32 fromFile, const QString &language, const QString &sensor = {})
{
    // The template comes from the test data folder; a failed load is reported but does not stop
    // the function.
    Xml::Document job;
    EXPECT_TRUE(job.load(TestSupport::dataDir() + QStringLiteral("/Templates/JobDefinition.xml")));
    // With no sensor, the template's FreeDefinition is left as the template has it; the "no
    // Sensor" case below relies on that.
    if (!sensor.isEmpty()) {
        Xml::Document content;
        EXPECT_TRUE(content.loadXML(sensor));
        job.documentElement().selectSingleNode(QStringLiteral("FreeDefinition")).appendChild(content.documentElement());
    }
    // The exchange's free definition holds a whole copy of the JobDefinition, which is why
    // savedJob selects JobDefinition below FreeDefinition.
    Xml::Node wrapper = job.createElement(QStringLiteral("FreeDefinition"));
    wrapper.appendChild(job.documentElement().cloneNode(true));
    JobControl::JobDataExchange exchange;
    exchange.Create(QStringLiteral("/data/exchange"));
    // 0 is a new job, which the control fills from the sensor template in its job type folder; 1
    // is a job read from file, whose own Sensor is shown.
    exchange.SetJobFromFile(fromFile);
    exchange.SetLanguage(language);
    exchange.SetFreeDefinition(wrapper);
    // This text is what SetData receives and what GetData answers.
    return exchange.GetDataExchangeXML().xml();
}

QString loadedSensor(const QString &unit = QStringLiteral("2"), const QString &dangerLanguage = QStringLiteral("JScript"))
{
    // The three levels are stored out of Type order (0, 2, 1). Good's language is lower case and
    // its reference value uses a comma. .arg(unit, dangerLanguage) puts unit at %1 and the Danger
    // language at %2 in one pass.
    return QStringLiteral(
               "<Sensor><Script><Language>JScript</Language><EvalCode><![CDATA[function Main() {\r\n\treturn \"it's\";\r\n}]]>"
               "</EvalCode></Script><EvaluationData><Evaluation>1</Evaluation><Values>"
               "<EvalData><Type>0</Type><Script><Language>vbscript</Language><EvalCode>good</EvalCode></Script><Events/>"
               "<ReferenceValue>0,5</ReferenceValue></EvalData>"
               "<EvalData><Type>2</Type><Script><Language>%2</Language><EvalCode>danger</EvalCode></Script><Events/>"
               "<ReferenceValue>10</ReferenceValue></EvalData>"
               "<EvalData><Type>1</Type><Script><Language>VBScript</Language><EvalCode>warning</EvalCode></Script>"
               "<Events/><ReferenceValue>5.25</ReferenceValue></EvalData>"
               "</Values></EvaluationData><Status>0</Status><ViewInMarquee>1</ViewInMarquee><Quantity>1</Quantity>"
               "<DataPersistence><Quantity>12</Quantity><UnitTime>%1</UnitTime></DataPersistence></Sensor>")
        .arg(unit, dangerLanguage);
}

// The colours a script box shows once painted, as "rrggbb:text" stretches line by line.
QStringList shownColours(QPlainTextEdit *box)
{
    // grab() paints the box, which runs its highlighter, so the layouts read below carry the
    // formats actually shown.
    box->grab();
    QStringList stretches;
    // Formats belong to each line's layout, so a coloured run spanning lines appears as one
    // stretch per line. & 0xffffff drops the alpha byte, and width 6, base 16 and '0' fill give
    // six hex digits, so 0x0000ff becomes "0000ff".
    for (QTextBlock line = box->document()->begin(); line.isValid(); line = line.next())
        for (const QTextLayout::FormatRange &range : line.layout()->formats())
            stretches.append(QStringLiteral("%1:%2")
                                 .arg(range.format.foreground().color().rgb() & 0xffffff, 6, 16, QLatin1Char('0'))
                                 .arg(line.text().mid(range.start, range.length)));
    return stretches;
}

// The code colourer's stretches of the whole text, cut at the line breaks a box shows them in.
QStringList colourerStretches(const QString &text, const QString &language)
{
    // Colours the whole text at once, so any state carried across lines, such as an open comment,
    // is the colourer's own.
    const Brisvold::Colouring colouring = Brisvold::Engine().Colour(text, language);
    QStringList stretches;
    // Offsets refer to colouring.text, the colourer's copy of the text. Each run is cut at '\n'
    // and empty pieces are dropped, so a run across a line end becomes one stretch per line,
    // matching shownColours.
    for (const Brisvold::ColouredRun &run : colouring.runs)
        for (const QString &line : colouring.text.mid(run.start, run.length).split(QLatin1Char('\n')))
            if (!line.isEmpty())
                stretches.append(QStringLiteral("%1:%2").arg(run.colour, 6, 16, QLatin1Char('0')).arg(line));
    return stretches;
}

// Collects what the error log's category reports while it lives.
class ErrorCapture {
public:
    // qInstallMessageHandler returns the handler it replaces, which the destructor puts back.
    explicit ErrorCapture(QStringList &errors) : m_previous(qInstallMessageHandler(&ErrorCapture::handle))
    {
        // A Qt message handler is a plain function without context, so the target list is kept in
        // a static.
        s_errors = &errors;
    }
    ~ErrorCapture()
    {
        qInstallMessageHandler(m_previous);
        // Cleared after the old handler is back, so a late call to handle appends nowhere.
        s_errors = nullptr;
    }
    // A copy would restore the handler and clear the list pointer a second time.
    ErrorCapture(const ErrorCapture &) = delete;
    ErrorCapture &operator=(const ErrorCapture &) = delete;

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Only messages of the error log's category are kept. While a capture lives, every other
        // message is dropped here rather than passed on to the previous handler.
        if (s_errors && context.category && qstrcmp(context.category, "ilbrand.errors") == 0)
            s_errors->append(message);
    }
    static inline QStringList *s_errors = nullptr;
    QtMessageHandler m_previous;
};

// The designer's side of one sensor job window, with the settings of its system folder; an
// accepted properties editor sets the author to "edited".
class SensorControl : public ::testing::Test, protected TestSupport::ControlHost {
protected:
    // The fixture's properties editor stands in for the real dialog: when accepted it writes
    // "edited" as the author, and when cancelled it leaves the properties alone.
    SensorControl() : ControlHost(sensorId, QStringLiteral("Sensor"))
    {
        dialogs->editProperties = [this](Olmeret::cProperties &properties) {
            if (!dialogs->cancel)
                properties.SetAuthor(QStringLiteral("edited"));
        };
    }
    // Clearing the clipboard first keeps clipboard checks from seeing what an earlier test copied.
    void SetUp() override { QApplication::clipboard()->clear(); }

    // The first activation, in the designer's order.
    void open(const QString &exchange, const QString &folder = {})
    {
        // The settings' languages and skin go in just as the designer passes them.
        ControlHost::open(exchange, settings.GetLanguages(), settings.GetSkin(), folder);
    }

    QPlainTextEdit *box(const char *name) const { return find<QPlainTextEdit>(name); }
    // Tabs are picked by the key in their tab data, not by index or caption, so the same call
    // works whichever language file is loaded. An unknown key leaves the current tab as it is.
    void selectTab(const char *tabs, const char *key)
    {
        auto *widget = find<QTabWidget>(tabs);
        for (int index = 0; index < widget->count(); ++index)
            if (widget->tabBar()->tabData(index).toString() == QLatin1String(key))
                widget->setCurrentIndex(index);
    }
    // The key of the current tab, used to check which tab a command switched to.
    QString currentKey(const char *tabs) const
    {
        auto *widget = find<QTabWidget>(tabs);
        return widget->tabBar()->tabData(widget->currentIndex()).toString();
    }
    // The job of the exchange text GetData answers.
    Xml::Node savedJob()
    {
        const QString text = engine().GetData();
        // The exchange must end with the free definition, so the job is the last part of the
        // exchange.
        EXPECT_TRUE(text.endsWith(QStringLiteral("</FreeDefinition></DataExchange>")));
        // Parsed into the fixture's saved member rather than a local, so the node returned below
        // stays in a document that lives on for the rest of the test.
        saved.SetDataExchangeXML(text);
        return saved.GetFreeDefinition().selectSingleNode(QStringLiteral("JobDefinition"));
    }

    Ilbrand::cSettings settings;
    JobControl::JobDataExchange saved;
};

} // namespace

// A new job: the template's sensor in the window, English texts; typed into, refused while a
// level is blank with evaluation on, then saved with every value in the job.
TEST_F(SensorControl, NewJobIsFilledEditedValidatedAndSaved)
{
    // fromFile 0: the control builds the sensor from its template and shows the English texts.
    open(exchangeText(0, QStringLiteral("ENG")));
    EXPECT_EQ(engine().Caption(), title);
    EXPECT_EQ(modified.count(), 0); // opening is no change
    // The box shows LF breaks, although the default script Create sets uses CR LF.
    EXPECT_EQ(box("rtfScript")->toPlainText(), QStringLiteral("Function Main()\n\tMain=True\nEnd Function"));
    // The ampersand marks the mnemonic as the English language file gives it; the built-in text
    // has none, as TextsFromTheLanguageFile shows.
    EXPECT_EQ(find<QCheckBox>("chkEvalData")->text(), QStringLiteral("&Evaluate Data"));
    EXPECT_EQ(find<QLineEdit>("pvDataPersistence")->text(), QStringLiteral("1"));
    // The levels are greyed out while Evaluate Data is off.
    EXPECT_FALSE(find<QTabWidget>("ssTabValues")->isEnabled());
    // Only the shown level's language list is visible, and Danger is the tab shown first.
    EXPECT_TRUE(find<QComboBox>("cmbLanguageScriptWarning")->isHidden());
    EXPECT_FALSE(find<QComboBox>("cmbLanguageScriptDanger")->isHidden());
    EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCScript-new")));

    // Clicking at (5, 5) hits the check box's indicator, as a user would, so the host gets a
    // change notice.
    QTest::mouseClick(find<QCheckBox>("chkEvalData"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(find<QTabWidget>("ssTabValues")->isEnabled());
    EXPECT_EQ(modified.count(), 1);
    selectTab("ssTabDatos", "EvaluationData");
    box("rtfScriptDanger")->setFocus();
    QTest::keyClicks(box("rtfScriptDanger"), QStringLiteral("Function Main(v)"));
    QTest::keyClick(box("rtfScriptDanger"), Qt::Key_Return);
    QTest::keyClicks(box("rtfScriptDanger"), QStringLiteral("Main = v > 10"));
    // Each typed change adds a notice.
    EXPECT_GT(modified.count(), 1);
    // Good is the tab shown when Validate runs, so the switch to Warning below is Validate's own
    // doing.
    selectTab("ssTabValues", "Good");

    // Danger has a script now, but Warning and Good are blank while evaluation is on. Only the
    // first blank level, Warning, is reported, and its tab is brought forward together with its
    // language list.
    EXPECT_FALSE(engine().Validate());
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_EQ(prompts->questions()[0].prompt, QStringLiteral("Warning Script Must Be Filled In."));
    EXPECT_EQ(prompts->questions()[0].title, title);
    EXPECT_EQ(currentKey("ssTabValues"), QStringLiteral("Warning"));
    EXPECT_FALSE(find<QComboBox>("cmbLanguageScriptWarning")->isHidden());
    EXPECT_TRUE(find<QComboBox>("cmbLanguageScriptDanger")->isHidden());

    QTest::keyClicks(box("rtfScriptWarning"), QStringLiteral("w"));
    // Index 1 of the language list is saved as JScript, as checked below.
    find<QComboBox>("cmbLanguageScriptWarning")->setCurrentIndex(1);
    QTest::keyClicks(box("rtfScriptGood"), QStringLiteral("g"));
    // Typed with a comma, the value is saved as "2.5".
    find<QLineEdit>("pvGoodRef")->setText(QStringLiteral("2,5"));
    find<QLineEdit>("pvDataPersistence")->setText(QStringLiteral("3"));
    // The unit list's index is what is stored: index 3 saves UnitTime 3.
    find<QComboBox>("cmbDataPersistence")->setCurrentIndex(3);
    // With every level filled, Validate writes the boxes into the job.
    ASSERT_TRUE(engine().Validate());

    const Xml::Node job = savedJob();
    // Scripts are stored with CR LF (a parser reads them back with LF).
    EXPECT_TRUE(engine().GetData().contains(QStringLiteral("<![CDATA[Function Main(v)\r\nMain = v > 10]]>")));
    // A new job is given the sensor's Type, SubType and ExecutionEngine.
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/Type")).text(), QStringLiteral("SENSOR"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/SubType")).text(), QStringLiteral("SCRIPT"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/ExecutionEngine")).text(), QStringLiteral("SENSOR"));
    // The free definition is the job's last element.
    EXPECT_EQ(job.lastChild().nodeName(), QStringLiteral("FreeDefinition"));
    const Xml::Node sensor = job.selectSingleNode(QStringLiteral("FreeDefinition/Sensor"));
    ASSERT_FALSE(sensor.isNull());
    const auto at = [&](const char *path) { return sensor.selectSingleNode(QString::fromLatin1(path)).text(); };
    EXPECT_EQ(at("Script/EvalCode"), QStringLiteral("Function Main()\n\tMain=True\nEnd Function"));
    EXPECT_EQ(at("EvaluationData/Evaluation"), QStringLiteral("1"));
    EXPECT_EQ(at("DataPersistence/Quantity"), QStringLiteral("3"));
    EXPECT_EQ(at("DataPersistence/UnitTime"), QStringLiteral("3"));
    // Read back through the parser, the same break is LF.
    EXPECT_EQ(at("EvaluationData/Values/EvalData[Type='2']/Script/EvalCode"), QStringLiteral("Function Main(v)\nMain = v > 10"));
    EXPECT_EQ(at("EvaluationData/Values/EvalData[Type='1']/Script/Language"), QStringLiteral("JScript"));
    EXPECT_EQ(at("EvaluationData/Values/EvalData[Type='0']/ReferenceValue"), QStringLiteral("2.5"));
    // Good's empty Events got the default OnReach event.
    EXPECT_EQ(at("EvaluationData/Values/EvalData[Type='0']/Events/Event/Name"), QStringLiteral("OnReach"));
    // The template job's Properties and Schedule are kept.
    EXPECT_FALSE(sensor.selectSingleNode(QStringLiteral("Properties")).isNull());
    EXPECT_FALSE(job.selectSingleNode(QStringLiteral("Schedule")).isNull());
}

// A loaded job fills the window from its sensor: exact list matches only, the persistence unit
// by index, reference values read with either separator; saving changes nothing it did not show.
TEST_F(SensorControl, LoadedJobFillsTheWindow)
{
    // Only the opening is captured: the inner block ends the capture before any later step logs.
    QStringList loggedErrors;
    {
        const ErrorCapture capture(loggedErrors);
        // fromFile 1 with loadedSensor: the control shows the job's own Sensor.
        open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    }
    // Filling the window from a loaded job is not a change either.
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(find<QComboBox>("cmbLanguageScript")->currentText(), QStringLiteral("JScript"));
    // The box holds LF breaks; turned back into CR LF, they match the stored script exactly.
    EXPECT_EQ(box("rtfScript")->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")), QStringLiteral("function Main() {\r\n\treturn \"it's\";\r\n}"));
    EXPECT_EQ(find<QComboBox>("cmbLanguageScriptGood")->currentText(), QStringLiteral("VBScript")); // "vbscript"
    EXPECT_EQ(find<QComboBox>("cmbLanguageScriptDanger")->currentText(), QStringLiteral("JScript"));
    // UnitTime 2 selects index 2 of the unit list.
    EXPECT_EQ(find<QComboBox>("cmbDataPersistence")->currentIndex(), 2);
    EXPECT_EQ(find<QLineEdit>("pvDataPersistence")->text(), QStringLiteral("12"));
    // "0,5" is shown with a '.'.
    EXPECT_EQ(find<QLineEdit>("pvGoodRef")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(find<QLineEdit>("pvWarningRef")->text(), QStringLiteral("5.25"));
    // Status 0 leaves Active unchecked, while ViewInMarquee 1 and Evaluation 1 check their boxes.
    EXPECT_FALSE(find<QCheckBox>("chkActive")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkViewInMarquee")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkEvalData")->isChecked());
    EXPECT_EQ(box("rtfScriptWarning")->toPlainText(), QStringLiteral("warning"));
    // Each box comes coloured in its own list's language ("return" is a word of JScript only),
    // the caret at the start and nothing to undo back to an empty box.
    EXPECT_TRUE(shownColours(box("rtfScript")).contains(QStringLiteral("0000ff:return")))
        << shownColours(box("rtfScript")).join(u' ').toStdString();
    // Filling a box puts the caret at the start of its text.
    EXPECT_EQ(box("rtfScript")->textCursor().position(), 0);
    // Filling a box is not an undoable edit, so the user's first undo cannot empty it.
    for (const char *name : {"rtfScript", "rtfScriptDanger", "rtfScriptWarning", "rtfScriptGood"})
        EXPECT_FALSE(box(name)->document()->isUndoAvailable()) << name;
    // Every tool has its picture: opening logged no failed look-up.
    EXPECT_TRUE(loggedErrors.filter(QStringLiteral("imgToolbar")).isEmpty()) << loggedErrors.join(u'\n').toStdString();
    // The tools are looked up by object name; a tool that is not found fails the test before its
    // icon is checked.
    for (const char *id : {"ID_Evaluate", "ID_LabelDescription", "ID_Description"}) {
        const QAction *tool = widget()->findChild<QAction *>(QString::fromLatin1(id));
        ASSERT_NE(tool, nullptr) << id;
        EXPECT_FALSE(tool->icon().isNull()) << id;
    }
    selectTab("ssTabDatos", "EvaluationData");
    EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCScript-loaded")));

    // Validate on an untouched loaded job writes the window back into the sensor.
    ASSERT_TRUE(engine().Validate());
    const Xml::Node sensor = savedJob().selectSingleNode(QStringLiteral("FreeDefinition/Sensor"));
    // The general script, read back by the parser, has LF breaks, and its quotes and apostrophe
    // survive.
    EXPECT_EQ(sensor.selectSingleNode(QStringLiteral("Script/EvalCode")).text(),
              QStringLiteral("function Main() {\n\treturn \"it's\";\n}"));
    // The lower-case "vbscript" is saved as the list shows it.
    EXPECT_EQ(sensor.selectSingleNode(QStringLiteral("EvaluationData/Values/EvalData[Type='0']/Script/Language")).text(),
              QStringLiteral("VBScript"));
    // Good's reference value is rewritten with a '.'.
    EXPECT_EQ(sensor.selectSingleNode(QStringLiteral("EvaluationData/Values/EvalData[Type='0']/ReferenceValue")).text(),
              QStringLiteral("0.5"));
    EXPECT_EQ(sensor.selectSingleNode(QStringLiteral("Status")).text(), QStringLiteral("0"));
    // Each of the three empty Events got its default event, so there are three in all.
    EXPECT_EQ(sensor.selectNodes(QStringLiteral("EvaluationData/Values/EvalData/Events/Event")).length(), 3);
}

// What the control cannot work with is refused with an error naming it; the job stays as it was.
TEST_F(SensorControl, RefusesWhatItCannotRead)
{
    struct Case {
        const char *name;
        qint32 fromFile;
        QString sensor;
        bool emptyFolder;
        qint32 number;
        const char *description;
    };
    // A number of -1 accepts any nonzero number, since the template case checks only the
    // description's prefix. UnitTime 7 has no entry in the unit list, so it gives 380 and names
    // the path and the value.
    const Case cases[] = {
        {"no Sensor", 1, QString(), false, 91, "holds no Sensor element"},
        {"unit beyond the list", 1, loadedSensor(QStringLiteral("7")), false, 380, "DataPersistence/UnitTime 7"},
        {"no template", 0, QString(), true, -1, "DOM : "},
    };
    for (const Case &c : cases) {
        QTemporaryDir empty;
        // A second control per case, so each failure starts from a fresh engine; owner deletes its
        // widget at the end of each iteration.
        const JobControl::HostedControl other = create();
        std::unique_ptr<QWidget> owner(other.widget);
        // The empty folder has no template, which matters only for the new-job case.
        other.engine->SetPathData(c.emptyFolder ? empty.path() : jobTypeFolder());
        other.engine->InitControl(&notifier, settings.GetLanguages(), settings.GetSkin());
        other.engine->SetData(exchangeText(c.fromFile, QStringLiteral("ENG"), c.sensor));
        // errorIfAny returns the error ShowData throws, if any; the check below requires one.
        const Com::ComError error = errorIfAny([&] { other.engine->ShowData(); });
        EXPECT_NE(error.number(), 0) << c.name;
        if (c.number >= 0) {
            EXPECT_EQ(error.number(), c.number) << c.name;
        }
        EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.description))) << c.name << ": " << error.description().toStdString();
        // The source lists the frames from the inner FillDataToProcess out to the engine's
        // ShowData.
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" frmJob.FillDataToProcess()  UCScript.Engine_ShowData() ")))
            << c.name << ": " << error.source().toStdString();
        // Still pending: the next ShowData tries again.
        EXPECT_EQ(errorOf([&] { other.engine->ShowData(); }).number(), error.number()) << c.name;
        // In the cases with no sensor to show (no Sensor element, no template), GetData fails too,
        // from the engine's GetData frame.
        if (c.fromFile == 0 || c.sensor.isEmpty()) {
            const Com::ComError getData = errorIfAny([&] { other.engine->GetData(); });
            EXPECT_EQ(getData.source(), QStringLiteral(" UCScript.Engine_GetData() ")) << c.name;
        }
    }

    // A value that is no number refuses the save with a box; the model keeps its old value.
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    // "five" is no number.
    find<QLineEdit>("pvWarningRef")->setText(QStringLiteral("five"));
    EXPECT_FALSE(engine().Validate());
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_EQ(prompts->questions()[0].title, title);
    // A critical box whose text starts with 13, the number GetReferenceValue fails with on such
    // text, and ends with the Validate frame.
    EXPECT_EQ(prompts->questions()[0].buttons, Outside::vbCritical);
    EXPECT_TRUE(prompts->questions()[0].prompt.startsWith(QStringLiteral("Error: 13\r"))) << prompts->questions()[0].prompt.toStdString();
    EXPECT_TRUE(prompts->questions()[0].prompt.endsWith(QStringLiteral(" UCScript.Validate() ")));
    // After the refused Validate, GetData still holds the old 5.25.
    const Xml::Node sensor = savedJob().selectSingleNode(QStringLiteral("FreeDefinition/Sensor"));
    EXPECT_EQ(sensor.selectSingleNode(QStringLiteral("EvaluationData/Values/EvalData[Type='1']/ReferenceValue")).text(),
              QStringLiteral("5.25"));
}

// The three editors of the editors library: an accepted edit goes into the job (and the
// properties into the sensor too) and tells the host; a cancelled one changes nothing.
TEST_F(SensorControl, CommonEditorsChangeTheJobOnlyWhenAccepted)
{
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    // Validating first makes the saved text match the window, so any later difference comes from
    // the editors.
    ASSERT_TRUE(engine().Validate());
    const QString before = engine().GetData();

    // With dialogs->cancel set, every stub editor acts as cancelled.
    dialogs->cancel = true;
    for (const char *tool : {"ID_GeneralProperties", "ID_ScheduleProperties", "ID_Documentation"})
        triggerTool(tool);
    // Each of the three tools opened its editor once.
    EXPECT_EQ(dialogs->shown, 3);
    // Asking for the documentation gives a job without one an empty one; nothing else changed.
    EXPECT_EQ(engine().GetData().remove(QStringLiteral("<Documentation><Languages/></Documentation>")), before);
    // Cancelled editors send no change notice and show no message box.
    EXPECT_EQ(modified.count(), 0);
    EXPECT_TRUE(prompts->questions().isEmpty());

    dialogs->cancel = false;
    // The accepted properties editor writes "edited" and sends one notice.
    triggerTool("ID_GeneralProperties");
    EXPECT_EQ(modified.count(), 1);
    const Xml::Node job = savedJob();
    // The author is written both in the job's Definition and in the sensor's own Properties.
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/Properties/Author")).text(), QStringLiteral("edited"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("FreeDefinition/Sensor/Properties/Author")).text(), QStringLiteral("edited"));
    triggerTool("ID_ScheduleProperties");
    triggerTool("ID_Documentation");
    // The schedule and documentation editors, when accepted, each add one notice.
    EXPECT_EQ(modified.count(), 3);
    EXPECT_TRUE(prompts->questions().isEmpty());
}

// Copy, cut and paste act on the general box on the General tab and on the selected level's box
// otherwise, from the tool bar's tools as from the buttons; the popup offers the same tools.
TEST_F(SensorControl, ClipboardCommandsFollowTheSelectedTab)
{
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    QClipboard *clipboard = QApplication::clipboard();
    QPlainTextEdit *general = box("rtfScript");
    QTextCursor cursor = general->textCursor();
    // Selects the first eight characters of the general script, "function", on the General tab
    // that is shown by default.
    cursor.setPosition(0);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    general->setTextCursor(cursor);
    triggerTool("ID_Copy");
    EXPECT_EQ(clipboard->text(), QStringLiteral("function"));

    // From here the level tab is shown, so the same tools act on the Warning box.
    selectTab("ssTabDatos", "EvaluationData");
    selectTab("ssTabValues", "Warning");
    box("rtfScriptWarning")->selectAll();
    triggerTool("ID_Cut");
    EXPECT_EQ(clipboard->text(), QStringLiteral("warning"));
    EXPECT_EQ(box("rtfScriptWarning")->toPlainText(), QString());
    // The general box keeps its text, because Cut acted only on the level box.
    EXPECT_EQ(box("rtfScript")->toPlainText().left(8), QStringLiteral("function"));

    // The paste button acts like the tool: two clicks paste the cut text twice at the caret.
    QTest::mouseClick(find<QToolButton>("cmdPaste"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("cmdPaste"), Qt::LeftButton);
    EXPECT_EQ(box("rtfScriptWarning")->toPlainText(), QStringLiteral("warningwarning"));

    // Nothing on the clipboard: a paste removes the selection.
    clipboard->clear();
    box("rtfScriptWarning")->selectAll();
    triggerTool("ID_Paste");
    EXPECT_EQ(box("rtfScriptWarning")->toPlainText(), QString());

    // The first QMenu under the control is its popup; separators are listed as "-".
    auto *popup = widget()->findChild<QMenu *>();
    ASSERT_NE(popup, nullptr);
    QStringList tools;
    for (QAction *action : popup->actions())
        tools.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(tools, (QStringList{QStringLiteral("ID_Cut"), QStringLiteral("ID_Copy"), QStringLiteral("ID_Paste"),
                                  QStringLiteral("-"), QStringLiteral("ID_Colorize"), QStringLiteral("ID_CheckSyntax")}));
}

// Each level's tab shows that level's language list and reference box only, and the clipboard
// tools act on that level's box.
TEST_F(SensorControl, EachLevelTabShowsItsOwnControls)
{
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    selectTab("ssTabDatos", "EvaluationData");
    // Level names as they appear in the widgets' object names, e.g. "cmbLanguageScriptWarning" and
    // "pvWarningRef".
    const QStringList levels = {QStringLiteral("Danger"), QStringLiteral("Warning"), QStringLiteral("Good")};
    for (const char *shown : {"Good", "Warning", "Danger"}) {
        SCOPED_TRACE(shown);
        // For each shown level, its own list and reference box are visible and those of the other
        // two levels are hidden.
        selectTab("ssTabValues", shown);
        for (const QString &level : levels) {
            const bool own = level == QLatin1String(shown);
            EXPECT_EQ(find<QComboBox>(QStringLiteral("cmbLanguageScript") + level)->isHidden(), !own) << level.toStdString();
            EXPECT_EQ(find<QLineEdit>(QStringLiteral("pv%1Ref").arg(level))->isHidden(), !own) << level.toStdString();
        }
        const QString script = QStringLiteral("script of ") + QLatin1String(shown);
        auto *levelBox = find<QPlainTextEdit>(QStringLiteral("rtfScript") + QLatin1String(shown));
        levelBox->setPlainText(script);
        levelBox->selectAll();
        // The tool bar's Copy copies from the shown level's box.
        triggerTool("ID_Copy");
        EXPECT_EQ(QApplication::clipboard()->text(), script);
    }
}

// The syntax check compiles the target box in its list's language and runs nothing; colouring
// keeps the text and the caret.
TEST_F(SensorControl, CheckSyntaxAndColouring)
{
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    QPlainTextEdit *general = box("rtfScript");
    // loadedSensor's general script is JScript and compiles.
    QTest::mouseClick(find<QToolButton>("cmdCheckSyntaxScript"), Qt::LeftButton);
    EXPECT_TRUE(prompts->questions().isEmpty()); // valid JScript

    // Index 0 is VBScript, as the colouring check below also shows, and the JScript text does not
    // compile as VBScript.
    find<QComboBox>("cmbLanguageScript")->setCurrentIndex(0); // the same text is no VBScript
    QTest::mouseClick(find<QToolButton>("cmdCheckSyntaxScript"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions().size(), 1);
    const QString message = prompts->questions()[0].prompt;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Code Error.\rError.\r\nNumber: "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\r\nLine: 1\r\n"))) << message.toStdString();
    EXPECT_EQ(prompts->questions()[0].title, title);
    // An information box, titled with the window caption.
    EXPECT_EQ(prompts->questions()[0].buttons, Outside::vbInformation);

    // A script whose global code would fail when run only compiles.
    prompts->clear();
    selectTab("ssTabDatos", "EvaluationData");
    selectTab("ssTabValues", "Good");
    // Err.Raise 5 in global code would fail if it were run; the check only compiles, so no box
    // appears.
    box("rtfScriptGood")->setPlainText(QStringLiteral("Err.Raise 5\nFunction Main(v)\n\tMain = v > 1\nEnd Function"));
    triggerTool("ID_CheckSyntax");
    EXPECT_TRUE(prompts->questions().isEmpty());

    const QString text = general->toPlainText();
    // The caret is placed at 5 in the general box, to see whether colouring keeps it there.
    QTextCursor cursor = general->textCursor();
    cursor.setPosition(5);
    general->setTextCursor(cursor);
    const int before = modified.count();
    selectTab("ssTabDatos", "General");
    // Colouring rewrites the box's formats, not its text, and it counts as a change for the host.
    triggerTool("ID_Colorize");
    EXPECT_EQ(general->toPlainText(), text);
    EXPECT_EQ(general->textCursor().position(), 5);
    EXPECT_GT(modified.count(), before);
    // The colours follow the list's VBScript and match the colourer run over the whole text.
    EXPECT_EQ(shownColours(general), colourerStretches(text, QStringLiteral("VBScript")));
}

// Each box shows exactly the colourer's colours, also for what a JScript line leaves open (a
// block comment, a string continued by a backslash), as far down as the box is scrolled and
// after an edit opens a comment; painting the colours is no change of the job.
TEST_F(SensorControl, BoxesShowTheColourersColours)
{
    // The JScript text leaves a block comment open across a line break and continues a string
    // after a backslash; the VBScript text holds a comment, doubled quotes and Rem.
    const QString jscript = QStringLiteral("function Main() { /* a\r\n\tb */ return 'x\\\r\ny' + 12; }\r\n// done");
    const QString vbscript = QStringLiteral("Function Main() ' note\r\n\tMain = \"a\"\"b\" & 1.5 Rem end\r\nEnd Function");
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    // Notices so far, to check at the end that the colour steps were counted.
    const int changes = modified.count();
    for (const auto &[script, language] : {std::pair{jscript, QStringLiteral("JScript")}, std::pair{vbscript, QStringLiteral("VBScript")}}) {
        // The list picks the language that the colourer is asked to use.
        find<QComboBox>("cmbLanguageScript")->setCurrentText(language);
        box("rtfScript")->setPlainText(script);
        triggerTool("ID_Colorize");
        EXPECT_EQ(shownColours(box("rtfScript")), colourerStretches(script, language)) << language.toStdString();
    }
    // The loop ended on VBScript, whose trailing comment is one stretch from the quote to the end
    // of the line.
    EXPECT_TRUE(shownColours(box("rtfScript")).contains(QStringLiteral("008000:' note")));

    // A long JScript level script: a comment opened on its first line colours its last lines.
    QStringList lines{QStringLiteral("/* open")};
    // 3000 lines put the end far below the visible part of the box, so the last line is coloured
    // only through the state carried down from the comment opened on the first line.
    for (int line = 0; line < 3000; ++line)
        lines.append(QStringLiteral("var x%1 = 'v';").arg(line));
    const QString longScript = lines.join(QLatin1Char('\n'));
    selectTab("ssTabDatos", "EvaluationData");
    selectTab("ssTabValues", "Danger");
    QPlainTextEdit *level = box("rtfScriptDanger");
    level->setPlainText(longScript);
    find<QComboBox>("cmbLanguageScriptDanger")->setCurrentText(QStringLiteral("JScript"));
    triggerTool("ID_Colorize");
    // Moving the caret to the end scrolls there, so the painted lines are the last ones.
    level->moveCursor(QTextCursor::End);
    const QStringList expected = colourerStretches(longScript, QStringLiteral("JScript"));
    QStringList shown = shownColours(level);
    ASSERT_FALSE(shown.isEmpty());
    // The last line is coloured as part of the comment, and the colourer agrees.
    EXPECT_EQ(shown.last(), QStringLiteral("008000:var x2999 = 'v';"));
    EXPECT_TRUE(expected.contains(shown.last()));

    // Closing the comment on the first line gives the lines below their own colours.
    QTextCursor cursor(level->document());
    cursor.movePosition(QTextCursor::EndOfLine);
    // Closing the comment on the first line recolours every line below it.
    cursor.insertText(QStringLiteral(" */"));
    shown = shownColours(level);
    // The last line's final two stretches are now the keyword and the string, each in its own
    // colour.
    EXPECT_EQ(shown.mid(shown.size() - 2), (QStringList{QStringLiteral("0000ff:var"), QStringLiteral("800000:'v'")}));
    level->moveCursor(QTextCursor::Start);
    const QString edited = level->toPlainText();
    // Back at the top, the first four stretches match the colourer on the edited text.
    EXPECT_EQ(shownColours(level).mid(0, 4), colourerStretches(edited, QStringLiteral("JScript")).mid(0, 4));

    // Only the edits and the colour commands told the host of changes, never a paint.
    const int before = modified.count();
    // Painting and scrolling, which rerun the highlighter, must send no notice.
    window()->grab();
    level->verticalScrollBar()->setValue(level->verticalScrollBar()->maximum() / 2);
    window()->grab();
    EXPECT_EQ(modified.count(), before);
    // The earlier edits and colour commands did send notices.
    EXPECT_GT(before, changes);
}

// A general script of 50 MB, most of it one line, opens shown cut with a note and read-only;
// the job keeps the whole script, and saving it unedited writes it unchanged.
TEST_F(SensorControl, HugeScriptOpensCutAndIsSavedWhole)
{
    QString script = QStringLiteral("Function Main()\n\tMain = \"");
    // 50 << 20 is 52,428,800 'a' characters on a single line.
    script += QString(50 << 20, QLatin1Char('a'));
    script += QStringLiteral("\"\nEnd Function");
    // Put in as text, not through a document: the test's own copies would cost more than opening.
    const QString placeholder = QStringLiteral("HUGE SCRIPT");
    // exchangeText parses only the placeholder; the script replaces it in the finished text, so
    // the 50 MB string never passes through a document here.
    const QString sensor = loadedSensor().replace(QStringLiteral("function Main() {\r\n\treturn \"it's\";\r\n}"), placeholder);
    open(exchangeText(1, QStringLiteral("ENG"), sensor).replace(placeholder, script));
    QPlainTextEdit *general = box("rtfScript");
    const QString shown = general->toPlainText();
    EXPECT_TRUE(general->isReadOnly());
    // 1 << 20 is 1,048,576, so far less than the script is shown.
    EXPECT_LT(shown.size(), 1 << 20);
    // The note gives the full length, formatted by the current locale, followed by the start of
    // the script.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("[The text has %1 characters: only its start is shown, and it cannot be "
                                                "changed here. It is kept whole.]\n\nFunction Main()\n\tMain = \"aaaa")
                                     .arg(QLocale().toString(script.size()))))
        << shown.left(200).toStdString();
    // Opening is not a change, cut or not.
    EXPECT_EQ(modified.count(), 0);
    EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCScript-cut")));
    // The clipboard tools leave a cut script as it is.
    general->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    triggerTool("ID_Paste");
    triggerTool("ID_Cut");
    EXPECT_EQ(general->toPlainText(), shown);

    ASSERT_TRUE(engine().Validate());
    const QString data = engine().GetData();
    // The stored form has CR LF breaks inside a single CDATA section.
    const QString stored = QStringLiteral("<![CDATA[") + QString(script).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                           + QStringLiteral("]]>");
    const qsizetype at = data.indexOf(QStringLiteral("<![CDATA[Function Main()"));
    ASSERT_GE(at, 0);
    // std::min keeps the slice inside data when fewer characters follow the match than the script
    // has, so a short text fails the comparison instead of running past the end.
    EXPECT_TRUE(QStringView(data).sliced(at, std::min(stored.size(), data.size() - at)) == stored);
}

// Texts come from the job type's language file; without one the built-in texts stay.
TEST_F(SensorControl, TextsFromTheLanguageFile)
{
    // The ESP language file supplies the texts.
    open(exchangeText(1, QStringLiteral("ESP"), loadedSensor()));
    EXPECT_EQ(find<QCheckBox>("chkEvalData")->text(), QStringLiteral("&Evaluar datos"));
    EXPECT_EQ(find<QGroupBox>("fraStatus")->title(), QStringLiteral("Opciones del sensor"));
    EXPECT_EQ(find<QToolButton>("cmdCopy")->toolTip(), QStringLiteral("Copiar"));
    // The wizard and events buttons are picture buttons like the rest: their texts are tool tips.
    for (const char *name : {"cmdWizard", "cmdEvents", "cmdWizardValues"}) {
        EXPECT_EQ(find<QToolButton>(name)->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_FALSE(find<QToolButton>(name)->icon().pixmap(16, 16).isNull()) << name;
    }
    EXPECT_EQ(find<QToolButton>("cmdWizard")->toolTip(), QStringLiteral("Asistente de consulta: un script a partir de una consulta"));
    EXPECT_EQ(find<QToolButton>("cmdEvents")->toolTip(), QStringLiteral("Eventos del nivel"));
    // Tab 1 of the values tabs belongs to Warning.
    EXPECT_EQ(find<QTabWidget>("ssTabValues")->tabText(1), QStringLiteral("Valor de aviso"));
    // Index 1 of the unit list.
    EXPECT_EQ(find<QComboBox>("cmbDataPersistence")->itemText(1), QStringLiteral("Día(s)"));
    EXPECT_EQ(widget()->findChild<QAction *>(QStringLiteral("ID_Cut"))->text(), QStringLiteral("Cortar"));
    EXPECT_EQ(widget()->findChild<QAction *>(QStringLiteral("ID_GeneralProperties"))->text(),
              QStringLiteral("Propiedades &generales"));
    EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCScript-ESP")));

    // No file for the language: the texts in use stay.
    engine().ChangeInterfaceLanguage(QStringLiteral("XXX"));
    EXPECT_EQ(find<QCheckBox>("chkEvalData")->text(), QStringLiteral("&Evaluar datos"));
    // Back to ENG: the English file's text, ampersand included.
    engine().ChangeInterfaceLanguage(QStringLiteral("ENG"));
    EXPECT_EQ(find<QCheckBox>("chkEvalData")->text(), QStringLiteral("&Evaluate Data"));

    // A control in a folder without language files keeps its built-in texts.
    QTemporaryDir bare;
    // Only the template is copied, so the folder has no language files.
    QFile::copy(system.filePath(QStringLiteral("Jobs/Sensor/Tressik.xml")), bare.filePath(QStringLiteral("Tressik.xml")));
    const JobControl::HostedControl other = create();
    std::unique_ptr<QWidget> owner(other.widget);
    other.engine->SetPathData(bare.path());
    other.engine->InitControl(&notifier, settings.GetLanguages(), settings.GetSkin());
    other.engine->SetData(exchangeText(0, QStringLiteral("ESP")));
    other.engine->ShowData();
    // The built-in text, without the '&' the English file adds, although the job asks for ESP.
    EXPECT_EQ(other.widget->findChild<QCheckBox *>(QStringLiteral("chkEvalData"))->text(), QStringLiteral("Evaluate Data"));
}

// At a job window's opening size every tool and tab shows whole, in either language, with the
// pictures every job control's tool bar uses.
TEST_F(SensorControl, OpeningSizeShowsTheWholeToolBar)
{
    for (const QString &language : {QStringLiteral("ENG"), QStringLiteral("ESP")}) {
        open(exchangeText(1, language, loadedSensor()));
        // cutAtOpeningSize lists whatever does not fit whole, so it must be empty.
        EXPECT_EQ(cutAtOpeningSize(), QStringList()) << language.toStdString();
        // 16 x 16 pictures, the size every job control's tool bar uses.
        EXPECT_EQ(find<QToolBar>("ToolBarJob")->iconSize(), QSize(16, 16));
        EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCScript-opening-") + language));
        // Shrinking only serves the screenshot; nothing is checked at that size.
        shrinkToSmallest();
        EXPECT_TRUE(TestSupport::saveScreenshot(window(), QStringLiteral("UCScript-smallest-") + language));
    }
}

// The skin's colours reach the control's surfaces; a colour the skin leaves unset changes nothing.
TEST_F(SensorControl, SkinColours)
{
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    const std::shared_ptr<Ilbrand::cSkin> skin = settings.GetSkin();
    ASSERT_NE(skin, nullptr);
    // Skin colours keep red in the low byte, then green, then blue: 0x0000ff gives QColor(255, 0,
    // 0).
    const auto expected = [](qint32 value) { return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff); };
    const qint32 tab = skin->GetTabBackColor();
    // -1 means the skin leaves this colour unset, and the surface keeps its own.
    if (tab > -1) {
        EXPECT_EQ(find<QCheckBox>("chkActive")->palette().color(QPalette::Window), expected(tab));
    }
    const qint32 toolbar = skin->GetToolbarBackColor();
    if (toolbar > -1) {
        EXPECT_EQ(find<QFrame>("panelToolbar")->palette().color(QPalette::Window), expected(toolbar));
    }
    // If both were -1 the sum would be -2, and nothing above would have been checked.
    EXPECT_GT(tab + toolbar, -2) << "the default skin sets some colour";

    const QColor own = find<QLabel>("lblReferenceValue")->palette().color(QPalette::WindowText);
    // With no skin, the label keeps the colour it had.
    engine().ChangeSettings(nullptr);
    EXPECT_EQ(find<QLabel>("lblReferenceValue")->palette().color(QPalette::WindowText), own);
}

namespace {

// What one test run showed: the result window's values, or nothing when it did not open.
struct RunResult {
    // Stays false when no result window opened; the other fields are then left empty.
    bool shown = false;
    QString title;
    QString value;
    QString result;
    QString imageKey;
};

} // namespace

// The test run: the general script gives the value, the first level whose Main answers true (a
// Boolean true or -1, not 1) gives the outcome; any failure shows the error box instead. The
// job is never changed and the host hears of no change.
TEST_F(SensorControl, EvaluateRunsTheScriptsTheWindowShows)
{
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    const QString good = QStringLiteral("Function Main(v)\nMain = True\nEnd Function");
    struct Case {
        const char *name;
        bool evaluate;
        QString general;
        QString danger;
        QString warning;
        QString goodScript;
        bool shown;
        const char *value;
        const char *result;
        const char *key;
    };
    // A general script returning 42, which gives the value in every case but three.
    const QString vbMain42 = QStringLiteral("Function Main()\nMain = 42\nEnd Function");
    // Levels run in the order Danger, Warning, Good and stop at the first true one. In "danger",
    // 42 > 40 is true, so Warning's broken text is never compiled; in "off", no level runs. A
    // Warning answering 1 is passed over, so Good answers. In "later level fails", a level after a
    // false one fails to compile and ends the run with a box.
    const Case cases[] = {
        {"off", false, vbMain42, QStringLiteral("broken ("), QString(), QString(), true, "42", "Data not evaluated.", "NoEvaluate"},
        {"danger", true, vbMain42, QStringLiteral("Function Main(v)\nMain = v > 40\nEnd Function"),
         QStringLiteral("not compiled ("), good, true, "42", "DANGER", "Danger"},
        {"warning by -1", true, vbMain42, QStringLiteral("Function Main(v)\nMain = v > 50\nEnd Function"),
         QStringLiteral("Function Main(v)\nMain = -1\nEnd Function"), good, true, "42", "WARNING", "Warning"},
        {"1 is not true", true, vbMain42, QStringLiteral("Function Main(v)\nMain = 0\nEnd Function"),
         QStringLiteral("Function Main(v)\nMain = 1\nEnd Function"), good, true, "42", "GOOD", "Good"},
        {"none", true, QStringLiteral("Function Main()\nMain = \"x\"\nEnd Function"),
         QStringLiteral("Function Main(v)\nMain = False\nEnd Function"), QStringLiteral("Function Main(v)\nEnd Function"),
         QStringLiteral("Function Main(v)\nMain = \"no\"\nEnd Function"), true, "x", "No level was reached.", "NoComparable"},
        {"later level fails", true, vbMain42, QStringLiteral("Function Main(v)\nMain = False\nEnd Function"),
         QStringLiteral("Function Main(v)\nMain = 1 /\nEnd Function"), good, false, "", "", ""},
        {"no Main", true, QStringLiteral("Function Other()\nOther = 1\nEnd Function"), good, good, good, false, "", "", ""},
        {"fails at run", false, QStringLiteral("Function Main()\nMain = 1 / 0\nEnd Function"), good, good, good, false, "", "", ""},
    };
    const QString before = engine().GetData();
    const int changes = modified.count();
    bool pictureSaved = false;
    for (const Case &c : cases) {
        // Setting the boxes sends change notices; boxChanges is taken afterwards, so the run's own
        // notices are counted on their own.
        find<QCheckBox>("chkEvalData")->setChecked(c.evaluate);
        box("rtfScript")->setPlainText(c.general);
        box("rtfScriptDanger")->setPlainText(c.danger);
        box("rtfScriptWarning")->setPlainText(c.warning);
        box("rtfScriptGood")->setPlainText(c.goodScript);
        // Index 0 is VBScript, the language of every script in the table.
        for (const char *list : {"cmbLanguageScript", "cmbLanguageScriptDanger", "cmbLanguageScriptWarning", "cmbLanguageScriptGood"})
            find<QComboBox>(list)->setCurrentIndex(0);
        const int boxChanges = modified.count();
        prompts->clear();

        RunResult run;
        // When the run shows no window, the drive ends with `scope`, before `run` does.
        QObject scope;
        // Reads the result window's fields and closes it with OK; the first such window is also
        // saved as a picture.
        whenModal<QDialog>(&scope, [&](QDialog *modal) {
            run.shown = true;
            run.title = modal->windowTitle();
            run.value = modal->findChild<QLineEdit *>(QStringLiteral("txtValue"))->text();
            run.result = modal->findChild<QLineEdit *>(QStringLiteral("txtResult"))->text();
            // The image key is read from a property of the dialog.
            run.imageKey = modal->property("sImageKey").toString();
            if (!pictureSaved)
                pictureSaved = TestSupport::saveScreenshot(modal, QStringLiteral("frmResultTest"));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        });
        triggerTool("ID_Evaluate");
        EXPECT_EQ(run.shown, c.shown) << c.name;
        // Running sends no change notice.
        EXPECT_EQ(modified.count(), boxChanges) << c.name;
        if (c.shown) {
            EXPECT_EQ(run.title, QStringLiteral(" Result of the Test")) << c.name;
            EXPECT_EQ(run.value, QString::fromUtf8(c.value)) << c.name;
            EXPECT_EQ(run.result, QString::fromUtf8(c.result)) << c.name;
            EXPECT_EQ(run.imageKey, QString::fromUtf8(c.key)) << c.name;
            EXPECT_TRUE(prompts->questions().isEmpty()) << c.name;
        } else {
            ASSERT_EQ(prompts->questions().size(), 1) << c.name;
            // The error box has its own title, not the window caption.
            EXPECT_EQ(prompts->questions()[0].title, QStringLiteral("Tressik")) << c.name;
            EXPECT_EQ(prompts->questions()[0].buttons, Outside::vbInformation) << c.name;
            EXPECT_TRUE(prompts->questions()[0].prompt.startsWith(QStringLiteral("Error.\r\nNumber: "))) << c.name;
            // Six CR LF breaks separate the error's fields.
            EXPECT_EQ(prompts->questions()[0].prompt.count(QStringLiteral("\r\n")), 6) << c.name;
        }
    }
    EXPECT_TRUE(pictureSaved);
    // The box edits were counted.
    EXPECT_GT(modified.count(), changes);
    // The model is written only by Validate: the test runs left the job as it was.
    EXPECT_EQ(engine().GetData(), before);
}

namespace {

// The events of the danger level: two, the second in JScript.
QString sensorWithEvents()
{
    // The replaced fragment holds JScript, matching loadedSensor's default Danger language; with
    // any other language the replace would change nothing.
    return loadedSensor().replace(
        QStringLiteral("<Type>2</Type><Script><Language>JScript</Language><EvalCode>danger</EvalCode></Script><Events/>"),
        QStringLiteral("<Type>2</Type><Script><Language>JScript</Language><EvalCode>danger</EvalCode></Script><Events>"
                       "<Event><Name>OnReach</Name><Script><Language>VBScript</Language><EvalCode>a</EvalCode></Script></Event>"
                       "<Event><Name>it's late</Name><Script><Language>JScript</Language><EvalCode>b</EvalCode></Script></Event>"
                       "</Events>"));
}

// Chooses an entry of a box of the events editor's tool bar as the user does.
void choose(QWidget *editor, const char *tool, const QString &entry)
{
    auto *list = editor->findChild<QComboBox *>(QString::fromLatin1(tool));
    ASSERT_NE(list, nullptr) << tool;
    const int index = list->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    list->setCurrentIndex(index);
    // QComboBox::activated is sent only for user choices, so setCurrentIndex alone would not reach
    // the editor's handler; the signal is sent here by hand.
    Q_EMIT list->activated(index);
}

void clickTool(QWidget *editor, const char *tool)
{
    auto *action = editor->findChild<QAction *>(QString::fromLatin1(tool));
    ASSERT_NE(action, nullptr) << tool;
    // Triggers the tool through its action, as a click on its button would.
    action->trigger();
}

} // namespace

// The events editor edits a copy of the level: OK writes every edited event back at once and
// tells the host; Cancel and No at the close question leave the job exactly as it was.
TEST_F(SensorControl, EventsEditorWritesTheLevelOnlyOnOk)
{
    // The Danger level has two events.
    open(exchangeText(1, QStringLiteral("ENG"), sensorWithEvents()));
    selectTab("ssTabDatos", "EvaluationData");
    selectTab("ssTabValues", "Danger");
    const QString before = engine().GetData();
    const int changes = modified.count();

    // Cancel, then the close command answered No.
    for (const char *how : {"cancel", "no"}) {
        // how is captured by value, because the drive runs only when the editor opens.
        whenModal<QDialog>(window(), [&, how](QDialog *editor) {
            auto *script = editor->findChild<QPlainTextEdit *>(QStringLiteral("rtfScript"));
            // An edit and a switch to the second event, both meant to be discarded.
            QTest::keyClicks(script, QStringLiteral("zzz"));
            choose(editor, "ID_Events", QStringLiteral("it's late"));
            if (QLatin1String(how) == QLatin1String("cancel")) {
                clickTool(editor, "ID_Cancel");
            } else {
                // No is set as the answer before closing, for the question the close asks.
                prompts->answerMsgBox(Outside::vbNo);
                editor->close();
            }
        });
        QTest::mouseClick(find<QToolButton>("cmdEvents"), Qt::LeftButton);
        EXPECT_EQ(engine().GetData(), before) << how;
        EXPECT_EQ(modified.count(), changes) << how;
    }
    // Only the close asked a question; Cancel closed without one.
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_EQ(prompts->questions()[0].buttons, Outside::vbYesNo | Outside::vbQuestion);
    EXPECT_EQ(prompts->questions()[0].prompt, QStringLiteral("Save the changes to the events?"));
    EXPECT_EQ(prompts->questions()[0].title, QStringLiteral("Events - Danger Value"));

    // Two events edited, the check run, then OK.
    prompts->clear();
    whenModal<QDialog>(window(), [&](QDialog *editor) {
        auto *events = editor->findChild<QComboBox *>(QStringLiteral("ID_Events"));
        ASSERT_NE(events, nullptr);
        // The editor lists both events and opens on the first.
        EXPECT_EQ(events->count(), 2);
        EXPECT_EQ(events->currentText(), QStringLiteral("OnReach"));
        auto *script = editor->findChild<QPlainTextEdit *>(QStringLiteral("rtfScript"));
        EXPECT_EQ(script->toPlainText(), QStringLiteral("a"));
        script->setPlainText(QStringLiteral("Function Main(v)\nMain = v\nEnd Function"));
        // Valid VBScript, so the check answers "Script Ok!".
        clickTool(editor, "ID_CheckSyntax");
        choose(editor, "ID_Events", QStringLiteral("it's late"));
        // Switching events shows that event's own language.
        EXPECT_EQ(editor->findChild<QComboBox *>(QStringLiteral("ID_Language"))->currentText(), QStringLiteral("JScript"));
        script->setPlainText(QStringLiteral("function Main(v) {"));
        // The unclosed JScript function fails the check but is still saved as typed.
        clickTool(editor, "ID_CheckSyntax");
        // The language is changed after the check, and the new language is what gets saved.
        choose(editor, "ID_Language", QStringLiteral("VBScript"));
        TestSupport::saveScreenshot(editor, QStringLiteral("frmEditEvents"));
        clickTool(editor, "ID_Ok");
    });
    QTest::mouseClick(find<QToolButton>("cmdEvents"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions().size(), 2);
    EXPECT_EQ(prompts->questions()[0].prompt, QStringLiteral("Script Ok!"));
    EXPECT_TRUE(prompts->questions()[1].prompt.startsWith(QStringLiteral("Code Error.\rError.\r\n")));
    // OK sends one notice for all the edits together.
    EXPECT_EQ(modified.count(), changes + 1);

    const Xml::Node level = savedJob().selectSingleNode(
        QStringLiteral("FreeDefinition/Sensor/EvaluationData/Values/EvalData[Type='2']"));
    ASSERT_FALSE(level.isNull());
    const Xml::NodeList events = level.selectNodes(QStringLiteral("Events/Event"));
    ASSERT_EQ(events.length(), 2);
    // Stored with CR LF; this event's script is a text node, which keeps its CRs.
    EXPECT_EQ(events.item(0).selectSingleNode(QStringLiteral("Script/EvalCode")).text(),
              QStringLiteral("Function Main(v)\r\nMain = v\r\nEnd Function"));
    // The name with an apostrophe is kept.
    EXPECT_EQ(events.item(1).selectSingleNode(QStringLiteral("Name")).text(), QStringLiteral("it's late"));
    EXPECT_EQ(events.item(1).selectSingleNode(QStringLiteral("Script/EvalCode")).text(), QStringLiteral("function Main(v) {"));
    EXPECT_EQ(events.item(1).selectSingleNode(QStringLiteral("Script/Language")).text(), QStringLiteral("VBScript"));
    // The events editor does not touch the level's own script.
    EXPECT_EQ(level.selectSingleNode(QStringLiteral("Script/EvalCode")).text(), QStringLiteral("danger"));
}

namespace {

void typeInto(QWidget *dialog, const char *name, const QString &text)
{
    auto *box = dialog->findChild<QPlainTextEdit *>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    // Focus, select all, then type: the text is replaced through key presses, so the dialog reacts
    // as it would to a user.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// EXPECT rather than ASSERT, since gtest's fatal assertions need a function that returns void.
QPushButton *button(QWidget *dialog, const char *name)
{
    auto *found = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

// The database query wizard: Test and OK follow the boxes, Test opens the connection for real,
// OK replaces the general script, anything but OK changes nothing.
TEST_F(SensorControl, DatabaseWizardWritesTheGeneralScript)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("values.db"));
    {
        // A SQLite file holding one reading, 21.5, for the wizard to connect to.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wizard-ui"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE readings (value REAL)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO readings VALUES (21.5)")));
    }
    // The block has already destroyed the query and the database handle, so the named connection
    // is no longer in use when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("wizard-ui"));
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    const QString before = box("rtfScript")->toPlainText();

    // Escape: cancelled.
    whenModal<QDialog>(window(), [&](QDialog *wizard) {
        // Escape cancels the wizard even though its box was typed into.
        typeInto(wizard, "rtfCnnString", QStringLiteral("Provider=SQLite;Data Source=x"));
        QTest::keyClick(wizard, Qt::Key_Escape);
    });
    QTest::mouseClick(find<QToolButton>("cmdWizard"), Qt::LeftButton);
    EXPECT_EQ(box("rtfScript")->toPlainText(), before);

    whenModal<QDialog>(window(), [&](QDialog *wizard) {
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral(" Query Wizard"));
        // While both boxes are blank, OK and Test are disabled.
        EXPECT_FALSE(button(wizard, "cmdOk")->isEnabled());
        EXPECT_FALSE(button(wizard, "cmdTestCnnString")->isEnabled());
        // A connection to a file that does not exist, with a password.
        typeInto(wizard, "rtfCnnString", QStringLiteral("Provider=SQLite;Data Source=") + folder.filePath(QStringLiteral("gone.db")) +
                                             QStringLiteral(";Password=secret"));
        EXPECT_TRUE(button(wizard, "cmdTestCnnString")->isEnabled());
        // Test needs only the connection, while OK also needs a query.
        EXPECT_FALSE(button(wizard, "cmdOk")->isEnabled());
        QTest::mouseClick(button(wizard, "cmdTestCnnString"), Qt::LeftButton);
        // The blanks around the string are kept in the script, as checked below.
        typeInto(wizard, "rtfCnnString", QStringLiteral("  Provider=SQLite;Data Source=") + file + QStringLiteral("  "));
        QTest::mouseClick(button(wizard, "cmdTestCnnString"), Qt::LeftButton);
        typeInto(wizard, "rtfQuery", QStringLiteral("SELECT value FROM readings"));
        TestSupport::saveScreenshot(wizard, QStringLiteral("frmWizard"));
        QTest::mouseClick(button(wizard, "cmdOk"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QToolButton>("cmdWizard"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions().size(), 2);
    // The failed test's box starts with the error and does not show the password.
    EXPECT_TRUE(prompts->questions()[0].prompt.startsWith(QStringLiteral("Error: "))) << prompts->questions()[0].prompt.toStdString();
    EXPECT_EQ(prompts->questions()[0].prompt.count(QLatin1Char('\r')), 2);
    EXPECT_FALSE(prompts->questions()[0].prompt.contains(QStringLiteral("secret")));
    EXPECT_EQ(prompts->questions()[0].title, QStringLiteral(" Query Wizard"));
    // The second test succeeds.
    EXPECT_EQ(prompts->questions()[1].prompt, QStringLiteral("Ok!"));
    EXPECT_EQ(prompts->questions()[1].title, QStringLiteral("Tressik"));

    const QString script = box("rtfScript")->toPlainText();
    EXPECT_TRUE(script.startsWith(QStringLiteral("Function Main()\n\t'Get Result From Database"))) << script.toStdString();
    // The connection string goes into the script exactly as typed, blanks included.
    EXPECT_TRUE(script.contains(QStringLiteral("\tCnn.ConnectionString=\"  Provider=SQLite;Data Source=") + file + QStringLiteral("  \"")));

    // Its test run gives the first field.
    prompts->clear();
    // With evaluation off and VBScript selected, only the general script runs and its value is
    // shown.
    find<QCheckBox>("chkEvalData")->setChecked(false);
    find<QComboBox>("cmbLanguageScript")->setCurrentIndex(0);
    QString value;
    whenModal<QDialog>(window(), [&](QDialog *result) {
        value = result->findChild<QLineEdit *>(QStringLiteral("txtValue"))->text();
        QTest::keyClick(result, Qt::Key_Escape);
    });
    triggerTool("ID_Evaluate");
    // The first field of the query, 21.5; if the run fails, the box's text is printed.
    EXPECT_EQ(value, QStringLiteral("21.5")) << (prompts->questions().isEmpty() ? std::string() : prompts->questions()[0].prompt.toStdString());
}

// The database wizard's Edit: a blank box builds a new connection in the Data Links dialog, a
// filled one is edited there; a cancelled dialog leaves the box as it was, but for the spaces
// around it.
TEST_F(SensorControl, DatabaseWizardEditsTheConnectionInDataLinks)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.db"));
    const QString second = folder.filePath(QStringLiteral("second.db"));
    // The string the Data Links dialog gives back for a file.
    const auto sqlite = [](const QString &file) { return QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file); };
    // In every case the box ends up trimmed. "new" builds a string from blanks; "edited" reopens
    // the first file and sets the second; "edit cancelled" keeps the string without its blanks;
    // "new cancelled" leaves an empty box, which disables Test.
    const struct {
        const char *name;
        QString before;
        QString file; // typed into the Data Links dialog, then OK; none: the dialog is cancelled
        QString shown; // the file the dialog shows on opening
        QString after;
    } cases[] = {
        {"new", QStringLiteral("   "), first, QString(), sqlite(first)},
        {"edited", QStringLiteral("  ") + sqlite(first) + QStringLiteral("  "), second, first, sqlite(second)},
        {"edit cancelled", QStringLiteral(" ") + sqlite(second) + QStringLiteral(" "), QString(), second, sqlite(second)},
        {"new cancelled", QStringLiteral("  "), QString(), QString(), QString()},
    };
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    whenModal<QDialog>(window(), [&](QDialog *wizard) {
        auto *connection = wizard->findChild<QPlainTextEdit *>(QStringLiteral("rtfCnnString"));
        ASSERT_NE(connection, nullptr);
        for (const auto &c : cases) {
            // Each case sets the box directly, then opens Data Links through Edit.
            connection->setPlainText(c.before);
            QString shown;
            // The wizard is modal too: this drive waits for the Data Links dialog by its name.
            whenModal<QDialog>(wizard, QStringLiteral("DataLinks"), [&](QDialog *links) {
                auto *file = links->findChild<QLineEdit *>(QStringLiteral("txtFile"));
                ASSERT_NE(file, nullptr);
                shown = file->text();
                // A null file means the dialog is cancelled with Escape.
                if (c.file.isNull()) {
                    QTest::keyClick(links, Qt::Key_Escape);
                    return;
                }
                if (QLatin1String(c.name) == QLatin1String("new"))
                    TestSupport::saveScreenshot(links, QStringLiteral("frmWizard-DataLinks"));
                file->setFocus();
                file->selectAll();
                QTest::keyClicks(file, c.file);
                QTest::mouseClick(links->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            // shown is the file the dialog opened with, taken from the string already in the box.
            QTest::mouseClick(button(wizard, "cmdEditCnnString"), Qt::LeftButton);
            EXPECT_EQ(shown, c.shown) << c.name;
            EXPECT_EQ(connection->toPlainText(), c.after) << c.name;
            // Test is enabled exactly when the box holds something.
            EXPECT_EQ(button(wizard, "cmdTestCnnString")->isEnabled(), !c.after.isEmpty()) << c.name;
        }
        // The wizard is left with Escape, so the script is not replaced and no box appears.
        QTest::keyClick(wizard, Qt::Key_Escape);
    });
    QTest::mouseClick(find<QToolButton>("cmdWizard"), Qt::LeftButton);
    EXPECT_TRUE(prompts->questions().isEmpty());
}

// Without a language file each window keeps its built-in caption, with no blank in front (only
// a caption taken from a language file gets one); the window's own boxes carry the same title.
TEST_F(SensorControl, WindowsKeepTheirBuiltInCaptionsWithoutALanguageFile)
{
    // XXX has no language file, so every text is built in.
    open(exchangeText(1, QStringLiteral("XXX"), loadedSensor()));
    selectTab("ssTabDatos", "EvaluationData");
    selectTab("ssTabValues", "Warning");
    // Each window is opened by show; askBox, where given, makes the window show a message box
    // whose title must also be the window's caption.
    const struct {
        const char *window;
        std::function<void()> show;
        std::function<void(QDialog *)> askBox; // what makes the window show a box; none: it has none
        QString caption;
    } cases[] = {
        {"frmWizard", [&] { QTest::mouseClick(find<QToolButton>("cmdWizard"), Qt::LeftButton); },
         [](QDialog *dialog) {
             // A connection string with a provider that no driver accepts, so Test shows an error
             // box.
             dialog->findChild<QPlainTextEdit *>(QStringLiteral("rtfCnnString"))->setPlainText(QStringLiteral("Provider=Nothing"));
             QTest::mouseClick(button(dialog, "cmdTestCnnString"), Qt::LeftButton);
         },
         QStringLiteral("Database Connection Wizard")},
        {"frmWizardValues", [&] { QTest::mouseClick(find<QToolButton>("cmdWizardValues"), Qt::LeftButton); },
         [](QDialog *dialog) { QTest::mouseClick(button(dialog, "cmdOk"), Qt::LeftButton); }, QStringLiteral("Conditions Wizard")},
        {"frmResultTest",
         [&] {
             find<QCheckBox>("chkEvalData")->setChecked(false);
             triggerTool("ID_Evaluate");
         },
         nullptr, QStringLiteral("Result Test")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        prompts->clear();
        QString shown;
        whenModal<QDialog>(window(), [&](QDialog *dialog) {
            EXPECT_EQ(dialog->objectName(), QString::fromUtf8(c.window));
            shown = dialog->windowTitle();
            // The box is shown from inside the modal window, before Escape closes it.
            if (c.askBox)
                c.askBox(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        c.show();
        EXPECT_EQ(shown, c.caption);
        QStringList titles;
        for (const Outside::AnsweringPrompts::Question &question : prompts->questions())
            titles.append(question.title);
        // One title per box: the caption once, or none for the result window.
        EXPECT_EQ(titles, c.askBox ? QStringList{c.caption} : QStringList{});
    }
}

// Without a mouse: Tab reaches every control of each of the sensor's dialogs, and no two
// captions of one share a mnemonic, in either language.
TEST_F(SensorControl, DialogsAreUsedFromTheKeyboard)
{
    for (const char *language : {"ENG", "ESP"}) {
        open(exchangeText(1, QString::fromLatin1(language), sensorWithEvents()));
        selectTab("ssTabDatos", "EvaluationData");
        selectTab("ssTabValues", "Danger");
        const struct {
            const char *window;
            std::function<void()> show;
        } cases[] = {
            {"frmWizard", [&] { QTest::mouseClick(find<QToolButton>("cmdWizard"), Qt::LeftButton); }},
            {"frmWizardValues", [&] { QTest::mouseClick(find<QToolButton>("cmdWizardValues"), Qt::LeftButton); }},
            {"frmEditEvents", [&] { QTest::mouseClick(find<QToolButton>("cmdEvents"), Qt::LeftButton); }},
            {"frmResultTest",
             [&] {
                 find<QCheckBox>("chkEvalData")->setChecked(false);
                 triggerTool("ID_Evaluate");
             }},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.window);
            // Starts as a fault, so a window that never opens fails the test.
            QStringList faults = {QStringLiteral("not shown")};
            whenModal<QDialog>(window(), [&](QDialog *dialog) {
                EXPECT_EQ(dialog->objectName(), QString::fromUtf8(c.window));
                // keyboardFaults lists what Tab cannot reach and any mnemonics that captions
                // share; reject then closes the window.
                faults = TestSupport::keyboardFaults(dialog);
                dialog->reject();
            });
            c.show();
            EXPECT_EQ(faults, QStringList());
        }
    }
}

// The conditions wizard: the check refuses no rows, incomplete and duplicated rows; OK replaces
// the selected level's script with one that runs.
TEST_F(SensorControl, ConditionsWizardWritesTheLevelScript)
{
    open(exchangeText(1, QStringLiteral("ENG"), loadedSensor()));
    selectTab("ssTabDatos", "EvaluationData");
    // The wizard writes the shown level's script, here Warning's.
    selectTab("ssTabValues", "Warning");

    whenModal<QDialog>(window(), [&](QDialog *wizard) {
        auto *grid = wizard->findChild<QTableWidget *>(QStringLiteral("dtConditions"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Compared With"));
        // With no rows, OK is refused.
        QTest::mouseClick(button(wizard, "cmdOk"), Qt::LeftButton); // no rows
        grid->setFocus();
        // Insert adds a row; there are two now.
        QTest::keyClick(grid, Qt::Key_Insert);
        QTest::keyClick(grid, Qt::Key_Insert);
        ASSERT_EQ(grid->rowCount(), 2);
        // The first row's connector list is disabled, since no condition comes before it.
        EXPECT_FALSE(grid->cellWidget(0, 0)->isEnabled());
        // Rows with no operator or value are refused as incomplete.
        QTest::mouseClick(button(wizard, "cmdOk"), Qt::LeftButton); // incomplete
        static_cast<QComboBox *>(grid->cellWidget(0, 2))->setCurrentText(QStringLiteral(">"));
        // The value's blanks are kept in the script, which is why the generated text has two
        // blanks before and after 10.
        grid->item(0, 3)->setText(QStringLiteral(" 10 "));
        static_cast<QComboBox *>(grid->cellWidget(1, 0))->setCurrentText(QStringLiteral("Or"));
        static_cast<QComboBox *>(grid->cellWidget(1, 2))->setCurrentText(QStringLiteral(">"));
        grid->item(1, 3)->setText(QStringLiteral("10"));
        // Row 1, Or > 10, repeats row 0's condition and is refused; the grid moves to the repeated
        // row.
        QTest::mouseClick(button(wizard, "cmdOk"), Qt::LeftButton); // duplicated
        EXPECT_EQ(grid->currentRow(), 1);
        static_cast<QComboBox *>(grid->cellWidget(1, 2))->setCurrentText(QStringLiteral("="));
        // A text value is quoted with its inner quote doubled and is compared without cdbl.
        grid->item(1, 3)->setText(QStringLiteral("a\"b"));
        TestSupport::saveScreenshot(wizard, QStringLiteral("frmWizardValues"));
        QTest::mouseClick(button(wizard, "cmdOk"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QToolButton>("cmdWizardValues"), Qt::LeftButton);
    QStringList messages;
    for (const Outside::AnsweringPrompts::Question &question : prompts->questions())
        messages.append(question.prompt);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Add at least one condition."), QStringLiteral("The selected condition is incomplete."),
                                     QStringLiteral("The selected condition is duplicated.")}));
    // The box shows LF breaks; they are turned into CR LF to compare with the expected script.
    const QString script = box("rtfScriptWarning")->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(script, QStringLiteral("Function Main(pSsrValue)\r\nIF cdbl(pSsrValue) >  10  Or pSsrValue = \"a\"\"b\" THEN\r\n"
                                     "\t\tMain=TRUE\r\nELSE\r\n\t\tMain=FALSE\r\nEND IF\r\nEnd Function"));
    // The Danger level keeps its script.
    EXPECT_EQ(box("rtfScriptDanger")->toPlainText(), QStringLiteral("danger"));
    Script::ScriptHost host;
    // The generated script compiles in the script host. Run with 11 and with 3, it reaches the
    // level only for 11, the value above 10.
    ASSERT_TRUE(host.AddCode(script)) << host.errorReport().toStdString();
    EXPECT_TRUE(Script::reachesLevel(host.Run(QStringLiteral("Main"), {Script::Variant(11)})));
    EXPECT_FALSE(Script::reachesLevel(host.Run(QStringLiteral("Main"), {Script::Variant(3)})));
}
