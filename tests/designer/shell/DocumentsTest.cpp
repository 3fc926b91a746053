/*
 * Tests of the application shell's handling of documents: the factory, document numbering, the
 * new-document selector, the open commands and their messages, the window list, the save and close
 * commands, the recent files and the language broadcast. FakeDocument is registered once in
 * initTestCase as the maker for both "Job" and "Catalog", so every document the application makes
 * is one of these and records what it is asked to do in g_calls. Each slot runs against a fresh
 * application that init starts with AnsweringPrompts installed, and that cleanup ends. Tests queue
 * answers on the prompts before the command that asks, then read back the recorded questions.
 */
#include "designer/shell/AppTitle.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/Main.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/cObjectFactory.h"
#include "designer/shell/frmDocSelector.h"
#include "designer/shell/frmMain.h"
#include "model/cCatalogDisk.h"
#include "model/cJobDisk.h"
#include "platform/com/ComError.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Halvane;
using Outside::AnsweringPrompts;

namespace {

// Each FakeDocument appends "<key> <action>" here. init clears it, and tests compare it whole, so
// both order and count of calls matter.
QStringList g_calls;

// A document as the application drives it: it keeps a plain window in the main window, takes its
// caption as the contract says, and records its calls. A file whose text does not start with "<"
// fails to load; one holding "refuse" loads as a document that cannot be shown.
class FakeDocument : public cDocument {
public:
    // The type is the factory name, "Job" or "Catalog". GetDocumentType returns it, and DocLoad
    // uses it to decide whether to set the key.
    explicit FakeDocument(QString type) : m_type(std::move(type)) {}
    // m_window is a QPointer, so it is null once DocClose or the MDI area has destroyed the
    // subwindow, and this delete then does nothing.
    ~FakeDocument() override { delete m_window; }

    // Both statics are shared by every fake document and reset in init. saveRefusedBy names one
    // key whose DocSave returns false whatever saveResult says, which lets a single document in a
    // Save All refuse.
    static inline bool saveResult = true;
    static inline QString saveRefusedBy;

    void ChangeLanguage() override { g_calls.append(DocKey() + QStringLiteral(" language")); }
    void ChangeSettings() override { g_calls.append(DocKey() + QStringLiteral(" skin")); }
    bool DocAskSave(bool) override { return false; }
    // Marks itself unloading and drops its window before telling the notifier, whose DocDestroy
    // the application follows. After this the document count and the window menu shrink in the
    // close tests.
    void DocClose(bool pCloseApp) override
    {
        // pCloseApp true is the Close All path; saveAllGoesOnAfterARefusal expects " close all"
        // for each document it closes.
        g_calls.append(DocKey() + (pCloseApp ? QStringLiteral(" close all") : QStringLiteral(" close")));
        setUnloading(true);
        delete m_window;
        oNotifier()->DocDestroy(DocKey());
    }
    // Only a Job takes its key from pDocId here (MakeDocKey(12) gives "K|12"). An empty name is a
    // new document, captioned as in "Document #1 - SENSOR [SCRIPT]".
    bool DocLoad(qint32 pDocId, const QString &pDocFileName) override
    {
        if (m_type == QLatin1String("Job"))
            setDocKey(General::MakeDocKey(pDocId));
        if (pDocFileName.isEmpty()) {
            setCaption(QStringLiteral("Document #%1 - %2 [%3]").arg(pDocId).arg(CaptionType(), CaptionInterfaceType()));
            return true;
        }
        QFile file(pDocFileName);
        // Error 53 for a file that cannot be opened, which includes a folder given as a path.
        if (!file.open(QIODevice::ReadOnly))
            throw Com::ComError(53, QStringLiteral("File not found: ") + pDocFileName);
        const QByteArray text = file.readAll();
        // Number 1 here is what the open test's report starts with ("Error: 1").
        if (!text.startsWith('<'))
            throw Com::ComError(1, QStringLiteral("The file %1 is no XML.").arg(pDocFileName));
        // The caption is set even for a refused file, but returning false means the application
        // keeps no document and shows no box.
        setCaption(pDocFileName);
        return !text.contains("refuse");
    }
    bool DocSave(bool) override
    {
        // Records the call before deciding, so a refused save still shows up in g_calls.
        g_calls.append(DocKey() + QStringLiteral(" save"));
        return saveRefusedBy == DocKey() ? false : saveResult;
    }
    bool DocSaveAs() override
    {
        g_calls.append(DocKey() + QStringLiteral(" save as"));
        return true;
    }
    // The subwindow's title is the caption; tests read currentSubWindow()->windowTitle() to see
    // which document came forward. addSubWindow hands the label to the MDI area, and m_window
    // tracks the wrapper it returns.
    void DocShow() override
    {
        auto *content = new QLabel(Caption());
        content->setWindowTitle(Caption());
        m_window = General::App()->ofrmMain()->mdiArea()->addSubWindow(content);
        m_window->show();
    }
    QString GetDocumentAsXML() override { return {}; }
    QString GetDocumentType() override { return m_type; }
    DocumentObject GetObject() override { return {}; }
    void MarkModified() override {}
    // Recorded so the SyncJob test can see which documents were refreshed.
    void Refresh() override { g_calls.append(DocKey() + QStringLiteral(" refresh")); }
    void UpdateLanguages() override {}

