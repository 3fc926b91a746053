/*
 * Drives the designer shell's start-up and shutdown inside one process and checks the main window,
 * its tools and menus, the prompts shown, the logs and the files left in the system folder. Before
 * each test, init() lays a fresh system folder and installs a prompt recorder; a test starts the
 * shell through General::Main(), and cleanup() ends any application still running. A message
 * handler, installed once, collects the "halvane.startup" messages into g_startupSteps so tests
 * can check the order of the steps. The process-end hook records exit codes in m_ends instead of
 * leaving the process. TestDocument stands in for an open document and records which calls reach
 * it.
 */
#include "designer/shell/AppTitle.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/frmAbout.h"
#include "designer/shell/frmMain.h"
#include "designer/shell/frmSplash.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ErrorLogEntry.h"
#include "platform/outside/LanguageManager.h"
#include "platform/outside/QtPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QToolBar>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <tuple>

using namespace Halvane;
using Outside::AnsweringPrompts;

namespace {

// Cleared in init() and filled by recordSteps, so it holds only the steps of the current test's
// starts, in the order they were logged.
QList<QString> g_startupSteps;

// Keeps the start-up steps that the application reports, lets every other message through.
void recordSteps(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category can be null, so it is checked first. Debug messages of other categories are
    // dropped, and so is any message containing "propagateSizeHints".
    if (context.category && QLatin1String(context.category) == QLatin1String("halvane.startup"))
        g_startupSteps.append(message);
    else if (type != QtDebugMsg && !message.contains(QLatin1String("propagateSizeHints")))
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Returns an empty array when the file cannot be opened, so a missing log reads as empty text and
// any count over it is 0.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate lets shorter content replace a longer file. A failed open or a short write aborts the
// whole run through qFatal rather than failing one check.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A document as the application drives it; it records its calls and leaves the application's
// documents when closed, as a closing document does.
class TestDocument : public cDocument {
public:
    // The caption is built from the key: "K|1" gives "/jobs/K|1.mjf".
    TestDocument(const QString &key, QStringList *calls) : m_calls(calls)
    {
        setDocKey(key);
        setCaption(QStringLiteral("/jobs/") + key + QStringLiteral(".mjf"));
    }
    void ChangeLanguage() override { m_calls->append(DocKey() + QStringLiteral(" language")); }
    void ChangeSettings() override { m_calls->append(DocKey() + QStringLiteral(" skin")); }
    // It notes whether JobDef.Atb already exists in the ILBRAND_HOME folder at the moment of
    // closing, so a test can tell whether the layout was stored before the documents were closed.
    // Removing itself by key keeps the application's document list in step with the close.
    void DocClose(bool pCloseApp) override
    {
        const bool layoutSaved = QFile::exists(QString::fromLocal8Bit(qgetenv("ILBRAND_HOME")) + QStringLiteral("/JobDef.Atb"));
        m_calls->append(DocKey() + QStringLiteral(" close ") + (pCloseApp ? QStringLiteral("app") : QStringLiteral("one")) +
                        (layoutSaved ? QStringLiteral(" after layout") : QString()));
        General::App()->Documents().Remove(DocKey());
    }
    bool DocAskSave(bool) override { return false; }
    bool DocLoad(qint32, const QString &) override { return true; }
    bool DocSave(bool) override { return true; }
    bool DocSaveAs() override { return true; }
    void DocShow() override {}
    QString GetDocumentAsXML() override { return {}; }
    QString GetDocumentType() override { return QStringLiteral("Job"); }
    DocumentObject GetObject() override { return {}; }
    void MarkModified() override {}
    void Refresh() override {}
    void UpdateLanguages() override {}

private:
    // Not owned. The list belongs to the calling test, so every TestDocument must be removed or
    // closed before that test returns.
    QStringList *m_calls;
};

} // namespace

// Qt Test runs each private slot as a test. initTestCase runs once before all of them, and init
// and cleanup run around each one.
class StartupTest : public QObject {
    Q_OBJECT

private:
    // Replaced in init() for each test and released in cleanup() only after the application has
    // ended, since the application reads and writes files in it.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // Installed as the prompt handler in init(). It answers the questions the shell asks and keeps
    // them, with kind, buttons, title and prompt, for the checks.
    std::shared_ptr<AnsweringPrompts> m_prompts;
    // Exit codes handed to the process-end hook. A clean exit shows here as a single 0.
    QList<int> m_ends;

