#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/DocumentBase.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocJob.h"
#include "designer/shell/frmDocSelector.h"
#include "designer/shell/frmJob.h"
#include "designer/shell/frmMain.h"
#include "editors/windows/Dialogs.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"
#include "tests/support/BytesRead.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/UnwrittenFifo.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Halvane;
using Outside::AnsweringPrompts;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stored analysis job: rows Region, column Product, data Amount over a query of the demo database.
QByteArray analysisJob(const QString &database)
{
    const auto field = [](const char *name, int type, int order) {
        return QByteArray("<Field><Name><![CDATA[") + name + "]]></Name><Caption><![CDATA[]]></Caption>"
               "<FooterCaption><![CDATA[]]></FooterCaption><Type>" + QByteArray::number(type) +
               "</Type><FooterType>1</FooterType><AgregationType>0</AgregationType><Order>" +
               QByteArray::number(order) + "</Order></Field>";
    };
    return "<JobDefinition><Definition><Type><![CDATA[ANALYZE]]></Type><SubType><![CDATA[BASIC]]></SubType>"
           "<ExecutionEngine><![CDATA[ANALYZE]]></ExecutionEngine><Properties><Description><Languages><Language>"
           "<LanguageId>ENG</LanguageId><Default>1</Default><Description>Sales cube</Description></Language>"
           "</Languages></Description><Author><![CDATA[]]></Author><Category><![CDATA[]]></Category><Comments><![CDATA[]]>"
           "</Comments><ProcessServer><![CDATA[]]></ProcessServer></Properties><Synchronize><Servers/></Synchronize></Definition><Schedule/><Documentation/><FreeDefinition>"
           "<Analyze><CnnString><![CDATA[Provider=SQLite;Data Source=" + database.toUtf8() + "]]></CnnString>"
           "<Query><![CDATA[SELECT * FROM sales]]></Query><ScreenProperties><Styles><Column>0</Column><Line>0</Line>"
           "<Cursor>0</Cursor><Grid>0</Grid></Styles><Colors><ForeColor>0</ForeColor><GridForeColor>12632256"
           "</GridForeColor><FieldForeColor>0</FieldForeColor><HeaderForeColor>0</HeaderForeColor><TotalForeColor>0"
           "</TotalForeColor><BackColor>16777215</BackColor><FieldBackColor>16777215</FieldBackColor>"
           "<HeaderBackColor>16777215</HeaderBackColor><TotalBackColor>16777215</TotalBackColor></Colors>"
           "</ScreenProperties><Version><![CDATA[4.5.00.000]]></Version><Fields>" + field("Region", 2, 0) +
           field("Product", 1, 0) + field("Amount", 3, 0) + "</Fields><Properties/><Status>1</Status></Analyze>"
           "</FreeDefinition></JobDefinition>";
}

// A job of a control's type whose control data are the given markup, after a Definition with
// the description "Head".
QByteArray jobOfType(const char *type, const char *subType, const QByteArray &freeDefinition)
{
    return QByteArray("<JobDefinition><Definition><Type><![CDATA[") + type + "]]></Type><SubType><![CDATA[" + subType +
           "]]></SubType><ExecutionEngine><![CDATA[" + type + "]]></ExecutionEngine><Properties><Description><Languages>"
           "<Language><LanguageId>ENG</LanguageId><Default>1</Default><Description>Head</Description></Language>"
           "</Languages></Description></Properties><Synchronize><Servers/></Synchronize></Definition><Schedule/>"
           "<Documentation/><FreeDefinition>" + freeDefinition + "</FreeDefinition></JobDefinition>";
}

// A general catalog whose one job reference points at `job`.
QByteArray catalogNaming(const QString &job)
{
    return "<Catalog><Type><![CDATA[GENERAL]]></Type><FileName><![CDATA[]]></FileName><Properties/>"
           "<Documentation><Languages/></Documentation><Profiles/><JobsCatalog><JobCatalog><JobCatalogId>1</JobCatalogId>"
           "<JobPath><![CDATA[" + job.toUtf8() + "]]></JobPath><JobIconPath><![CDATA[" + job.toUtf8() + "]]></JobIconPath>"
           "<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default><Description>Old"
           "</Description></Language></Languages></Description><Servers/></JobCatalog></JobsCatalog>"
           "<Synchronize><Servers/></Synchronize></Catalog>";
}

// `inner` inside elements nested `depth` deep.
QByteArray nested(int depth, const QByteArray &inner = {})
{
    return QByteArray("<n>").repeated(depth) + inner + QByteArray("</n>").repeated(depth);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Answers as AnsweringPrompts does and notes each box that came up under the busy pointer, where
// a user would not take it for a question.
class PointerNotingPrompts : public AnsweringPrompts {
public:
    qint32 MsgBox(const QString &prompt, qint32 buttons, const QString &title) override
    {
        const QCursor *pointer = QGuiApplication::overrideCursor();
        if (pointer && pointer->shape() == Qt::WaitCursor)
            m_underWait.append(prompt);
        return AnsweringPrompts::MsgBox(prompt, buttons, title);
    }

    const QStringList &boxesUnderWait() const { return m_underWait; }

private:
    QStringList m_underWait;
};

} // namespace