    // A save under another name, as a document reports it.
    void rename(const QString &caption)
    {
        const QString old = Caption();
        setCaption(caption);
        m_window->setWindowTitle(caption);
        oNotifier()->DocChangeCaption(old, caption);
    }

private:
    QString m_type;
    // Guarded pointer: the subwindow may be destroyed by the MDI area or by DocClose, and the
    // destructor must not delete it twice.
    QPointer<QMdiSubWindow> m_window;
};

// Truncate makes a rewrite shorter than the old content leave nothing behind. QVERIFY returns from
// this void function on failure, and the file is closed when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// Each private slot is a test; init and cleanup bracket every one with a new application and
// temporary folder.
class DocumentsTest : public QObject {
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup only after the application has ended, so the files a
    // test opened outlive its documents.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // The same object is installed as the application's prompt handler; it returns queued answers
    // and records each question with its prompt, buttons and kind.
    std::shared_ptr<AnsweringPrompts> m_prompts;

    cApplication *app() { return General::App(); }
    frmMain *window() { return app()->ofrmMain(); }
    Toolbar::ToolBar &toolbar() { return *window()->oToolBarMain(); }
    QString file(const QString &name) { return m_home->filePath(name); }

    // A job file in the temporary folder.
    QString job(const QString &name, const QByteArray &content = "<JobDefinition/>")
    {
        // The default content starts with "<" and has no "refuse", so FakeDocument loads it.
        const QString path = file(name);
        writeFile(path, content);
        return path;
    }

    // The IDs of the "Window" menu, in order.
    QStringList windowMenu()
    {
        // The first four IDs are the fixed arrangement entries; after them come a separator and
        // one tool per open document, named by its caption.
        QStringList ids;
        for (const Toolbar::ToolPtr &tool : toolbar().Tools().Item(MainToolbar::WindowMenu)->Menu().Tools())
            ids.append(tool->id());
        return ids;
    }

    // Prompt texts of every question recorded since the last clear, in the order asked.
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &question : m_prompts->questions())
            texts.append(question.prompt);
        return texts;
    }

    FakeDocument *document(const QString &key)
    {
        // The cast holds only because initTestCase makes every document a FakeDocument.
        return static_cast<FakeDocument *>(app()->Documents().Find(key).get());
    }

    // Answers the next new-document selector with the row of that type and interface, or with
    // Escape when `interfaceType` is empty.
    void answerSelector(const QString &interfaceType, QString *picture = nullptr)
    {
        // The callback runs once the selector is shown modally, before the command that opened it
        // returns. An empty interfaceType presses Escape, which cancels.
        whenModal<frmDocSelector>(this, [interfaceType, picture](frmDocSelector *selector) {
            if (picture) {
                *picture = QStringLiteral("frmDocSelector");
                QVERIFY(TestSupport::saveScreenshot(selector, *picture));
            }
            if (interfaceType.isEmpty()) {
                QTest::keyClick(selector, Qt::Key_Escape);
                return;
            }
            // Column 1 holds the interface type and is matched exactly. The first matching row is
            // selected and confirmed with cmdOk; a type that no row has fails the test.
            auto *grid = selector->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (grid->item(row, 1)->text() == interfaceType) {
                    grid->selectRow(row);
                    selector->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
                    return;
                }
            }
            QFAIL("no such type in the selector");
        });
    }