    cApplication *app() { return General::App(); }
    frmMain *window() { return app()->ofrmMain(); }
    Toolbar::ToolPtr tool(const QString &id) { return window()->oToolBarMain()->Tools().Item(id); }
    QAction *action(const char *id) { return window()->toolBarView()->action(QLatin1String(id)); }
    QString homeFile(const char *name) { return m_home->filePath(QLatin1String(name)); }

    // Main() must succeed, leave an application behind, and get the main window mapped on screen
    // before the checks begin.
    void start()
    {
        QVERIFY(General::Main());
        QVERIFY(app());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // Every tool takes its caption from the language file, but the recent-files tools.
    void checkCaptions(const QString &language)
    {
        // Loads the language files straight from the system folder's Languages directory, so the
        // expected texts come from the same files the shell reads.
        Outside::LanguageManager texts;
        QVERIFY(texts.LoadLanguage(language, m_home->filePath(QStringLiteral("Languages"))));
        // The window title must equal the Caption entry of the frmMain section.
        QCOMPARE(window()->windowTitle(), *texts.FindText(u"frmMain", u"Caption"));
        for (const Toolbar::ToolPtr &tool : window()->oToolBarMain()->Tools()) {
            if (tool->kind() == Toolbar::ToolKind::Separator)
                continue;
            // Recent-file tools carry generated captions starting with "MRU" instead of language
            // texts.
            if (tool->id().startsWith(QLatin1String("ID_MRU"))) {
                QVERIFY2(tool->caption().startsWith(QLatin1String("MRU")), qPrintable(tool->id()));
                continue;
            }
            // A missing entry fails with the language and the tool id in the message.
            const auto text = texts.FindText(u"frmMain", tool->id());
            QVERIFY2(text, qPrintable(language + QLatin1Char(' ') + tool->id()));
            QCOMPARE(tool->caption(), *text);
            // The text must reach both the tool model and the Qt action built from it.
            QCOMPARE(window()->toolBarView()->action(tool->id())->text(), *text);
        }
    }

    // Saves the window, then each of the five top menus under names such as
    // "designer-frmMain-ID_File".
    void saveWindowAndMenus(const QString &name)
    {
        QVERIFY(TestSupport::saveScreenshot(window(), name));
        for (const char *menu : {"ID_File", "ID_Jobs", "ID_Tools", "ID_Window", "ID_Help"}) {
            QMenu *shown = window()->toolBarView()->menu(QLatin1String(menu));
            // A menu that was never shown has no laid-out size yet, so it is sized before it is
            // grabbed.
            shown->adjustSize();
            QVERIFY(TestSupport::saveScreenshot(shown, name + QLatin1Char('-') + QLatin1String(menu)));
        }
    }

    // The information boxes shown, by text.
    QStringList boxes() const
    {
        // Every recorded question is taken, whatever its kind.
        QStringList texts;
        for (const auto &question : m_prompts->questions())
            texts.append(question.prompt);
        return texts;
    }

private slots:
    // Runs once for the whole run.
    void initTestCase()
    {
        // Installed first, so the steps of every start in every test pass through it.
        qInstallMessageHandler(recordSteps);
        // Turns on the debug messages of the start-up category, which the handler collects as
        // steps.
        QLoggingCategory::setFilterRules(QStringLiteral("halvane.startup.debug=true"));
        Gorstel::registerAll();
        // Replaces ending the process with recording the code, so that Exit or closing the window
        // leaves the test running.
        General::setProcessEnd([this](int code) { m_ends.append(code); });
    }

    // Runs before each test.
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<AnsweringPrompts>();
        // A fresh recorder per test keeps questions from earlier tests out of the checks.
        // aBoxDuringStartUpIsNotHiddenUnderTheSplash replaces it with real Qt boxes.
        Outside::Prompts::install(m_prompts);
        // An empty command line means no file is opened at start unless a test sets one.
        General::SetCommand(QString());
        g_startupSteps.clear();
        m_ends.clear();
    }