// Each installed job control in the designer: a job of its type is made or opened through the
// application's commands, edited in the control's own widgets, saved and opened again.
class JobControlsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::shared_ptr<PointerNotingPrompts> m_prompts;

    cApplication *app() { return General::App(); }
    QString file(const QString &name) { return m_home->filePath(name); }

    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &question : m_prompts->questions()) {
            if (question.kind == AnsweringPrompts::Kind::MsgBox)
                texts.append(question.prompt);
        }
        return texts;
    }

    // Answers the next new-document selector with the first row that shows `text` in `column`
    // (0 the type, 1 the interface), as a user picks it.
    void pickInSelector(int column, const QString &text)
    {
        whenModal<frmDocSelector>(this, [column, text](frmDocSelector *selector) {
            auto *grid = selector->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (grid->item(row, column)->text() == text) {
                    grid->selectRow(row);
                    selector->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
                    return;
                }
            }
            QTest::keyClick(selector, Qt::Key_Escape);
        });
    }

    // A new job of the type picked in the selector.
    std::shared_ptr<cDocJob> newJob(const QString &type)
    {
        pickInSelector(0, type);
        app()->AppDocNew();
        return std::dynamic_pointer_cast<cDocJob>(app()->ActiveDocument());
    }

    std::shared_ptr<cDocJob> openJob(const QString &path)
    {
        app()->AppDocOpenByParameter(path);
        return std::dynamic_pointer_cast<cDocJob>(app()->ActiveDocument());
    }

    template <class Widget>
    Widget *controlWidget(const std::shared_ptr<cDocJob> &doc, const char *name)
    {
        QWidget *embedded = doc && doc->Window() ? doc->Window()->findChild<QWidget *>(QStringLiteral("Embedded")) : nullptr;
        return embedded ? embedded->findChild<Widget *>(QString::fromLatin1(name)) : nullptr;
    }

    // Saves the active job through ID_Save, answering the save dialog with `target` should a new
    // job ask for a name; no box may come up.
    void save(const std::shared_ptr<cDocJob> &doc, const QString &target)
    {
        m_prompts->clear();
        m_prompts->answerSave(target);
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QCOMPARE(doc->Caption(), target);
        QVERIFY(!doc->Modified());
    }

    // Closes everything and opens the saved file again.
    std::shared_ptr<cDocJob> reopen(const QString &path)
    {
        app()->oToolMain_ToolClick(QStringLiteral("ID_CloseAll"));
        if (app()->Documents().Count() != 0)
            return nullptr;
        m_prompts->clear();
        const auto doc = openJob(path);
        return boxes().isEmpty() ? doc : nullptr;
    }

    // The activities grid: the activity number in the first column, "Trace Time" in the fourth.
    static constexpr int TraceTimeColumn = 3;
    static int rowOf(QTableWidget *grid, const QString &actId)
    {
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->item(row, 0) && grid->item(row, 0)->text() == actId)
                return row;
        }
        return -1;
    }

    // Writes the stored analysis job (by default "sales.mjf" in the system folder) and opens it.
    std::shared_ptr<cDocJob> openSalesJob(QString path = {})
    {
        if (path.isEmpty())
            path = file(QStringLiteral("sales.mjf"));
        {
            QFile job(path);
            if (!job.open(QIODevice::WriteOnly))
                return nullptr;
            job.write(analysisJob(file(QStringLiteral("Jobs/Analysis/Demo.db"))));
        }
        return openJob(path);
    }

    // A job of each kind with an edit in its control's window that reaches the job only when the
    // control validates: what the file then holds, and whether a reopened window shows the edit.
    struct WindowEdit {
        std::function<std::shared_ptr<cDocJob>()> open;
        std::function<void(const std::shared_ptr<cDocJob> &)> edit;
        QByteArray written;
        std::function<bool(const std::shared_ptr<cDocJob> &)> shown;
    };

    WindowEdit windowEdit(const QString &kind)
    {
        if (kind == QLatin1String("SENSOR"))
            return {[this, kind] { return newJob(kind); },
                    [this](const std::shared_ptr<cDocJob> &doc) {
                        auto *script = controlWidget<QPlainTextEdit>(doc, "rtfScript");
                        script->setFocus();
                        QTest::keyClick(script, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(script, QStringLiteral("Main = 7"));
                    },
                    "<EvalCode><![CDATA[Main = 7]]></EvalCode>",
                    [this](const std::shared_ptr<cDocJob> &doc) {
                        return controlWidget<QPlainTextEdit>(doc, "rtfScript")->toPlainText() == QLatin1String("Main = 7");
                    }};
        if (kind == QLatin1String("ANALYZE"))
            return {[this] { return openSalesJob(); },
                    [this](const std::shared_ptr<cDocJob> &doc) {
                        auto *style = controlWidget<QComboBox>(doc, "cmbGridStyle");
                        style->setFocus();
                        QTest::keyClick(style, Qt::Key_Down);
                        QTest::keyClick(style, Qt::Key_Down);
                    },
                    "<Grid>2</Grid>",
                    [this](const std::shared_ptr<cDocJob> &doc) {
                        return controlWidget<QComboBox>(doc, "cmbGridStyle")->currentIndex() == 2;
                    }};
        return {[this, kind] { return newJob(kind); },
                [this](const std::shared_ptr<cDocJob> &doc) {
                    QTest::mouseClick(controlWidget<QCheckBox>(doc, "chkUpdate"), Qt::LeftButton);
                },
                "<UpdateOnLine>1</UpdateOnLine>",
                [this](const std::shared_ptr<cDocJob> &doc) {
                    return controlWidget<QCheckBox>(doc, "chkUpdate")->isChecked();
                }};
    }

    void shoot(const QString &name)
    {
        frmMain *main = app()->ofrmMain();
        main->resize(1200, 800);
        QCoreApplication::processEvents();
        QVERIFY(TestSupport::saveScreenshot(main, name));
    }

private slots:
    void initTestCase()
    {
        // The application's end must not end the test's event loops.
        General::setProcessEnd([](int) {});
        Olmeret::installDialogs();
        // Catalog documents open in the catalog editor, as in the program.
        installCatalogWindow();
    }

    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<PointerNotingPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetCommand(QString());
        QVERIFY(General::Main());
        QVERIFY(QTest::qWaitForWindowExposed(app()->ofrmMain()));
    }

    void cleanup()
    {
        if (app()) {
            m_prompts->answerMsgBox(Outside::vbNo);
            General::EndApplication();
            QCoreApplication::processEvents();
        }
        m_home.reset();
    }

    // A job window is used without a mouse: Tab reaches every control of every page, the
    // command buttons carry mnemonics that no other caption of the window shares, and General
    // Properties opens from its mnemonic with the focus in the description, ready to type.
    void aJobWindowIsUsedFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("ok");
        const QStringList editors = {QStringLiteral("ID_GeneralProperties"), QStringLiteral("ID_ScheduleProperties"),
                                     QStringLiteral("ID_Documentation")};
        for (const char *language : {"ENG", "ESP"}) {
            const QString ok = QLatin1String(language) == QLatin1String("ENG") ? QStringLiteral("O") : QStringLiteral("A");
            QTest::addRow("sensor %s", language)
                << QStringLiteral("SENSOR") << QString::fromLatin1(language) << editors + QStringList{QStringLiteral("ID_Evaluate")} << ok;
            QTest::addRow("analysis %s", language)
                << QStringLiteral("ANALYZE") << QString::fromLatin1(language) << editors + QStringList{QStringLiteral("ID_Preview")} << ok;
            QTest::addRow("control panel %s", language)
                << QStringLiteral("VISTREL") << QString::fromLatin1(language) << editors << ok;
        }
    }

    void aJobWindowIsUsedFromTheKeyboard()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QStringList, commands);
        QFETCH(QString, ok);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        app()->ChangeLanguage();
        const auto doc = kind == QLatin1String("ANALYZE") ? openSalesJob() : newJob(kind);
        QVERIFY(doc && doc->Window());
        QWidget *window = doc->Window();
        QApplication::setActiveWindow(app()->ofrmMain());
        QTRY_VERIFY(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget()));

        QStringList letters;
        for (const QString &id : commands) {
            auto *tool = controlWidget<QAction>(doc, id.toLatin1().constData());
            QVERIFY2(tool, qPrintable(id));
            QToolButton *button = nullptr;
            for (QObject *shown : tool->associatedObjects())
                button = button ? button : qobject_cast<QToolButton *>(shown);
            QVERIFY2(button && button->isVisible(), qPrintable(id));
            const QString caption = button->text();
            const qsizetype mark = caption.indexOf(QLatin1Char('&'));
            QVERIFY2(mark >= 0 && mark + 1 < caption.size(), qPrintable(id + QStringLiteral(": ") + caption));
            QVERIFY2(button->focusPolicy() & Qt::TabFocus, qPrintable(id));
            letters.append(caption.mid(mark + 1, 1).toUpper());
        }
        const QStringList clashes = TestSupport::mnemonicClashes(window);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
        const QStringList unreached = TestSupport::unreachedByTab(window);
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(QLatin1Char('\n'))));
        shoot(QStringLiteral("frmMain-keyboard-") + kind.toLower() + QLatin1Char('-') + language);

        // General Properties from its letter; the description typed and confirmed from the keys.
        QTRY_VERIFY(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget()));
        QStringList unreachedInDialog;
        QString focusedInDialog;
        whenModal<QDialog>(this, QStringLiteral("frmProperties"), [&](QDialog *dialog) {
            const bool focused = QTest::qWaitFor([dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); });
            focusedInDialog = focused ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
            if (focusedInDialog != QLatin1String("rtfDescription")) {
                dialog->reject();
                return;
            }
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed from the keys"));
            QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("frmProperties-keyboard-") + language));
            unreachedInDialog = TestSupport::unreachedByTab(dialog);
            QTest::keyClick(QApplication::focusWidget(), ok.at(0).toLatin1(), Qt::AltModifier);
        });
        QTest::keyClick(QApplication::focusWidget(), letters.first().at(0).toLatin1(), Qt::AltModifier);
        // A mnemonic clicks its button once the event loop runs.
        QTRY_VERIFY(!focusedInDialog.isEmpty() && !QApplication::activeModalWidget());
        QCOMPARE(focusedInDialog, QStringLiteral("rtfDescription"));
        QCOMPARE(unreachedInDialog, QStringList());
        QVERIFY(doc->Modified());
        auto *description = controlWidget<QWidget>(doc, kind == QLatin1String("VISTREL") ? "txtDescription" : "rtfDescription");
        QVERIFY(description);
        if (auto *shown = qobject_cast<QTextEdit *>(description))
            QVERIFY2(shown->toPlainText().startsWith(QLatin1String("Typed from the keys")), qPrintable(shown->toPlainText()));
    }

    // One thing has one name in every window of a language: the schedule command of each job
    // window and the dialog it opens, and the default description of each job window.
    void aThingIsNamedAlikeInEveryWindow()
    {
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        app()->ChangeLanguage();
        QStringList schedule;
        QStringList description;
        for (const char *kind : {"SENSOR", "ANALYZE", "VISTREL"}) {
            const auto doc = newJob(QString::fromLatin1(kind));
            QVERIFY2(doc && doc->Window(), kind);
            auto *tool = controlWidget<QAction>(doc, "ID_ScheduleProperties");
            QVERIFY2(tool, kind);
            schedule.append(tool->iconText().remove(QLatin1Char('&')));
            whenModal<QDialog>(this, QStringLiteral("frmSchedule"), [&schedule](QDialog *dialog) {
                schedule.append(dialog->windowTitle().trimmed());
                dialog->reject();
            });
            tool->trigger();
            if (auto *frame = controlWidget<QGroupBox>(doc, "fraDescription"))
                description.append(frame->title());
        }
        QCOMPARE(schedule.size(), 6);
        schedule.removeDuplicates();
        QCOMPARE(schedule, QStringList{QStringLiteral("Propiedades de la planificación")});
        QCOMPARE(description.size(), 2);
        description.removeDuplicates();
        QCOMPARE(description, QStringList{QStringLiteral("Descripción predeterminada")});
    }

    void aSensorJobIsMadeEditedAndSaved()
    {
        const auto doc = newJob(QStringLiteral("SENSOR"));
        QVERIFY(doc && doc->Window());
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        auto *script = controlWidget<QPlainTextEdit>(doc, "rtfScript");
        QVERIFY(script);
        QVERIFY(!doc->Modified());

        // The new job's script is replaced by the user's.
        script->setFocus();
        QTest::keyClick(script, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(script, QStringLiteral("Function Main()"));
        QTest::keyClick(script, Qt::Key_Return);
        QTest::keyClicks(script, QStringLiteral("Main = 42"));
        QTest::keyClick(script, Qt::Key_Return);
        QTest::keyClicks(script, QStringLiteral("End Function"));
        QVERIFY(doc->Modified());
        shoot(QStringLiteral("frmMain-sensor"));

        const QString saved = file(QStringLiteral("sensor.mjf"));
        save(doc, saved);
        // The exchange text carries CR LF; reading it as XML turns line ends into LF.
        QVERIFY2(readAll(saved).replace('\r', "").contains("<EvalCode><![CDATA[Function Main()\nMain = 42\nEnd Function]]>"),
                 readAll(saved).constData());
        QVERIFY(readAll(saved).contains("SENSOR]]></Type>"));

        const auto opened = reopen(saved);
        QVERIFY(opened);
        auto *again = controlWidget<QPlainTextEdit>(opened, "rtfScript");
        QVERIFY(again);
        QCOMPARE(again->toPlainText(), QStringLiteral("Function Main()\nMain = 42\nEnd Function"));
    }

    void anAnalysisJobIsOpenedEditedAndSaved()
    {
        const auto doc = openSalesJob();
        QVERIFY(doc && doc->Window());
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        auto *query = controlWidget<QPlainTextEdit>(doc, "rtfQuery");
        QVERIFY(query);
        QCOMPARE(query->toPlainText(), QStringLiteral("SELECT * FROM sales"));

        query->setFocus();
        QTest::keyClick(query, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(query, QStringLiteral(" WHERE Amount > 0"));
        QVERIFY(doc->Modified());
        shoot(QStringLiteral("frmMain-analysis"));

        // Saved under a new name through Save As's dialog.
        m_prompts->clear();
        const QString saved = file(QStringLiteral("sales-positive.mjf"));
        m_prompts->answerSave(saved);
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QCOMPARE(doc->Caption(), saved);
        QVERIFY2(readAll(saved).contains("<Query><![CDATA[SELECT * FROM sales WHERE Amount > 0]]></Query>"),
                 readAll(saved).constData());
        QVERIFY(readAll(saved).contains("<Name><![CDATA[Amount]]></Name>"));
        QVERIFY(readAll(saved).contains("<Status>1</Status>"));
        // The box shows the connection enciphered; the job keeps it plain for the peers that run it.
        QVERIFY(readAll(saved).contains("<CnnString><![CDATA[Provider=SQLite;Data Source="));

        // A second edit saves in place: no dialog is asked.
        auto *active = controlWidget<QCheckBox>(doc, "chkActive");
        QVERIFY(active && active->isChecked());
        active->setFocus();
        QTest::keyClick(active, Qt::Key_Space);
        QVERIFY(!active->isChecked());
        QVERIFY(doc->Modified());
        save(doc, saved);
        QCOMPARE(m_prompts->pending(), 1);
        QVERIFY2(readAll(saved).contains("<Status>0</Status>"), readAll(saved).constData());

        const auto opened = reopen(saved);
        QVERIFY(opened);
        auto *again = controlWidget<QPlainTextEdit>(opened, "rtfQuery");
        QVERIFY(again);
        QCOMPARE(again->toPlainText(), QStringLiteral("SELECT * FROM sales WHERE Amount > 0"));
        QVERIFY(!controlWidget<QCheckBox>(opened, "chkActive")->isChecked());
    }

    // Opening a job of each kind, or a catalog, and closing it at once asks nothing: filling the
    // window from the file is no change, whatever handlers its boxes run (the files set every box
    // that the window fills: active, on line, all activities traced, a query). A real edit then
    // makes the close ask whether to save.
    void openingMarksNothingModified_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("edited");
        QTest::newRow("sensor") << QStringLiteral("sensor.mjf") << QStringLiteral("chkActive");
        QTest::newRow("analysis") << QStringLiteral("sales.mjf") << QStringLiteral("chkActive");
        QTest::newRow("control panel") << QStringLiteral("panel.mjf") << QStringLiteral("chkActive");
        QTest::newRow("catalog") << QStringLiteral("names.mcf") << QStringLiteral("ID_RefreshJobs");
    }

    void openingMarksNothingModified()
    {
        QFETCH(QString, name);
        QFETCH(QString, edited);
        const QString templates = file(QStringLiteral("Jobs"));
        const QByteArray sensor = readAll(templates + QStringLiteral("/Sensor/Tressik.xml"))
                                      .replace("<Evaluation>0</Evaluation>", "<Evaluation>1</Evaluation>")
                                      .replace("<ViewInMarquee>0</ViewInMarquee>", "<ViewInMarquee>1</ViewInMarquee>")
                                      .replace("<EvalCode></EvalCode>", "<EvalCode><![CDATA[Main = 1]]></EvalCode>");
        writeFile(file(QStringLiteral("sensor.mjf")), jobOfType("SENSOR", "SCRIPT", sensor));
        writeFile(file(QStringLiteral("sales.mjf")), analysisJob(templates + QStringLiteral("/Analysis/Demo.db")));
        QByteArray panel = readAll(templates + QStringLiteral("/Vistrel/Wrenfal.xml"));
        // Active, on line and every activity traced, timed and counted.
        panel.replace(">0</", ">1</")
            .replace("<Definition/>", "<Definition>" + readAll(templates + QStringLiteral("/Vistrel/Demo.mbp")) + "</Definition>");
        writeFile(file(QStringLiteral("panel.mjf")), jobOfType("VISTREL", "CONTROLPANEL", panel));
        writeFile(file(QStringLiteral("names.mcf")),
                  catalogNaming(file(QStringLiteral("sensor.mjf")))
                      .replace("<Profiles/>", "<Profiles><Profile><PrfId><![CDATA[Sales]]></PrfId><Documentation>"
                                              "<Languages/></Documentation><MenuItems/></Profile></Profiles>"));
        const QString path = file(name);
        const QString question = QStringLiteral("Do you want to save the changes to '%1' ?").arg(path);

        // Opened whole, its window filled, then closed.
        const auto open = [&] {
            m_prompts->clear();
            app()->AppDocOpenByParameter(path);
            const auto doc = std::dynamic_pointer_cast<DocumentBase>(app()->ActiveDocument());
            if (!doc || doc->Caption() != path)
                return std::shared_ptr<DocumentBase>();
            if (doc->GetDocumentType() == QLatin1String("Catalog")) {
                QTableWidget *jobs = nullptr;
                if (!QTest::qWaitFor([&] {
                        jobs = app()->ofrmMain()->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
                        return jobs && jobs->rowCount() == 1;
                    }))
                    return std::shared_ptr<DocumentBase>();
            }
            return doc;
        };
        const auto close = [&] {
            m_prompts->answerMsgBox(Outside::vbNo);
            app()->oToolMain_ToolClick(QStringLiteral("ID_Close"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return app()->Documents().Count() == 0;
        };

        std::shared_ptr<DocumentBase> doc = open();
        QVERIFY(doc);
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QVERIFY(!doc->Modified());
        QVERIFY(close());
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));

        doc = open();
        QVERIFY(doc);
        if (auto *frame = app()->ofrmMain()->mdiArea()->activeSubWindow()->findChild<frmCatalog *>()) {
            frame->findChild<QTableWidget *>(QStringLiteral("dtJobs"))->selectRow(0);
            frame->ssToolCatalog()->action(edited)->trigger();
        } else {
            auto *box = controlWidget<QCheckBox>(std::dynamic_pointer_cast<cDocJob>(doc), qPrintable(edited));
            QVERIFY(box);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        }
        QVERIFY(doc->Modified());
        QVERIFY(close());
        QCOMPARE(boxes(), QStringList{question});
    }

    // A file nested far deeper than any job (100,000 levels, within the control's own data) is
    // refused on opening, with the designer's open-failure box naming the file; the designer
    // stays up and opens the next file.
    void aDeeplyNestedFileIsRefusedAndTheDesignerStaysUp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("failure");
        const QString job = QStringLiteral("The job file %1 cannot be read: ");
        QTest::newRow("sensor") << QStringLiteral("deep-sensor.mjf")
                                << jobOfType("SENSOR", "SCRIPT", "<Sensor>" + nested(100000) + "</Sensor>") << job;
        QTest::newRow("analysis cube") << QStringLiteral("deep-cube.mjf")
                                       << jobOfType("ANALYZE", "BASIC", "<Analyze>" + nested(100000) + "</Analyze>") << job;
        QTest::newRow("control panel")
            << QStringLiteral("deep-panel.mjf")
            << jobOfType("VISTREL", "CONTROLPANEL", "<VistrelControlPanel>" + nested(100000) + "</VistrelControlPanel>")
            << job;
        QTest::newRow("catalog") << QStringLiteral("deep.mcf") << nested(100000)
                                 << QStringLiteral("The catalog file %1 cannot be read: ");
    }

    void aDeeplyNestedFileIsRefusedAndTheDesignerStaysUp()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, failure);
        const QString path = file(name);
        writeFile(path, content);
        m_prompts->clear();
        m_prompts->answerOpen({path});
        app()->oToolMain_ToolClick(QStringLiteral("ID_Open"));
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().contains(failure.arg(path)), qPrintable(boxes().first()));
        QVERIFY2(boxes().first().contains(QLatin1String("nests elements more than 256 deep")), qPrintable(boxes().first()));
        QCOMPARE(app()->Documents().Count(), 0);

        const QString fine = file(QStringLiteral("fine.mjf"));
        writeFile(fine, jobOfType("SENSOR", "SCRIPT", readAll(file(QStringLiteral("Jobs/Sensor/Tressik.xml")))));
        m_prompts->clear();
        QVERIFY(openJob(fine));
        QCOMPARE(app()->Documents().Count(), 1);
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
    }

    // A pipe named like a document or a process file fails to open at once with the usual
    // message: opening it to read would wait for a writer that never comes.
    void aPipeNamedLikeAFileFailsToOpenAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::newRow("job") << QStringLiteral("x.mjf") << QStringLiteral("The job file %1 cannot be read: ");
        QTest::newRow("catalog") << QStringLiteral("x.mcf") << QStringLiteral("The catalog file %1 cannot be read: ");
    }

    void aPipeNamedLikeAFileFailsToOpenAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        const TestSupport::UnwrittenFifo fifo(file(name));
        QVERIFY(fifo.made());
        m_prompts->clear();
        m_prompts->answerOpen({fifo.path()});
        app()->oToolMain_ToolClick(QStringLiteral("ID_Open"));
        QVERIFY(!fifo.wasOpened());
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().contains(failure.arg(fifo.path()) + QStringLiteral("\"%1\" is not a regular file.").arg(fifo.path())),
                 qPrintable(boxes().first()));
        QCOMPARE(app()->Documents().Count(), 0);
    }

    void aPipeAsTheBusinessProcessFailsToLoadAtOnce()
    {
        const auto doc = newJob(QStringLiteral("VISTREL"));
        QVERIFY(doc && doc->Window());
        const TestSupport::UnwrittenFifo fifo(file(QStringLiteral("process.mbp")));
        QVERIFY(fifo.made());
        m_prompts->clear();
        m_prompts->answerOpen({fifo.path()});
        QTest::mouseClick(controlWidget<QToolButton>(doc, "cmdLoadProcess"), Qt::LeftButton);
        QVERIFY(!fifo.wasOpened());
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().contains(QLatin1String("process")), qPrintable(boxes().first()));
        QCOMPARE(controlWidget<QTableWidget>(doc, "dtActivities")->rowCount(), 0);
        QVERIFY(!doc->Modified());
    }

    // A catalog reads of each job it names only the head that it copies: a job file of 1 GiB
    // (sparse, so that it takes no disk) is not read whole, whether its head is a job's or not.
    void aCatalogReadsOnlyTheHeadOfTheJobsItNames_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a job's head") << jobOfType("SENSOR", "SCRIPT", "").replace("</JobDefinition>", "") << true;
        QTest::newRow("no job at all") << QByteArray() << false;
    }

    void aCatalogReadsOnlyTheHeadOfTheJobsItNames()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, opens);
        const QString job = file(QStringLiteral("big.mjf"));
        writeFile(job, head);
        QVERIFY(QFile::resize(job, qint64(1) << 30));
        const QString catalog = file(QStringLiteral("names-big.mcf"));
        writeFile(catalog, catalogNaming(job));

        const qint64 before = TestSupport::bytesRead();
        QVERIFY(before >= 0);
        m_prompts->clear();
        m_prompts->answerOpen({catalog});
        app()->oToolMain_ToolClick(QStringLiteral("ID_Open"));
        // The catalog window reads its jobs once it is first activated.
        QTableWidget *jobs = nullptr;
        QTRY_VERIFY((jobs = app()->ofrmMain()->findChild<QTableWidget *>(QStringLiteral("dtJobs"))));
        if (opens) {
            QTRY_COMPARE(jobs->rowCount(), 1);
            QCOMPARE(jobs->item(0, 1)->text(), QStringLiteral("Head"));
            QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        } else {
            QTRY_COMPARE(boxes().size(), 1);
            QVERIFY2(boxes().first().contains(QStringLiteral("The job file \"%1\" could not be read").arg(job)),
                     qPrintable(boxes().first()));
        }
        QVERIFY2(TestSupport::bytesRead() - before < (qint64(64) << 20),
                 qPrintable(QString::number(TestSupport::bytesRead() - before)));
    }

    void aVistrelJobIsMadeEditedAndSaved()
    {
        const auto doc = newJob(QStringLiteral("VISTREL"));
        QVERIFY(doc && doc->Window());
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        auto *update = controlWidget<QCheckBox>(doc, "chkUpdate");
        auto *grid = controlWidget<QTableWidget>(doc, "dtActivities");
        QVERIFY(update && grid);
        QVERIFY(!update->isChecked());

        // The installed demo process, then "Trace Time" of its activity 10 from the keyboard.
        m_prompts->answerOpen({file(QStringLiteral("Jobs/Vistrel/Demo.mbp"))});
        QTest::mouseClick(controlWidget<QToolButton>(doc, "cmdLoadProcess"), Qt::LeftButton);
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        const int rows = grid->rowCount();
        QVERIFY(rows > 0);
        const int row = rowOf(grid, QStringLiteral("10"));
        QVERIFY(row >= 0);
        grid->setFocus();
        grid->setCurrentCell(row, TraceTimeColumn);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->item(row, TraceTimeColumn)->checkState(), Qt::Checked);
        QTest::mouseClick(update, Qt::LeftButton);
        QVERIFY(update->isChecked());
        QVERIFY(doc->Modified());
        shoot(QStringLiteral("frmMain-vistrel"));

        const QString saved = file(QStringLiteral("panel.mjf"));
        save(doc, saved);
        const QString written = QString::fromUtf8(readAll(saved));
        QVERIFY2(written.contains(QLatin1String("<UpdateOnLine>1</UpdateOnLine>")), qPrintable(written));
        const QRegularExpression activity(QStringLiteral("<Activity><ActId>10</ActId>.*?<TraceTime>(\\d)</TraceTime>"));
        const QRegularExpressionMatch stored = activity.match(written);
        QVERIFY2(stored.hasMatch(), qPrintable(written));
        QCOMPARE(stored.captured(1), QStringLiteral("1"));

        const auto opened = reopen(saved);
        QVERIFY(opened);
        auto *again = controlWidget<QTableWidget>(opened, "dtActivities");
        QVERIFY(again && controlWidget<QCheckBox>(opened, "chkUpdate"));
        QVERIFY(controlWidget<QCheckBox>(opened, "chkUpdate")->isChecked());
        QCOMPARE(again->rowCount(), rows);
        const int reopenedRow = rowOf(again, QStringLiteral("10"));
        QVERIFY(reopenedRow >= 0);
        QCOMPARE(again->item(reopenedRow, TraceTimeColumn)->checkState(), Qt::Checked);

        // Another process over the stored one, and "Trace Time" of its new activity 11: the save
        // writes that process, not the stored one with the flag changes applied.
        const QString other = file(QStringLiteral("Other.mbp"));
        {
            QFile process(other);
            QVERIFY(process.open(QIODevice::WriteOnly));
            process.write(readAll(file(QStringLiteral("Jobs/Vistrel/Demo.mbp")))
                              .replace("Order to delivery", "Returns handling")
                              .replace("<ActId>10</ActId>", "<ActId>11</ActId>"));
        }
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        m_prompts->answerOpen({other});
        QTest::mouseClick(controlWidget<QToolButton>(opened, "cmdLoadProcess"), Qt::LeftButton);
        QCOMPARE(m_prompts->pending(), 0);
        QCOMPARE(boxes().size(), 1); // the question whether to replace the process
        const int added = rowOf(again, QStringLiteral("11"));
        QVERIFY(added >= 0);
        again->setFocus();
        again->setCurrentCell(added, TraceTimeColumn);
        QTest::keyClick(again, Qt::Key_Space);
        QVERIFY(opened->Modified());
        save(opened, saved);

        const auto replaced = reopen(saved);
        QVERIFY(replaced);
        auto *replacedGrid = controlWidget<QTableWidget>(replaced, "dtActivities");
        QVERIFY(replacedGrid);
        QCOMPARE(controlWidget<QLineEdit>(replaced, "txtDescription")->text(), QStringLiteral("Returns handling"));
        QCOMPARE(replacedGrid->rowCount(), rows);
        QCOMPARE(rowOf(replacedGrid, QStringLiteral("10")), -1);
        QVERIFY(rowOf(replacedGrid, QStringLiteral("11")) >= 0);
        QCOMPARE(replacedGrid->item(rowOf(replacedGrid, QStringLiteral("11")), TraceTimeColumn)->checkState(), Qt::Checked);

        // The process deleted: the save writes a job without one.
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        QTest::mouseClick(controlWidget<QToolButton>(replaced, "cmdDeleteDefinition"), Qt::LeftButton);
        QCOMPARE(replacedGrid->rowCount(), 0);
        save(replaced, saved);
        const auto emptied = reopen(saved);
        QVERIFY(emptied);
        QCOMPARE(controlWidget<QTableWidget>(emptied, "dtActivities")->rowCount(), 0);
        QCOMPARE(controlWidget<QLineEdit>(emptied, "txtDescription")->text(), QString());
    }

    // A job the user may write, in a folder they may not, is saved where it stands; a save that
    // the system cuts short (the process's file-size limit, as a full disk does) names the
    // system's error and leaves the file as it was and the job modified. The folder's permission
    // bits forbid the new file; root passes every check, so root's save runs as "nobody".
    void aJobInAFolderThatTakesNoNewFileIsSavedInPlace_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::newRow("saved") << false;
        QTest::newRow("past the file-size limit") << true;
    }

    void aJobInAFolderThatTakesNoNewFileIsSavedInPlace()
    {
        QFETCH(bool, limited);
        if (!TestSupport::unprivilegedUser())
            QSKIP("no user \"nobody\" for root to drop to, and root may write every folder");
        const QString folder = file(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/sales.mjf");
        const auto doc = openSalesJob(path);
        QVERIFY(doc && doc->Window());
        // The system folder is the user's own, and so is the job; its folder takes no new file.
        QVERIFY(TestSupport::handOver(m_home->path()));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const QByteArray old = readAll(path);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        if (limited) {
            // About 2,700 characters typed into the description: the job grows past the limit.
            whenModal<QDialog>(this, QStringLiteral("frmProperties"), [](QDialog *dialog) {
                QTest::keyClicks(dialog->findChild<QWidget *>(QStringLiteral("rtfDescription")),
                                 QStringLiteral("A long description. ").repeated(135));
                dialog->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
            });
            controlWidget<QAction>(doc, "ID_GeneralProperties")->trigger();
        } else {
            windowEdit(QStringLiteral("ANALYZE")).edit(doc);
        }
        QVERIFY(doc->Modified());

        // 0: saved without a box or, past the limit, refused in one box that names the system's
        // error, the job still modified; 1: anything else.
        const int code = TestSupport::runUnprivileged([&] {
            m_prompts->clear();
            if (limited) {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{rlim_t(old.size()), rlim_t(old.size())};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return 1;
            }
            app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
            const QStringList shown = boxes();
            if (!limited)
                return shown.isEmpty() && !doc->Modified() ? 0 : 1;
            const bool named = shown.size() == 1 && shown.first().contains(QString::fromLocal8Bit(std::strerror(EFBIG)));
            if (!named)
                std::fprintf(stderr, "boxes: %s\n", qPrintable(shown.join(QLatin1Char('\n'))));
            return named && doc->Modified() ? 0 : 1;
        });
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(code, 0);
        if (limited)
            QCOMPARE(readAll(path), old);
        else
            QVERIFY2(readAll(path).contains("<Grid>2</Grid>"), readAll(path).constData());
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sales.mjf")});
    }

    // Every job window the program places, made new, opened, cascaded or tiled, lies inside the
    // main window's area and is no larger than it, for every kind of job, language and screen;
    // tiled windows do not overlap, however many there are.
    void windowsArePlacedInsideTheArea_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("windows");
        const auto addRow = [](const char *kind, const char *language, QSize screen, int windows) {
            QTest::addRow("%s %s %dx%d %d windows", kind, language, screen.width(), screen.height(), windows)
                << QString::fromLatin1(kind) << QString::fromLatin1(language) << screen << windows;
        };
        for (const QSize screen : {QSize(1280, 800), QSize(1024, 768), QSize(800, 600)}) {
            for (const char *language : {"ENG", "ESP"}) {
                for (const char *kind : {"SENSOR", "ANALYZE", "VISTREL"})
                    addRow(kind, language, screen, 3);
            }
        }
        for (const int windows : {6, 7, 8}) {
            for (const char *kind : {"SENSOR", "ANALYZE", "VISTREL"})
                addRow(kind, "ENG", QSize(1024, 768), windows);
        }
    }

    void windowsArePlacedInsideTheArea()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QSize, screen);
        QFETCH(int, windows);
        // The main window opens inside its own screen's free area (800×600 when run by CTest).
        frmMain *main = app()->ofrmMain();
        const QRect opened = main->frameGeometry();
        QVERIFY2(main->screen()->availableGeometry().contains(opened),
                 qPrintable(QStringLiteral("the main window at %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(opened.x())
                                .arg(opened.y())
                                .arg(opened.width())
                                .arg(opened.height())
                                .arg(main->screen()->size().width())
                                .arg(main->screen()->size().height())));
        // Then as it opens maximised on the row's screen.
        main->resize(screen);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        app()->ChangeLanguage();
        QMdiArea *area = main->mdiArea();
        const auto misplaced = [area](bool tiled) {
            const QRect room = area->viewport()->rect();
            const QList<QMdiSubWindow *> placed = area->subWindowList();
            const auto where = [](const QMdiSubWindow *window) {
                const QRect at = window->geometry();
                return QStringLiteral("%1 at %2,%3 %4x%5")
                    .arg(window->windowTitle())
                    .arg(at.x())
                    .arg(at.y())
                    .arg(at.width())
                    .arg(at.height());
            };
            QStringList out;
            for (qsizetype i = 0; i < placed.size(); ++i) {
                if (!room.contains(placed[i]->geometry()))
                    out.append(
                        QStringLiteral("%1 past %2x%3").arg(where(placed[i])).arg(room.width()).arg(room.height()));
                for (qsizetype j = i + 1; tiled && j < placed.size(); ++j) {
                    if (placed[i]->geometry().intersects(placed[j]->geometry()))
                        out.append(where(placed[i]) + QStringLiteral(" over ") + where(placed[j]));
                }
            }
            return out.join(QLatin1Char('\n'));
        };

        // One opened from a file (a new analysis job cannot be saved before it has a connection),
        // and the others made new over it.
        if (kind == QLatin1String("ANALYZE")) {
            QVERIFY(openSalesJob());
        } else {
            const QString saved = file(QStringLiteral("placed.mjf"));
            save(newJob(kind), saved);
            app()->oToolMain_ToolClick(QStringLiteral("ID_Close"));
            QVERIFY(openJob(saved));
        }
        for (int made = 1; made < windows; ++made)
            QVERIFY(newJob(kind));
        QCOMPARE(area->subWindowList().size(), windows);
        const QString name = QStringLiteral("frmMain-placed-%1-%2-%3x%4-%5")
                                 .arg(kind, language)
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(windows);
        QVERIFY(TestSupport::saveScreenshot(main, name));
        QVERIFY2(misplaced(false).isEmpty(), qPrintable(misplaced(false)));
        for (const char *tiling : {"ID_TileHorizontally", "ID_TileVertically"}) {
            app()->oToolMain_ToolClick(QLatin1String(tiling));
            QVERIFY2(misplaced(true).isEmpty(),
                     qPrintable(QLatin1String(tiling) + QLatin1Char('\n') + misplaced(true)));
            QVERIFY(TestSupport::saveScreenshot(main, name + QLatin1Char('-') + QLatin1String(tiling)));
        }
        app()->oToolMain_ToolClick(QStringLiteral("ID_Cascade"));
        QVERIFY2(misplaced(false).isEmpty(), qPrintable(QStringLiteral("ID_Cascade\n") + misplaced(false)));
        QVERIFY(TestSupport::saveScreenshot(main, name + QStringLiteral("-cascaded")));
    }

    // On a small screen the main window opens maximised, and a window manager then takes its
    // frame's room from it, after a job opened on the command line fitted its window to the
    // area: the job window keeps inside the area, its frame whole, in either language. A window
    // the user sized stays as the user left it.
    void aJobWindowKeepsInsideTheAreaAsTheMainWindowTakesItsSize_data() { TestSupport::addInterfaceLanguages(); }

    void aJobWindowKeepsInsideTheAreaAsTheMainWindowTakesItsSize()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        app()->ChangeLanguage();
        frmMain *main = app()->ofrmMain();
        QMdiArea *area = main->mdiArea();
        const auto doc = newJob(QStringLiteral("SENSOR"));
        QVERIFY(doc && doc->Window());
        QMdiSubWindow *window = doc->Window();
        QVERIFY(area->viewport()->rect().contains(window->geometry()));
        // As a window manager leaves a maximised window on an 800x600 screen: its title bar's
        // height less.
        main->resize(main->width(), main->height() - 20);
        QTRY_VERIFY2(area->viewport()->rect().contains(window->geometry()),
                     qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                                    .arg(window->width())
                                    .arg(window->height())
                                    .arg(window->x())
                                    .arg(window->y())
                                    .arg(area->viewport()->width())
                                    .arg(area->viewport()->height())));
        QVERIFY(TestSupport::saveScreenshot(main, QStringLiteral("frmMain-job-fits-800x600-") + language));

        const QSize sized = window->size() - QSize(40, 40);
        window->resize(sized);
        main->resize(main->width(), main->height() - 20);
        QCoreApplication::processEvents();
        QCOMPARE(window->size(), sized);
    }

    // A new catalog made over an open job is the active document: its window in front and
    // ticked in the Window menu, and Save saves it, not the job.
    void aNewCatalogComesToTheFrontOverAJob()
    {
        const auto job = newJob(QStringLiteral("SENSOR"));
        QVERIFY(job && job->Window());
        pickInSelector(1, QStringLiteral("GENERAL"));
        app()->oToolMain_ToolClick(QStringLiteral("ID_New"));
        const std::shared_ptr<cDocument> catalog = app()->ActiveDocument();
        QVERIFY(catalog && catalog->GetDocumentType() == QLatin1String("Catalog"));
        QMdiArea *area = app()->ofrmMain()->mdiArea();
        // The window system gives the main window back its activation once the selector is gone.
        app()->ofrmMain()->activateWindow();
        QTRY_VERIFY(app()->ofrmMain()->isActiveWindow());
        QVERIFY(area->activeSubWindow());
        QCOMPARE(area->activeSubWindow()->windowTitle(), catalog->Caption());
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last()->windowTitle(), catalog->Caption());
        QCOMPARE(app()->ActiveDocument(), catalog);
        QVERIFY(app()->ofrmMain()->oToolBarMain()->Tools().Item(catalog->Caption())->checked());
        QVERIFY(!app()->ofrmMain()->oToolBarMain()->Tools().Item(job->Caption())->checked());
        shoot(QStringLiteral("frmMain-new-catalog-over-job"));
        QMenu *windows = app()->ofrmMain()->toolBarView()->menu(QStringLiteral("ID_Window"));
        windows->adjustSize();
        QVERIFY(TestSupport::saveScreenshot(windows, QStringLiteral("frmMain-new-catalog-over-job-ID_Window")));

        const QString saved = file(QStringLiteral("front.mcf"));
        m_prompts->clear();
        m_prompts->answerSave(saved);
        QTest::keyClick(app()->ofrmMain(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(catalog->Caption(), saved);
        QVERIFY(QFile::exists(saved));
        QVERIFY(!job->Caption().endsWith(QLatin1String(".mcf")));
    }

    // Save As hands over and writes what the control's window shows, as Save does.
    void aLongDescriptionIsShownCutAndSavedWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sensor") << QStringLiteral("SENSOR");
        QTest::newRow("analysis") << QStringLiteral("ANALYZE");
    }

    // A job's description too long to lay out is shown cut after a note in its window, which
    // saves it whole.
    void aLongDescriptionIsShownCutAndSavedWhole()
    {
        QFETCH(QString, kind);
        const QByteArray whole(1 << 20, 'w');
        QByteArray job = kind == QLatin1String("SENSOR")
            ? jobOfType("SENSOR", "SCRIPT", readAll(file(QStringLiteral("Jobs/Sensor/Tressik.xml"))))
            : analysisJob(file(QStringLiteral("Jobs/Analysis/Demo.db")));
        job.replace("<Description>Head</Description>", "<Description>" + whole + "</Description>")
            .replace("<Description>Sales cube</Description>", "<Description>" + whole + "</Description>");
        const QString path = file(QStringLiteral("long.mjf"));
        writeFile(path, job);
        const auto doc = openJob(path);
        QVERIFY(doc && doc->Window());
        const auto *box = controlWidget<QPlainTextEdit>(doc, "rtfDescription");
        QVERIFY(box);
        QVERIFY(box->toPlainText().size() < 20000);
        QVERIFY(box->toPlainText().contains(QLocale().toString(whole.size())));

        m_prompts->clear();
        const QString saved = file(QStringLiteral("copy.mjf"));
        m_prompts->answerSave(saved);
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        QVERIFY(readAll(saved).contains(">" + whole + "<"));
    }

    void saveAsWritesWhatTheWindowShows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sensor: the script") << QStringLiteral("SENSOR");
        QTest::newRow("analysis: the grid style") << QStringLiteral("ANALYZE");
        QTest::newRow("control panel: on-line update") << QStringLiteral("VISTREL");
    }

    void saveAsWritesWhatTheWindowShows()
    {
        QFETCH(QString, kind);
        const WindowEdit edit = windowEdit(kind);
        const auto doc = edit.open();
        QVERIFY(doc && doc->Window());
        edit.edit(doc);
        QVERIFY(doc->Modified());

        m_prompts->clear();
        const QString saved = file(QStringLiteral("copy.mjf"));
        m_prompts->answerSave(saved);
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QCOMPARE(doc->Caption(), saved);
        QVERIFY(!doc->Modified());
        QVERIFY2(readAll(saved).replace('\r', "").contains(edit.written), readAll(saved).constData());

        const auto opened = reopen(saved);
        QVERIFY(opened);
        QVERIFY(edit.shown(opened));
    }

    // A control that refuses to validate stops Save As before its dialog: nothing is written, the
    // document keeps its name and changes, and the refusal is shown under the normal pointer.
    void aRefusedValidationStopsSaveAs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("sensor: evaluation without its scripts")
            << QStringLiteral("SENSOR") << QStringLiteral("Danger Script Must Be Filled In.");
        QTest::newRow("analysis: no query") << QStringLiteral("ANALYZE") << QStringLiteral("Enter the query.");
    }

    void aRefusedValidationStopsSaveAs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        std::shared_ptr<cDocJob> doc;
        if (kind == QLatin1String("SENSOR")) {
            doc = newJob(kind);
            QVERIFY(doc && doc->Window());
            QTest::mouseClick(controlWidget<QCheckBox>(doc, "chkEvalData"), Qt::LeftButton);
        } else {
            doc = openSalesJob();
            QVERIFY(doc && doc->Window());
            auto *query = controlWidget<QPlainTextEdit>(doc, "rtfQuery");
            query->setFocus();
            QTest::keyClick(query, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(query, Qt::Key_Delete);
        }
        QVERIFY(doc->Modified());
        const QString caption = doc->Caption();

        const QString target = file(QStringLiteral("kept.mjf"));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("<old/>");
        }
        m_prompts->clear();
        m_prompts->answerSave(target);
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        QCOMPARE(boxes(), QStringList{refusal});
        QCOMPARE(m_prompts->boxesUnderWait(), QStringList());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(m_prompts->pending(), 1);
        QCOMPARE(readAll(target), QByteArray("<old/>"));
        QCOMPARE(doc->Caption(), caption);
        QVERIFY(doc->Modified());
    }
};

QTEST_MAIN(JobControlsTest)
#include "JobControlsTest.moc"