private slots:
    // EndApplication in cleanup would otherwise end the process, so the process-end hook is
    // replaced with a no-op.
    void initTestCase()
    {
        // The application's end must not end the test's event loops.
        General::setProcessEnd([](int) {});
        for (const char *type : {"Job", "Catalog"}) {
            const QString name = QLatin1String(type);
            // Each maker captures its own name, so a Job maker never produces a Catalog.
            cObjectFactory::setMaker(name, [name] { return std::make_shared<FakeDocument>(name); });
        }
    }

    // Prompts are installed before General::Main so any message at start-up is recorded. The empty
    // command keeps start-up from opening a file, and the statics are reset so no refusal leaks
    // between tests.
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetCommand(QString());
        g_calls.clear();
        FakeDocument::saveResult = true;
        FakeDocument::saveRefusedBy.clear();
        QVERIFY(General::Main());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup()
    {
        // app() is null if Main failed; processEvents runs the deletions the application's end
        // posted.
        if (app()) {
            General::EndApplication();
            QCoreApplication::processEvents();
        }
        m_home.reset();
    }

    // Type names are matched by case: "job", "CATALOG" and "" make nothing.
    void theFactoryMakesJobsAndCatalogsOnly()
    {
        const struct {
            const char *type;
            const char *made;
        } cases[] = {{"Job", "Job"}, {"Catalog", "Catalog"}, {"job", nullptr}, {"CATALOG", nullptr}, {"", nullptr}};
        for (const auto &c : cases) {
            const auto doc = cObjectFactory::GetDocument(QLatin1String(c.type));
            if (c.made)
                QCOMPARE(doc ? doc->GetDocumentType() : QString(), QLatin1String(c.made));
            else
                QVERIFY2(!doc, c.type);
        }
        QCOMPARE(General::MakeDocKey(12), QStringLiteral("K|12"));
    }

    // New and opened documents share one counter, giving 1, 2 and 3 here. After 3 closes and a
    // cancelled selector makes nothing, the next new document is 4, not 3.
    void newAndOpenedDocumentsTakeNumbersThatNeverComeBack()
    {
        QString picture;
        answerSelector(QStringLiteral("SCRIPT"), &picture);
        app()->AppDocNew();
        QCOMPARE(picture, QStringLiteral("frmDocSelector"));
        QCOMPARE(app()->Documents().Count(), 1);
        const auto first = app()->Documents().Item(1);
        QCOMPARE(first->DocKey(), QStringLiteral("K|1"));
        QCOMPARE(first->Caption(), QStringLiteral("Document #1 - SENSOR [SCRIPT]"));
        QCOMPARE(app()->ActiveDocument(), first);
        QVERIFY(std::holds_alternative<std::shared_ptr<Castowe::cJobDisk>>(first->oObject()));
        // The document tools came on with the first document.
        QVERIFY(window()->toolBarView()->action(QStringLiteral("ID_Save"))->isEnabled());

        const QString path = job(QStringLiteral("opened.mjf"));
        app()->AppDocOpenByParameter(path);
        QCOMPARE(app()->Documents().Item(2)->DocKey(), QStringLiteral("K|2"));
        QCOMPARE(app()->Documents().Item(2)->Caption(), path);

        answerSelector(QStringLiteral("GENERAL"));
        app()->AppDocNew();
        const auto catalog = app()->Documents().Item(3);
        QCOMPARE(catalog->DocKey(), QStringLiteral("K|3"));
        QCOMPARE(catalog->GetDocumentType(), QStringLiteral("Catalog"));
        QCOMPARE(catalog->Caption(), QStringLiteral("Document #3 - CATALOG [GENERAL]"));
        QVERIFY(std::holds_alternative<std::shared_ptr<Castowe::cCatalogDisk>>(catalog->oObject()));

        // Closing never gives a number back; a cancelled selector makes nothing.
        app()->AppDocClose(false);
        answerSelector(QString());
        app()->AppDocNew();
        QCOMPARE(app()->Documents().Count(), 2);
        answerSelector(QStringLiteral("BASIC"));
        app()->AppDocNew();
        QCOMPARE(app()->ActiveDocument()->DocKey(), QStringLiteral("K|4"));
        QCOMPARE(app()->ActiveDocument()->Caption(), QStringLiteral("Document #4 - ANALYZE [BASIC]"));
        QVERIFY(boxes().isEmpty());
    }

    // With the language set to ESP the selector lists five rows in a fixed order. Enter on row 4
    // takes CATALOG/SENSOR without a button click.
    void theSelectorListsEveryTypeWithItsTexts()
    {
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        frmDocSelector selector(window());
        whenModal<frmDocSelector>(this, [&](frmDocSelector *) {
            auto *grid = selector.findChild<QTableWidget *>(QStringLiteral("dtJobs"));
            QStringList rows;
            for (int row = 0; row < grid->rowCount(); ++row)
                rows.append(grid->item(row, 0)->text() + QLatin1Char('/') + grid->item(row, 1)->text());
            QCOMPARE(rows.join(QLatin1Char(',')), QStringLiteral("SENSOR/SCRIPT,ANALYZE/BASIC,VISTREL/CONTROLPANEL,"
                                                                 "CATALOG/GENERAL,CATALOG/SENSOR"));
            QCOMPARE(grid->currentRow(), 0);
            QVERIFY(!grid->item(0, 0)->icon().isNull());
            QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Descripción"));
            QCOMPARE(selector.windowTitle(), QStringLiteral(" Nuevo documento"));
            QVERIFY(TestSupport::saveScreenshot(&selector, QStringLiteral("frmDocSelector-ESP")));
            // Enter on the grid takes its row.
            grid->setCurrentCell(4, 0);
            grid->selectRow(4);
            QTest::keyClick(grid, Qt::Key_Return);
        });
        selector.exec();
        QVERIFY(!selector.Cancelado());
        QCOMPARE(selector.TypeDocument(), QStringLiteral("Catalog"));
        QCOMPARE(selector.GetSelectedCatalog()->GetInterfaceType(), QStringLiteral("SENSOR"));
    }

    // Without a mouse: Tab reaches every control of the new-document selector and no two
    // captions share a mnemonic, in either language.
    void theSelectorIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    // faults starts non-empty, so a selector that never opens modally fails the test instead of
    // passing with no faults.
    void theSelectorIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        frmDocSelector selector(window());
        QStringList faults = {QStringLiteral("not shown")};
        whenModal<frmDocSelector>(this, [&](frmDocSelector *) {
            faults = TestSupport::keyboardFaults(&selector);
            selector.reject();
        });
        selector.exec();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Each case starts with only "Opened.mjf" open, so the count must stay 1 whatever happens.
    // "Already open" is matched regardless of case (the upper-cased path), and the temporary
    // folder itself counts as a file that does not exist.
    void theOpenCommandsReportWhatTheyCannotOpen()
    {
        const QString opened = job(QStringLiteral("Opened.mjf"));
        const QString notXml = job(QStringLiteral("broken.mjf"), "not xml at all");
        const QString refused = job(QStringLiteral("refused.mjf"), "<refuse/>");
        const QString other = job(QStringLiteral("notes.txt"), "<x/>");
        const QString missing = file(QStringLiteral("gone.mjf"));
        app()->AppDocOpenByParameter(opened);
        m_prompts->clear();

        const struct {
            QString path;
            bool byParameter;
            // Open by parameter and open from the dialog word the missing-file message differently
            // ("not exist in disk!" against "Not Exist!.").
            QString box; // the message, or the start of the error report
        } cases[] = {
            {opened, true, QLatin1Char('\'') + opened + QStringLiteral("' already Open!")},
            {opened.toUpper(), true, QLatin1Char('\'') + opened.toUpper() + QStringLiteral("' already Open!")},
            {missing, true, QLatin1Char('\'') + missing + QStringLiteral("' not exist in disk!")},
            {m_home->path(), true, QLatin1Char('\'') + m_home->path() + QStringLiteral("' not exist in disk!")},
            {missing, false, QLatin1Char('\'') + missing + QStringLiteral("' Not Exist!.")},
            {notXml, false, QStringLiteral("Error: 1")},
            {refused, false, QString()},
            {other, false, QString()},
        };
        for (const auto &c : cases) {
            m_prompts->clear();
            if (c.byParameter)
                app()->AppDocOpenByParameter(c.path);
            else
                app()->AppDocOpen(c.path);
            QCOMPARE(app()->Documents().Count(), 1);
            if (c.box.isEmpty()) {
                QVERIFY2(boxes().isEmpty(), qPrintable(c.path));
            } else {
                QCOMPARE(boxes().size(), 1);
                QVERIFY2(boxes().first().startsWith(c.box), qPrintable(boxes().first()));
                // Whichever box is shown must carry the information or the critical flag.
                QVERIFY(m_prompts->questions().first().buttons & (Outside::vbInformation | Outside::vbCritical));
            }
        }
        // Failed opens never reach the recent files, which still hold the one good open.
        QCOMPARE(app()->MRU().Entries(), QStringList{opened});

        // The open dialog: a cancel shows nothing; a file already open comes forward and moves to
        // the top of the recent files.
        const QString second = job(QStringLiteral("second.mjf"));
        app()->AppDocOpenByParameter(second);
        QCOMPARE(app()->MRU().Entries(), QStringList({second, opened}));
        m_prompts->clear();
        // No open answer is queued yet, so the dialog is recorded as asked and cancelled. Its
        // filter must start with the job files entry.
        app()->AppDocOpen(QString());
        QCOMPARE(m_prompts->questions().size(), 1);
        QCOMPARE(m_prompts->questions().first().kind, AnsweringPrompts::Kind::Open);
        QVERIFY(m_prompts->questions().first().dialog.filter.startsWith(QLatin1String("MORVEX Job Files (*.mjf)|*.mjf")));
        m_prompts->answerOpen({opened});
        // Picking a file that is already open makes no second document: its window comes forward,
        // and it moves to the top of the recent files and of the stored settings.
        app()->AppDocOpen(QString());
        QCOMPARE(app()->Documents().Count(), 2);
        QCOMPARE(window()->mdiArea()->currentSubWindow()->windowTitle(), opened);
        QCOMPARE(app()->MRU().Entries(), QStringList({opened, second}));
        QCOMPARE(Ilbrand::cSettings().GetRecentUsed(), QStringList({opened, second}));
    }

    void theWindowListFollowsOpenRenameAndClose()
    {
        // The four fixed arrangement entries are taken before any document opens, and every later
        // comparison appends to them.
        const QStringList arrangement = windowMenu();
        QCOMPARE(arrangement.size(), 4);
        const QString longFolder = file(QStringLiteral("a folder with a rather long name"));
        QVERIFY(QDir().mkpath(longFolder));
        const QString first = job(QStringLiteral("a folder with a rather long name/first.mjf"));
        app()->AppDocOpenByParameter(first);
        answerSelector(QStringLiteral("SCRIPT"));
        app()->AppDocNew();
        const QString newCaption = QStringLiteral("Document #2 - SENSOR [SCRIPT]");
        QCOMPARE(windowMenu(), arrangement + QStringList({MainToolbar::SeparatorId, first, newCaption}));
        // The caption of the tool for a long path is shortened with "..." while its ID stays the
        // full path.
        QCOMPARE(toolbar().Tools().Item(first)->caption(), General::ShortenPath(first));
        QVERIFY(toolbar().Tools().Item(first)->caption().contains(QLatin1String("...")));
        QCOMPARE(toolbar().Tools().Item(newCaption)->caption(), newCaption);
        QVERIFY(toolbar().Tools().Item(newCaption)->checked());
        QVERIFY(!toolbar().Tools().Item(first)->checked());
        // ExistFileInApp trims spaces and ignores case: a padded, lower-cased path still finds the
        // open file.
        QVERIFY(app()->ExistFileInApp(QStringLiteral("  ") + first.toLower() + QStringLiteral(" ")));
        QVERIFY(!app()->ExistFileInApp(file(QStringLiteral("other.mjf"))));

        // Activating the first window checks its tool.
        window()->mdiArea()->setActiveSubWindow(window()->mdiArea()->subWindowList().first());
        app()->oNotifier()->DocActivate(QStringLiteral("K|1"));
        QCOMPARE(app()->ActiveDocument()->DocKey(), QStringLiteral("K|1"));
        QVERIFY(toolbar().Tools().Item(first)->checked());
        QVERIFY(!toolbar().Tools().Item(newCaption)->checked());

        // A new document saved to a file: its tool takes the new caption in its place.
        const QString saved = file(QStringLiteral("saved.mjf"));
        // The tool of the renamed document keeps its place in the menu, and "saved.mjf" goes ahead
        // of "first.mjf" in the recent files.
        document(QStringLiteral("K|2"))->rename(saved);
        QCOMPARE(windowMenu(), arrangement + QStringList({MainToolbar::SeparatorId, first, saved}));
        QCOMPARE(toolbar().Tools().Item(saved)->caption(), General::ShortenPath(saved));
        QCOMPARE(app()->MRU().Entries(), QStringList({saved, first}));
        // The same caption again changes nothing.
        app()->oNotifier()->DocChangeCaption(saved, saved);
        QCOMPARE(app()->MRU().Entries(), QStringList({saved, first}));
        // Clicking a window-list tool brings its window forward.
        app()->oToolMain_ToolClick(saved);
        QCOMPARE(window()->mdiArea()->currentSubWindow()->windowTitle(), saved);

        // The active document closes: the active document is that of the window left, never the
        // closed one.
        app()->oNotifier()->DocActivate(QStringLiteral("K|2"));
        // Closing the active K|2 leaves K|1 active; closing the last leaves none and turns off the
        // document tools such as ID_Save.
        app()->AppDocClose(false);
        QCOMPARE(windowMenu(), arrangement + QStringList({MainToolbar::SeparatorId, first}));
        QVERIFY(app()->ActiveDocument() != nullptr);
        QCOMPARE(app()->ActiveDocument()->DocKey(), QStringLiteral("K|1"));
        app()->AppDocClose(false);
        QCOMPARE(app()->ActiveDocument(), nullptr);
        QCOMPARE(windowMenu(), arrangement + QStringList{MainToolbar::SeparatorId});
        QVERIFY(!window()->toolBarView()->action(QStringLiteral("ID_Save"))->isEnabled());
        QVERIFY(TestSupport::saveScreenshot(window(), QStringLiteral("frmMain-documents")));
    }

    void saveAllGoesOnAfterARefusalAndCloseAllClosesEverything()
    {
        for (const char *name : {"one.mjf", "two.mjf", "three.mjf"})
            app()->AppDocOpenByParameter(job(QLatin1String(name)));
        g_calls.clear();
        // Save All calls DocSave on K|1, K|2 and K|3 in turn and goes past K|2's refusal. Save and
        // Save As then act on K|3, the active document after the last open. Close All closes each
        // document with " close all", and a second Close All with nothing open calls nothing.
        FakeDocument::saveRefusedBy = QStringLiteral("K|2");
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAll"));
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        app()->oToolMain_ToolClick(QStringLiteral("ID_CloseAll"));
        QCOMPARE(g_calls, QStringList({QStringLiteral("K|1 save"), QStringLiteral("K|2 save"), QStringLiteral("K|3 save"),
                                       QStringLiteral("K|3 save"), QStringLiteral("K|3 save as"),
                                       QStringLiteral("K|1 close all"), QStringLiteral("K|2 close all"),
                                       QStringLiteral("K|3 close all")}));
        QCOMPARE(app()->Documents().Count(), 0);
        g_calls.clear();
        app()->AppDocCloseAll();
        QVERIFY(g_calls.isEmpty());
    }

    // Paths are prepended, so paths[0] is the newest. After five opens the recent list keeps the
    // four newest, shown as ID_MRU1 to ID_MRU4 with captions like "&1 " plus the shortened path.
    void recentFilesKeepTheLastFourAndComeBackFromTheSettings()
    {
        QStringList paths;
        for (int i = 1; i <= 5; ++i) {
            paths.prepend(job(QStringLiteral("job%1.mjf").arg(i)));
            app()->AppDocOpenByParameter(paths.first());
        }
        const QStringList lastFour = paths.mid(0, 4);
        QCOMPARE(app()->MRU().Entries(), lastFour);
        for (int i = 1; i <= 4; ++i) {
            const Toolbar::ToolPtr tool = toolbar().Tools().Item(QStringLiteral("ID_MRU%1").arg(i));
            QVERIFY(tool->visible());
            QCOMPARE(tool->tag(), lastFour[i - 1]);
            QCOMPARE(tool->caption(), QStringLiteral("&%1 %2").arg(i).arg(General::ShortenPath(lastFour[i - 1])));
        }
        Ilbrand::cSettings settings;
        settings.DeleteAllRecentUsed();
        settings.AddRecentUsedFile(paths[1]);
        // Rebuilding from settings that hold one entry leaves only ID_MRU1 visible.
        app()->RebuildMRU();
        QCOMPARE(app()->MRU().Entries(), QStringList{paths[1]});
        QVERIFY(!toolbar().Tools().Item(QStringLiteral("ID_MRU2"))->visible());

        // A recent file that has gone is reported and stays in the list.
        QFile::remove(paths[1]);
        m_prompts->clear();
        // Opening a recent file that has been deleted reports it, and the entry stays in the list.
        app()->oToolMain_ToolClick(QStringLiteral("ID_MRU1"));
        QCOMPARE(boxes(), QStringList{QLatin1Char('\'') + paths[1] + QStringLiteral("' Not Exist!.")});
        QCOMPARE(app()->MRU().Entries(), QStringList{paths[1]});
    }

    void theLanguageReachesTheMainWindowAndEveryDocument()
    {
        app()->AppDocOpenByParameter(job(QStringLiteral("one.mjf")));
        app()->AppDocOpenByParameter(job(QStringLiteral("two.mjf")));
        const QString englishNew = toolbar().Tools().Item(QStringLiteral("ID_New"))->caption();
        g_calls.clear();
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        // ChangeLanguageNow changes the toolbar text and passes the language to each document in
        // key order; ChangeSkinNow does the same through ChangeSettings.
        app()->oNotifier()->ChangeLanguageNow();
        QVERIFY(toolbar().Tools().Item(QStringLiteral("ID_New"))->caption() != englishNew);
        QCOMPARE(g_calls, QStringList({QStringLiteral("K|1 language"), QStringLiteral("K|2 language")}));
        app()->oNotifier()->ChangeSkinNow();
        QCOMPARE(g_calls.mid(2), QStringList({QStringLiteral("K|1 skin"), QStringLiteral("K|2 skin")}));

        // After a publication every other catalog is refreshed.
        answerSelector(QStringLiteral("GENERAL"));
        app()->AppDocNew();
        answerSelector(QStringLiteral("SENSOR"));
        app()->AppDocNew();
        g_calls.clear();
        // K|1 and K|2 are jobs and K|3 and K|4 are catalogs. Only K|3 is refreshed, so K|4, the
        // active one made last, is left out.
        app()->oNotifier()->SyncJob();
        QCOMPARE(g_calls, QStringList{QStringLiteral("K|3 refresh")});
    }

    void synchronizingACatalogIsRefusedWhileAJobIsOpen()
    {
        app()->AppDocOpenByParameter(job(QStringLiteral("one.mjf")));
        answerSelector(QStringLiteral("GENERAL"));
        app()->AppDocNew();
        m_prompts->clear();
        g_calls.clear();
        // The active catalog K|2 is saved first, and only then is the refusal shown because job
        // K|1 is open.
        app()->Synchronize();
        QCOMPARE(g_calls, QStringList{QStringLiteral("K|2 save")});
        QCOMPARE(boxes(), QStringList{QStringLiteral("Can't synchronize catalog because exist some Job Document Open. "
                                                     "Please close Job's Documents and try again. Operation is cancelled.")});
        // A save that does not complete ends the command quietly.
        FakeDocument::saveResult = false;
        // With its save failing, Synchronize stops before the refusal, so no box appears.
        m_prompts->clear();
        app()->Synchronize();
        QVERIFY(boxes().isEmpty());
    }
};

// Creates the QApplication the fake documents' windows need, then runs every private slot with
// init and cleanup around each.
QTEST_MAIN(DocumentsTest)
#include "DocumentsTest.moc"