    // Ends an application a test left running and lets its queued teardown run. The folder is
    // removed only after that, because the application still uses it until then.
    void cleanup()
    {
        if (app()) {
            General::EndApplication();
            QCoreApplication::processEvents();
        }
        QVERIFY(!app());
        m_home.reset();
    }

    void startsInTheOrderOfItsStepsWithEnglishTexts()
    {
        start();
        QStringList numbers;
        for (const QString &step : g_startupSteps)
            numbers.append(step.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(' '), 2));
        // The steps must be exactly 1 to 13, in order, so a missing, repeated or reordered step
        // fails.
        QCOMPARE(numbers.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13"));
        QVERIFY(!QApplication::topLevelWidgets().contains(nullptr));
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<frmSplash *>(widget), "the splash window is gone");

        checkCaptions(QStringLiteral("ENG"));
        QCOMPARE(General::AppTitle(), QStringLiteral("Halvane"));
        // With no document open and no connection, the document, window-arrangement and server
        // commands are disabled.
        for (const char *id : {"ID_Close", "ID_CloseAll", "ID_Save", "ID_SaveAll", "ID_SaveAs", "ID_Cascade",
                               "ID_ArrangeIcons", "ID_TileVertically", "ID_TileHorizontally", "ID_Manage", "ID_Synchronize"})
            QVERIFY2(!action(id)->isEnabled(), id);
        for (const char *id : {"ID_New", "ID_Open", "ID_Exit", "ID_Connect", "ID_Options", "ID_About"})
            QVERIFY2(action(id)->isEnabled(), id);
        // No connection is made in this test, so the status label reads "Offline".
        QCOMPARE(window()->findChild<QLabel *>(QStringLiteral("Connect"))->text(), QStringLiteral("Offline"));
        QCOMPARE(window()->menuBar()->actions().size(), 5);
        // The pictures are drawn (the SVG support is installed).
        const QImage picture = action("ID_New")->icon().pixmap(16, 16).toImage();
        // Counts the pixels with non-zero alpha in the 16×16 New icon. More than 40 of the 256
        // pixels must be drawn, and a failure reports the count.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        }
        QVERIFY2(drawn > 40, qPrintable(QString::number(drawn)));
        QVERIFY(m_prompts->questions().isEmpty());
        saveWindowAndMenus(QStringLiteral("designer-frmMain"));
    }

    void startsInSpanish()
    {
        // Stored in the test's settings before start, so start-up reads Spanish.
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        start();
        checkCaptions(QStringLiteral("ESP"));
        QCOMPARE(window()->menuBar()->actions().first()->text(), QStringLiteral("&Archivo"));
        saveWindowAndMenus(QStringLiteral("designer-frmMain-ESP"));
    }

    void aSettingsFileThatCannotBeReadEndsStartUp()
    {
        // Removed first, so the counts at the end cover only the two starts of this test.
        const QString programLog = Outside::programLogPath();
        QFile::remove(programLog);
        const QString settings = homeFile("Ilbrand.xml");
        // A missing file names the command that lays the system folder.
        const QString lay = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lay-system-folder"));
        // Each case gives a name, the settings file content and the text expected after the file
        // name in the box. A null content means the file is deleted.
        const QList<std::tuple<const char *, QByteArray, QString>> cases = {
            {"not XML", "<Settings><Paths>", QStringLiteral(" cannot be read: ")},
            {"missing", {}, QStringLiteral(" does not exist. Lay the system folder: \"./run\" in the sources does it, or \"") + lay
                        + QStringLiteral(" DATA\" with the sources' data folder as DATA.\r\n")},
        };
        for (const auto &[name, content, description] : cases) {
            // The "missing" case uses {}, which is a null array; an empty literal would not be
            // null and would be written as an empty file.
            if (content.isNull())
                QFile::remove(settings);
            else
                writeFile(settings, content);
            // Cleared per case, so exactly one box is expected from each failed start.
            m_prompts->clear();
            QVERIFY2(!General::Main(), name);
            QVERIFY(!app());
            // No window may be left visible after a failed start.
            for (QWidget *widget : QApplication::topLevelWidgets())
                QVERIFY2(!widget->isVisible(), name);
            QCOMPARE(m_prompts->questions().size(), 1);
            const auto &box = m_prompts->questions().first();
            QCOMPARE(box.buttons, Outside::vbCritical);
            QCOMPARE(box.title, QStringLiteral("Halvane"));
            // The prompt uses "\r\n" line ends: an "Error." line, a "Desc:" line with the settings
            // path, and a "Source:" line naming AppInit.
            QVERIFY2(box.prompt.startsWith(QStringLiteral("Error.\r\nDesc: The settings file ") + settings + description),
                     qPrintable(box.prompt));
            QVERIFY2(box.prompt.endsWith(QStringLiteral("\r\nSource: Halvane cApplication.AppInit() ")), qPrintable(box.prompt));
        }
        const QString log = QString::fromUtf8(readAll(programLog));
        // Two cases give two error entries and two source lines in the program log.
        QCOMPARE(log.count(QStringLiteral(" -- ERROR --\r\n")), 2);
        QCOMPARE(log.count(QStringLiteral("\tSOURCE : Halvane cApplication.AppInit()   General.Main() \r\n")), 2);
        QFile::remove(programLog);
    }

    void aLayoutThatCannotBeReadIsLoggedAndTheBuiltInOneUsed()
    {
        // Truncated XML, so the stored layout cannot be parsed.
        writeFile(homeFile("JobDef.Atb"), "<ToolBarLayout Version=\"1\"><Tools>");
        start();
        QToolBar *general = window()->toolBarView()->bar(QStringLiteral("General"));
        QCOMPARE(window()->toolBarArea(general), Qt::TopToolBarArea);
        // The built-in layout puts the General bar at the top with 11 actions.
        QCOMPARE(general->actions().size(), 11);
        QVERIFY(m_prompts->questions().isEmpty());
        // The error goes only to the log in the system folder; no box is shown.
        const QString log = QString::fromUtf8(readAll(homeFile("test_designer_shell_startup.Log")));
        QVERIFY2(log.contains(QStringLiteral("JobDef.Atb")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral(" cApplication.AppInit() \r\n")));
    }

    // A copy of a file's old content that a save in place which never ended left (a kill, a
    // crash) is named in the error log at the next start, with the file, and not named again; a
    // copy never completed, or whose file holds the same bytes again, goes without a word, and the
    // copy of a save that still runs (held by another program) is left to it.
    void aSaveInPlaceThatDidNotEndIsNamedAtTheNextStart()
    {
        // Copies left by saves are looked for in the Recovery folder of the system folder.
        const QString recovery = homeFile("Recovery");
        QVERIFY(QDir().mkpath(recovery));
        QTemporaryDir jobs;
        // The canonical path resolves links, so the expected log text uses the same resolved path
        // the shell reads from the link.
        const QDir folder(QFileInfo(jobs.path()).canonicalFilePath());
        const QString damaged = folder.filePath(QStringLiteral("damaged.mjf"));
        const QString whole = folder.filePath(QStringLiteral("whole.mjf"));
        const QString running = folder.filePath(QStringLiteral("running.mjf"));
        // Sixteen bytes: the new text plus two zero bytes, so the file differs from its kept copy.
        writeFile(damaged, QByteArray("<Job>new</Job>\0\0", 16));
        writeFile(whole, "<Job>old</Job>");
        writeFile(running, "<Job>new</Job>");
        // Leaves "<name>.<random>.recovery" holding the old content and, when linked, a link
        // "<name>.<random>.origin" pointing to the file. It returns the path of the copy.
        const auto leave = [&](const QString &file, const char *random, const QByteArray &old, bool linked) {
            const QString base =
                recovery + QLatin1Char('/') + QFileInfo(file).fileName() + QLatin1Char('.') + QLatin1String(random);
            writeFile(base + QStringLiteral(".recovery"), old);
            if (linked && !QFile::link(file, base + QStringLiteral(".origin")))
                qFatal("cannot link %s", qPrintable(base));
            return base + QStringLiteral(".recovery");
        };
        // Four copies: a linked one whose file differs (named in the log), one without a link
        // (removed silently), a linked one whose file equals it (removed silently), and a locked
        // one (kept).
        const QString damagedCopy = leave(damaged, "k3j9x2a7q0", "<Job>old</Job>", true);
        const QString incomplete = leave(damaged, "a0a0a0a0a0", "<Job>ol", false);
        const QString same = leave(whole, "b1b1b1b1b1", "<Job>old</Job>", true);
        const QString held = leave(running, "c2c2c2c2c2", "<Job>old</Job>", true);
        // An exclusive flock on the copy stands for a save still running in another program. The
        // descriptor stays open, so the lock holds through both starts.
        const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        const QString logPath = homeFile("test_designer_shell_startup.Log");
        QFile::remove(logPath);
        // The log is not removed between rounds, so a count of 1 after the second start shows the
        // copy was not named again.
        for (int round = 0; round < 2; ++round) {
            start();
            const QString log = QString::fromUtf8(readAll(logPath));
            QCOMPARE(log.count(QStringLiteral(" -- ERROR --")), 1);
            const QString named = QStringLiteral("A save of \"%1\" did not end, and the file may be damaged: its "
                                                 "content before that save is kept in \"%2\".")
                                      .arg(damaged, damagedCopy);
            QVERIFY2(log.contains(named), qPrintable(log));
            QVERIFY(m_prompts->questions().isEmpty());
            // The named copy itself is kept with the old content.
            QCOMPARE(readAll(damagedCopy), QByteArray("<Job>old</Job>"));
            QVERIFY(!QFile::exists(incomplete));
            QVERIFY(!QFile::exists(same));
            QVERIFY(QFile::exists(held));
            // The application is ended inside the loop so that the next round can start afresh.
            General::EndApplication();
            QCoreApplication::processEvents();
            QVERIFY(!app());
        }
        ::close(holder);
    }

    void aStoredLayoutArrangesTheProgramsOwnTools()
    {
        // Two recent files are stored before start, so the recent-file tools are filled.
        const Ilbrand::cSettings settings;
        settings.AddRecentUsedFile(QStringLiteral("/jobs/first.mjf"));
        settings.AddRecentUsedFile(QStringLiteral("/jobs/second.mjf"));
        start();
        QVERIFY(action("ID_MRU1")->isVisible());
        // Moving the General bar to the left is the change that Exit must store in JobDef.Atb.
        window()->addToolBar(Qt::LeftToolBarArea, window()->toolBarView()->bar(QStringLiteral("General")));
        action("ID_Exit")->trigger();
        QCoreApplication::processEvents();
        // Exit ends through the process-end hook with code 0 and leaves no application.
        QCOMPARE(m_ends, QList<int>{0});
        QVERIFY(!app());

        // A tool that is gone from the program, standing in the File menu of the stored layout.
        QByteArray layout = readAll(homeFile("JobDef.Atb"));
        QVERIFY(layout.contains("<Tool Id=\"ID_File\""));
        // Adds a definition for an unknown tool before ID_File and puts it first in the File menu,
        // before ID_New.
        layout.replace("<Tool Id=\"ID_File\"", "<Tool Id=\"ID_Gone\" Kind=\"Button\" Caption=\"Gone\"/><Tool Id=\"ID_File\"");
        layout.replace("<Item Id=\"ID_New\"/>", "<Item Id=\"ID_Gone\"/><Item Id=\"ID_New\"/>");
        writeFile(homeFile("JobDef.Atb"), layout);

        start();
        QCOMPARE(window()->toolBarArea(window()->toolBarView()->bar(QStringLiteral("General"))), Qt::LeftToolBarArea);
        // The unknown tool is dropped from the model and gets no action, so the File menu starts
        // with New again.
        QVERIFY(!window()->oToolBarMain()->Tools().Exists(QStringLiteral("ID_Gone")));
        QVERIFY(!window()->findChild<QAction *>(QStringLiteral("ID_Gone")));
        QCOMPARE(window()->toolBarView()->menu(QStringLiteral("ID_File"))->actions().first(), action("ID_New"));
        // The recent files built before the layout was applied stay shown.
        QVERIFY(action("ID_MRU1")->isVisible());
        // The caption is "&" plus the position, a space, then the path; the action's data holds
        // the path. Only two files were stored, so the third tool stays hidden.
        QCOMPARE(action("ID_MRU1")->text(), QStringLiteral("&1 /jobs/first.mjf"));
        QCOMPARE(action("ID_MRU2")->data().toString(), QStringLiteral("/jobs/second.mjf"));
        QVERIFY(!action("ID_MRU3")->isVisible());
        QVERIFY(TestSupport::saveScreenshot(window(), QStringLiteral("designer-frmMain-stored-layout")));
    }

    void everyToolIdDispatches()
    {
        start();
        QMdiArea *area = window()->mdiArea();
        // Two document windows give the arrangement commands something to lay out.
        for (int i = 0; i < 2; ++i) {
            QMdiSubWindow *sub = area->addSubWindow(new QLabel(QStringLiteral("document")));
            sub->setWindowTitle(QStringLiteral("/jobs/%1.mjf").arg(i));
            sub->show();
        }
        // Enables the document tools, so their commands run instead of being skipped as disabled.
        app()->ToolbarChangeStatus(true);

        QStringList aboutShown;
        // The About dialog blocks the click while it runs modally, so the closer must be armed
        // before the click.
        const auto closeAbout = [&] {
            whenModal<frmAbout>(this, [&](frmAbout *about) {
                aboutShown.append(about->windowTitle());
                about->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
            });
        };

        // These ids answer with an information box saying the command is not available yet.
        const QStringList notYet = {QStringLiteral("ID_Connect"), QStringLiteral("ID_Manage"), QStringLiteral("ID_Options"),
                                    QStringLiteral("ID_DocumentationLanguages")};
        for (const Toolbar::ToolPtr &tool : window()->oToolBarMain()->Tools()) {
            const QString id = tool->id();
            // The new-document selector has its own tests.
            if (id == QLatin1String("ID_Exit") || id == QLatin1String("ID_New")
                || tool->kind() == Toolbar::ToolKind::Separator)
                continue;
            m_prompts->clear();
            if (id == QLatin1String("ID_About"))
                closeAbout();
            app()->oToolMain_ToolClick(id);
            // The open dialog (of "ID_Open" and of the hidden, empty recent-files tools) is cancelled.
            QStringList shown;
            // Only message boxes count; the cancelled open dialogs are recorded as questions of
            // other kinds.
            for (const auto &question : m_prompts->questions()) {
                if (question.kind == AnsweringPrompts::Kind::MsgBox)
                    shown.append(question.prompt);
            }
            if (notYet.contains(id)) {
                QCOMPARE(shown.size(), 1);
                QVERIFY2(shown.first().endsWith(QLatin1String(": This command is not available yet.")), qPrintable(id));
                QCOMPARE(m_prompts->questions().first().buttons, Outside::vbInformation);
            } else {
                QVERIFY2(shown.isEmpty(), qPrintable(id + QStringLiteral(": ") + shown.join(QLatin1Char('|'))));
            }
        }
        // About is shown exactly once, titled " About..." with a leading space.
        QCOMPARE(aboutShown, QStringList{QStringLiteral(" About...")});

        // No command for IDs of other letter case or unknown ones.
        for (const char *id : {"id_new", "ID_NEW", "ID_Nothing"}) {
            m_prompts->clear();
            app()->oToolMain_ToolClick(QLatin1String(id));
            // Ids are matched with their exact letter case.
            QVERIFY2(boxes().isEmpty(), id);
        }

        // The arrangements of the document windows.
        app()->oToolMain_ToolClick(QStringLiteral("ID_TileHorizontally"));
        const QList<QMdiSubWindow *> subs = area->subWindowList();
        // Tiled horizontally, the first window spans the viewport's width and the second starts
        // right below it.
        QCOMPARE(subs[0]->width(), area->viewport()->width());
        QCOMPARE(subs[1]->y(), subs[0]->height());
        app()->oToolMain_ToolClick(QStringLiteral("ID_TileVertically"));
        QCOMPARE(subs[0]->height(), area->viewport()->height());
        QCOMPARE(subs[1]->x(), subs[0]->width());
        // The minimized window must go to the bottom-left corner of the viewport.
        subs[0]->showMinimized();
        app()->oToolMain_ToolClick(QStringLiteral("ID_ArrangeIcons"));
        QCOMPARE(subs[0]->geometry().bottom(), area->viewport()->rect().bottom());
        QCOMPARE(subs[0]->x(), 0);
    }

    void aWindowListToolBringsItsWindowForward()
    {
        start();
        QMdiArea *area = window()->mdiArea();
        for (const char *caption : {"/jobs/a.mjf", "/jobs/b.mjf"}) {
            QMdiSubWindow *sub = area->addSubWindow(new QLabel(QLatin1String(caption)));
            sub->setWindowTitle(QLatin1String(caption));
            sub->show();
        }
        // A state button whose id is a document's caption, in the WindowList group and in the
        // Window menu. rebuild() creates its action.
        auto entry = window()->oToolBarMain()->Tools().Add(QStringLiteral("/jobs/a.mjf"), Toolbar::ToolKind::StateButton);
        entry->setGroup(QStringLiteral("WindowList"));
        window()->oToolBarMain()->Tools().Item(QStringLiteral("ID_Window"))->Menu().Tools().Add(entry);
        window()->toolBarView()->rebuild();
        // Makes "/jobs/b.mjf" active, so the trigger has to switch windows.
        area->setActiveSubWindow(area->subWindowList().last());

        window()->toolBarView()->action(QStringLiteral("/jobs/a.mjf"))->trigger();
        QCOMPARE(area->activeSubWindow()->windowTitle(), QStringLiteral("/jobs/a.mjf"));
    }

    void serverToolsFollowTheConnectionAndTheOpenDocuments()
    {
        start();
        // A local sync service; logging in with the demo account must succeed, and a failure shows
        // the error text.
        TestSupport::SyncService service;
        const auto sync = app()->GetSynchronize();
        sync->setUrl(service.baseUrl());
        sync->setUsrId(QStringLiteral("demo"));
        sync->setPassword(QStringLiteral("demo"));
        QVERIFY2(sync->Connect(), qPrintable(sync->GetErrorDescription()));

        QStringList calls;
        // Each case gives the number of open documents, whether the connection is kept, and the
        // expected states of Manage and Synchronize. For example, 0 documents while connected
        // gives Manage on and Synchronize off.
        const struct {
            int documents;
            bool connected;
            bool manage;
            bool synchronize;
        } cases[] = {{0, true, true, false}, {1, true, true, true}, {2, true, true, true}, {2, false, false, false}};
        for (const auto &c : cases) {
            while (app()->Documents().Count() < c.documents) {
                // The key numbers run from 1: with no document open, the first key is "K|1".
                const QString key = QStringLiteral("K|%1").arg(app()->Documents().Count() + 1);
                app()->Documents().Add(std::make_shared<TestDocument>(key, &calls), key);
            }
            if (!c.connected)
                sync->Disconnect();
            // The tool states are recomputed only here, after the documents or the connection
            // change.
            app()->ChangeStatusConnectTool();
            QCOMPARE(action("ID_Manage")->isEnabled(), c.manage);
            QCOMPARE(action("ID_Synchronize")->isEnabled(), c.synchronize);
        }
        app()->ToolbarChangeStatus(true);
        QVERIFY(action("ID_SaveAll")->isEnabled());
        app()->ToolbarChangeStatus(false);
        QVERIFY(!action("ID_SaveAll")->isEnabled());

        // Skin and language reach every open document.
        app()->ChangeSettings();
        app()->ChangeLanguage();
        // Skin calls come before language calls, each to the documents in the order they were
        // added.
        QCOMPARE(calls, QStringList({QStringLiteral("K|1 skin"), QStringLiteral("K|2 skin"), QStringLiteral("K|1 language"),
                                     QStringLiteral("K|2 language")}));
        // Removes the documents so none outlives the calls list they write to.
        while (app()->Documents().Count() > 0)
            app()->Documents().Remove(app()->Documents().Item(1)->DocKey());
    }

    void theCommandLineOpensItsPathAfterTheWindowShows()
    {
        const QString missing = m_home->filePath(QStringLiteral("no such job.mjf"));
        General::SetCommand(missing);
        start();
        // The box text is exact: the path in single quotes followed by "' not exist in disk!".
        QCOMPARE(boxes(), QStringList{QLatin1Char('\'') + missing + QStringLiteral("' not exist in disk!")});
        // The command line is handled only after the main window has been shown.
        QVERIFY(g_startupSteps.indexOf(QStringLiteral("AppInit step 11: main window shown")) <
                g_startupSteps.indexOf(QStringLiteral("AppInit step 12: command line")));
        General::EndApplication();
        QCoreApplication::processEvents();

        m_prompts->clear();
        // A command of blanks is taken as no file.
        General::SetCommand(QStringLiteral("   "));
        start();
        QVERIFY(boxes().isEmpty());
        General::EndApplication();
        QCoreApplication::processEvents();

        // A file that is no document cannot be opened: start-up ends with the error.
        m_prompts->clear();
        // The settings file exists but is neither a job nor another document, so Main() fails with
        // one box.
        General::SetCommand(homeFile("Ilbrand.xml"));
        QVERIFY(!General::Main());
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().contains(QLatin1String("neither a job")), qPrintable(boxes().first()));
    }

    // `halvane missing.mjf`: the box that says so comes up in sight, over the main window, while
    // the splash is still held; start-up ends once it is answered.
    void aBoxDuringStartUpIsNotHiddenUnderTheSplash()
    {
        // Real Qt boxes, so an actual QMessageBox comes up during start-up.
        Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
        const QString missing = homeFile("missing.mjf");
        General::SetCommand(missing);
        QString text;
        QStringList above;
        // Armed before start(), because the box comes up inside Main().
        whenModal<QMessageBox>(this, [&](QMessageBox *box) {
            text = box->text();
            // What the screen shows, the splash kept above all other windows.
            QList<QWidget *> stacked{window(), box};
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<frmSplash *>(widget) && widget->isVisible()) {
                    stacked.append(widget);
                    // Any visible splash overlapping the box is recorded by its object name.
                    if (widget->frameGeometry().intersects(box->frameGeometry()))
                        above.append(widget->objectName());
                }
            }
            // The picture covers the union of all frames, and each grab is drawn at its offset
            // from that union's top-left corner.
            QRect screen;
            for (const QWidget *widget : std::as_const(stacked))
                screen |= widget->frameGeometry();
            QPixmap shown(screen.size());
            QPainter painter(&shown);
            for (QWidget *widget : std::as_const(stacked))
                painter.drawPixmap(widget->frameGeometry().topLeft() - screen.topLeft(), widget->grab());
            painter.end();
            QVERIFY(TestSupport::saveScreenshot(shown, QStringLiteral("designer-startup-missing-file")));
            // Answering the box lets start-up end.
            box->button(QMessageBox::Ok)->click();
        });
        start();
        QCOMPARE(text, QLatin1Char('\'') + missing + QStringLiteral("' not exist in disk!"));
        QVERIFY2(above.isEmpty(), qPrintable(above.join(QLatin1Char(' ')) + QStringLiteral(" above the box")));
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<frmSplash *>(widget), "the splash window is gone");
    }

    void closingTheMainWindowShutsTheApplicationDown()
    {
        // One recent file is stored, and shutdown must leave the list as it was.
        Ilbrand::cSettings().AddRecentUsedFile(QStringLiteral("/jobs/kept.mjf"));
        start();
        QStringList calls;
        for (const char *key : {"K|1", "K|2"})
            app()->Documents().Add(std::make_shared<TestDocument>(QLatin1String(key), &calls), QLatin1String(key));
        // The close takes effect only once events are processed, so the window is still visible
        // right after the call.
        window()->close();
        QVERIFY(window()->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!window()->isVisible());
        // Both documents get the application-close call, and the layout file already exists when
        // they do.
        QCOMPARE(calls, QStringList({QStringLiteral("K|1 close app after layout"), QStringLiteral("K|2 close app after layout")}));
        QCOMPARE(Ilbrand::cSettings().GetRecentUsed(), QStringList{QStringLiteral("/jobs/kept.mjf")});
        QVERIFY(QFile::exists(homeFile("JobDef.Atb")));
        // The process end is recorded only after a second round of events.
        QCoreApplication::processEvents();
        QCOMPARE(m_ends, QList<int>{0});
        QVERIFY(!app());
    }

    void theSplashShowsThePictureOnTop()
    {
        // Built on its own, without start-up; it shows itself when constructed.
        frmSplash splash;
        QVERIFY(splash.isVisible());
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash.width() >= 400);
        QVERIFY(TestSupport::saveScreenshot(&splash, QStringLiteral("designer-frmSplash")));
    }
};

// Creates the QApplication and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
