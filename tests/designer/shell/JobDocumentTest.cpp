/*
 * Drives the designer's main window through whole scenarios with a real job control loaded from a
 * plugin. The scenarios cover new and opened jobs and catalogs, saving through the dialog and in
 * place, refusals for read-only files and clashing names, changes made by another process, closing
 * with and without questions, window arrangement and the Window menu. Each test function gets a
 * fresh temporary home whose job-type list is extended by installJobTypes, recording prompts that
 * answer what the test queued, and a started application, which cleanup ends. Helpers open
 * documents through the application's own commands, modify a job by typing into its control, and
 * read the recorded message boxes back through boxes().
 */
#include "designer/shell/CatalogWindow.h"
#include "designer/shell/ChosenFile.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/Main.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocCatalog.h"
#include "designer/shell/cDocJob.h"
#include "designer/shell/frmDocSelector.h"
#include "designer/shell/frmJob.h"
#include "designer/shell/frmMain.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "platform/fs/PendingFile.h"
#include "platform/fs/SeenFile.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/ErrorLogger.h"
#include "platform/outside/QtPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/xml/Dom.h"
#include "platform/xml/VerifiedSave.h"
#include "settings/cSettings.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ChildCode.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Halvane;
using Outside::AnsweringPrompts;

namespace {

// Empty when the file cannot be opened, so a missing file compares unequal to any expected
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A failed open fails the current test function, but the QVERIFY returns only from this
    // helper.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A job of the recording control's type, its free definition as given.
QByteArray recordingJob(const QByteArray &freeDefinition, const QByteArray &type = "TEST")
{
    // The job has one server, S1, and one default English description, "Night run", which the
    // publication test later finds in the log. The type parameter lets a test make a job of a type
    // that is not installed while the interface type stays RECORDING.
    return "<JobDefinition><Definition><Type>" + type + "</Type><SubType>RECORDING</SubType>"
           "<ExecutionEngine>TEST</ExecutionEngine><Properties><Description><Languages><Language>"
           "<LanguageId>ENG</LanguageId><Default>1</Default><Description>Night run</Description></Language>"
           "</Languages></Description></Properties><Synchronize><Servers><Server><ServerId>S1</ServerId></Server>"
           "</Servers></Synchronize></Definition><Schedule/><Documentation/><FreeDefinition>" +
           freeDefinition + "</FreeDefinition></JobDefinition>";
}

// A catalog file of the general kind.
QByteArray catalogFile()
{
    // Profiles, jobs and servers are all empty. It also serves wherever a test needs an existing
    // file that is not a job.
    return "<Catalog><Type><![CDATA[GENERAL]]></Type><FileName><![CDATA[]]></FileName><Properties/>"
           "<Documentation><Languages/></Documentation><Profiles/><JobsCatalog/>"
           "<Synchronize><Servers/></Synchronize></Catalog>";
}

// Answers as AnsweringPrompts, once `whileUp` has run while the box is up: what another program
// does meanwhile.
class WhileUpPrompts : public AnsweringPrompts {
public:
    // When set, runs each time a message box is asked, before the queued answer is taken.
    std::function<void()> whileUp;

    qint32 MsgBox(const QString &prompt, qint32 buttons, const QString &title) override
    {
        // Runs first, so the file can change while the question is up; the answer returned is
        // still the one set beforehand.
        if (whileUp)
            whileUp();
        return AnsweringPrompts::MsgBox(prompt, buttons, title);
    }
};

// Another program (a child process) publishes the job at `path` to `url` as entry `id`: it reads
// the file, records the entry in the job through the model, writes it as its pending record and
// puts that in the file's place while the file is as it read it. Its exit code: 0 when it did.
int publishElsewhere(const QString &path, const QString &url, qint32 id)
{
    // The lambda runs in another process, and its return value is the exit code. It reads the
    // bytes together with the file's seen state and gives 1 when they cannot be read or loaded as
    // XML. It then adds a server with the given URL and job id and holds a pending file for the
    // path, giving 2 if that is refused. Finally it saves the document into the pending file and
    // puts it in place only if the file is still as it was read, giving 3 when that or settling
    // the folder fails.
    return TestSupport::inOtherProgram([&] {
        const std::optional<Fs::SeenBytes> read = Fs::readSeen(path);
        Xml::Document document;
        if (!read || !document.loadBytes(read->bytes, path))
            return 1;
        Castowe::cJob job;
        job.SetJobNodeXML(document.documentElement());
        const auto server = std::make_shared<Castowe::cJobServer>();
        server->Create();
        server->SetServerId(url);
        server->SetJobId(id);
        job.oJobServers()->AddServer(server);
        Fs::Result<Fs::PendingFile> pending = Fs::PendingFile::hold(path, url, true);
        if (!pending)
            return 2;
        Xml::saveVerifiedPending(job.GetJobNodeXML(), *pending, QStringLiteral("other program"));
        const Fs::WriteResult placed = pending->putInPlace(Fs::Expected::state(read->seen));
        return placed && Fs::settleFolder(QFileInfo(path).absolutePath()) ? 0 : 3;
    });
}

} // namespace

class JobDocumentTest : public QObject {
    Q_OBJECT

private:
    // A new temporary home for each test function, made in init and dropped in cleanup after the
    // application has ended.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // Replaced in each init. Tests that briefly install real prompts put this one back.
    std::shared_ptr<WhileUpPrompts> m_prompts;
    // Holds the copied plugin for the whole run; the registry built from it serves every
    // application started in between.
    QTemporaryDir m_plugins;
    std::unique_ptr<JobControl::PluginRegistry> m_registry;

    cApplication *app() { return General::App(); }
    frmMain *window() { return app()->ofrmMain(); }
    QString file(const QString &name) { return m_home->filePath(name); }

    // Only the message boxes, in the order they were asked; file dialogs recorded by the same
    // object are left out.
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &question : m_prompts->questions()) {
            if (question.kind == AnsweringPrompts::Kind::MsgBox)
                texts.append(question.prompt);
        }
        return texts;
    }

    QStringList controlCalls(frmJob *job)
    {
        // The test control records each call it receives, in order, in its "calls" property.
        return job->findChild<QWidget *>(QStringLiteral("Embedded"))->property("calls").toStringList();
    }

    // The installed job types, with the recording control's and one whose control is missing.
    void installJobTypes(const QString &icon)
    {
        // Two entries go in before the closing </Jobs> tag of the list in the home. TEST points at
        // the home's Jobs/Test folder, which init creates, and takes the given icon. GONE names a
        // control that no plugin provides.
        const QByteArray entry = "<Job><Type>TEST</Type><InterfaceType>RECORDING</InterfaceType><AppId>9</AppId>"
                                 "<Description>Recording</Description><ExeName>Tests.RecordingControl</ExeName>"
                                 "<Path>" + m_home->path().toUtf8() + "/Jobs/Test</Path><JobIcon>" + icon.toUtf8() +
                                 "</JobIcon></Job>"
                                 "<Job><Type>GONE</Type><InterfaceType>RECORDING</InterfaceType><AppId>8</AppId>"
                                 "<Description>Missing</Description><ExeName>No.Such.Control</ExeName>"
                                 "<Path>/nowhere</Path><JobIcon></JobIcon></Job>";
        const QString list = file(QStringLiteral("Jobs/Jobs.xml"));
        writeFile(list, readAll(list).replace("</Jobs>", entry + "</Jobs>"));
    }

    std::shared_ptr<cDocJob> newJob(const QString &type = QStringLiteral("TEST"))
    {
        // The handler is registered before AppDocNew because the selector is modal. It picks the
        // row whose column 0 holds the type and double-clicks a cell of column 1.
        whenModal<frmDocSelector>(this, [type](frmDocSelector *selector) {
            auto *grid = selector->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
            QStringList types;
            for (int row = 0; row < grid->rowCount(); ++row) {
                types.append(grid->item(row, 0)->text());
                if (grid->item(row, 0)->text() == type) {
                    grid->selectRow(row);
                    // A double-click on a row takes it.
                    const QPoint cell = grid->visualItemRect(grid->item(row, 1)).center();
                    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell);
                    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
                    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
                    // If the double-click did not close the selector, Escape closes it before the
                    // test fails, so the modal loop ends and the test does not hang.
                    if (selector->isVisible()) {
                        QTest::keyClick(selector, Qt::Key_Escape);
                        QFAIL("the double-click did not take the row");
                    }
                    return;
                }
            }
            // No row matched, so the selector is closed and the failure lists the types that were
            // seen.
            QTest::keyClick(selector, Qt::Key_Escape);
            QFAIL(qPrintable(QStringLiteral("no row of type ") + type + QStringLiteral(" in ") + types.join(QLatin1Char(','))));
        });
        app()->AppDocNew();
        // Null when the new document is not a job, as for a catalog.
        return std::dynamic_pointer_cast<cDocJob>(app()->ActiveDocument());
    }

    std::shared_ptr<cDocJob> openJob(const QString &path)
    {
        // The file is opened as if given on the command line. The active document is then looked
        // up by key in the application's list, so the pointer returned is the one the list holds.
        app()->AppDocOpenByParameter(path);
        return std::dynamic_pointer_cast<cDocJob>(app()->Documents().Find(app()->ActiveDocument()->DocKey()));
    }

    // A job or catalog file at the path (by its ending), opened as the active document.
    std::shared_ptr<cDocument> openDocument(const QString &path)
    {
        // The file is written fresh on every call: a catalog for .mcf, otherwise a job whose text
        // field holds "t".
        writeFile(path, path.endsWith(QLatin1String(".mcf")) ? catalogFile()
                                                             : recordingJob("<Recording><Text>t</Text></Recording>"));
        app()->AppDocOpenByParameter(path);
        return app()->Documents().Find(app()->ActiveDocument()->DocKey());
    }

    static DocumentWindow *windowOf(const std::shared_ptr<cDocument> &doc)
    {
        // Tried as a job first, otherwise taken as a catalog.
        if (const auto job = std::dynamic_pointer_cast<cDocJob>(doc))
            return job->Window();
        return std::dynamic_pointer_cast<cDocCatalog>(doc)->Window();
    }

    static bool modified(const std::shared_ptr<cDocument> &doc)
    {
        if (const auto job = std::dynamic_pointer_cast<cDocJob>(doc))
            return job->Modified();
        return std::dynamic_pointer_cast<cDocCatalog>(doc)->Modified();
    }

    // A change as the user makes it: typed into the job control, or reported by the catalog's
    // window.
    static void change(const std::shared_ptr<cDocument> &doc)
    {
        // Typing "x" after the stored "t" leaves "tx", which later checks look for in the saved
        // file. A catalog has no such field here, so its window's Modified signal is raised
        // instead.
        if (const auto job = std::dynamic_pointer_cast<cDocJob>(doc))
            QTest::keyClicks(job->Window()->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("x"));
        else
            emit windowOf(doc)->Modified();
        QVERIFY(modified(doc));
    }

    void activate(const std::shared_ptr<cDocument> &doc)
    {
        window()->mdiArea()->setActiveSubWindow(windowOf(doc));
        // Activation reaches the application through events, hence the retrying comparison.
        QTRY_COMPARE(app()->ActiveDocument(), doc);
    }

    // The IDs of the "Window" menu's entries that show a mark (a check or a picture) beside
    // their caption, read from what the menu draws.
    QStringList markedWindows()
    {
        QMenu *menu = window()->toolBarView()->menu(MainToolbar::WindowMenu);
        // The menu is really shown and grabbed, because the mark is judged from its pixels.
        menu->popup(window()->mapToGlobal(QPoint(20, 20)));
        // A menu that never shows yields an entry that no caption can equal, so the comparison
        // fails with a readable reason.
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return {QStringLiteral("the menu did not show")};
        TestSupport::saveScreenshot(menu, QStringLiteral("frmMain-WindowMenu"));
        const QImage shown = menu->grab().toImage();
        menu->hide();
        QStringList marked;
        for (QAction *action : menu->actions()) {
            // Only entries of the window-list group count; the tests compare their object names
            // with the documents' captions.
            if (!action->actionGroup() || action->actionGroup()->objectName() != MainToolbar::WindowListGroup)
                continue;
            // Inside the entry, clear of the menu's frame.
            const QRect row = menu->actionGeometry(action).adjusted(2, 2, -2, -2);
            // The background is sampled near the entry's right end at mid-height. Any pixel that
            // differs from it within the 20 columns left of the caption counts as a mark.
            const QRgb background = shown.pixel(row.right() - 2, row.center().y());
            // The column left of the caption, where a check or a picture shows.
            bool ink = false;
            for (int x = row.left(); x < row.left() + 20 && !ink; ++x) {
                for (int y = row.top(); y <= row.bottom() && !ink; ++y)
                    ink = shown.pixel(x, y) != background;
            }
            if (ink)
                marked.append(action->objectName());
        }
        return marked;
    }

private slots:
    void initTestCase()
    {
        // The application's end must not end the test's event loops.
        General::setProcessEnd([](int) {});
        // The plugin is copied into a folder of its own, from which the registry is built; frmJob
        // then uses that registry for every job window.
        QVERIFY(QFile::copy(QStringLiteral(RECORDING_PLUGIN), m_plugins.filePath(QStringLiteral("librecording_control.so"))));
        m_registry = std::make_unique<JobControl::PluginRegistry>(m_plugins.path());
        frmJob::setControlRegistry(m_registry.get());
    }

    void init()
    {
        // Each test function starts from a new home with the job types installed, new recording
        // prompts and an empty command line, so Main opens no document. Main must succeed and the
        // main window must be exposed.
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        QVERIFY(QDir().mkpath(file(QStringLiteral("Jobs/Test"))));
        installJobTypes(QString());
        m_prompts = std::make_shared<WhileUpPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetCommand(QString());
        QVERIFY(General::Main());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup()
    {
        // A test may already have ended the application, as the exit cases do, so it is ended here
        // only if it is still there. Queued events then run before the home is removed.
        if (app()) {
            General::EndApplication();
            QCoreApplication::processEvents();
        }
        m_home.reset();
    }

    // A new document's caption and the connection panel speak the interface language.
    void newCaptionsAndTheOfflinePanelSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("offline");
        // Expected captions and offline text in English and Spanish.
        QTest::newRow("ENG") << QStringLiteral("ENG") << QStringLiteral("Document #1 - TEST [RECORDING]")
                             << QStringLiteral("Offline");
        QTest::newRow("ESP") << QStringLiteral("ESP") << QStringLiteral("Documento #1 - TEST [RECORDING]")
                             << QStringLiteral("Sin conexión");
    }

    void newCaptionsAndTheOfflinePanelSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(QString, offline);
        // The label must read offline both before a job is made and after an explicit disconnect.
        Ilbrand::cSettings().SetCurrentLanguage(language);
        app()->ChangeLanguage();
        QCOMPARE(window()->findChild<QLabel *>(QStringLiteral("Connect"))->text(), offline);
        const auto doc = newJob();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), caption);
        app()->Disconnect();
        QCOMPARE(window()->findChild<QLabel *>(QStringLiteral("Connect"))->text(), offline);
    }

    // The question about a file the user chose that another program made or changed since, in the
    // interface language, in the real box over the main window: No writes nothing.
    void theQuestionAboutAChosenFileSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("there");
        QTest::addColumn<QString>("asked");
        // With `there` false, no file exists when it is chosen, so the other program makes it.
        // With `there` true, a catalog is there and the other program changes it.
        QTest::newRow("ENG made") << QStringLiteral("ENG") << false << QStringLiteral("Another program made");
        QTest::newRow("ENG changed") << QStringLiteral("ENG") << true << QStringLiteral("was changed by another program after you chose it");
        QTest::newRow("ESP made") << QStringLiteral("ESP") << false << QStringLiteral("Otro programa creó");
        QTest::newRow("ESP changed") << QStringLiteral("ESP") << true << QStringLiteral("Otro programa cambió");
    }

    void theQuestionAboutAChosenFileSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, there);
        QFETCH(QString, asked);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        app()->ChangeLanguage();
        const QString path = file(QStringLiteral("chosen.mjf"));
        if (there)
            writeFile(path, catalogFile());
        // The choice is made before the other process writes the file.
        General::ChosenFile chosen(path);
        QCOMPARE(TestSupport::inOtherProgram([&] {
                     QFile made(path);
                     return made.open(QIODevice::WriteOnly) && made.write(recordingJob("elsewhere")) > 0 ? 0 : 1;
                 }),
                 0);
        // Real message boxes for this part. The recording prompts are put back before any check
        // can end the test.
        Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
        QString shown;
        bool pictured = false;
        // The handler records the text and a screenshot, then answers No.
        whenModal<QMessageBox>(this, [&](QMessageBox *box) {
            shown = box->text();
            pictured = TestSupport::saveScreenshot(
                box, QStringLiteral("designer-chosen-file-%1-%2").arg(there ? QStringLiteral("changed") : QStringLiteral("made"), language));
            box->button(QMessageBox::No)->click();
        });
        int writes = 0;
        // The write callback must run once. After No there is no result, and the file still holds
        // what the other program wrote.
        const std::optional<Fs::WriteResult> written = chosen.write([&](const Fs::Expected &expected) {
            ++writes;
            return Fs::writeAtomically(path, [](QIODevice &out) { return out.write("mine") == 4; }, expected);
        });
        Outside::Prompts::install(m_prompts);
        QVERIFY(pictured);
        QVERIFY2(shown.contains(asked) && shown.contains(path), qPrintable(shown));
        QVERIFY(!written);
        QCOMPARE(writes, 1);
        QCOMPARE(readAll(path), recordingJob("elsewhere"));
    }

    void aNewJobHostsItsControlAndSavesThroughTheDialog()
    {
        const auto doc = newJob();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), QStringLiteral("Document #1 - TEST [RECORDING]"));
        frmJob *job = doc->Window();
        QVERIFY(job);
        QCOMPARE(job->windowTitle(), doc->Caption());
        const QStringList calls = controlCalls(job);
        // The control is first told the type's data folder, then initialised, given the data and
        // shown, in that order.
        QCOMPARE(calls.mid(0, 4), QStringList({QStringLiteral("SetPathData(") + file(QStringLiteral("Jobs/Test")) +
                                                   QLatin1Char(')'),
                                               QStringLiteral("InitControl"), QStringLiteral("SetData"),
                                               QStringLiteral("ShowData")}));

        // The exchange text the control got, byte for byte.
        const Ilbrand::cSettings settings;
        // The exchange document is rebuilt from the settings with the job's own node wrapped in
        // FreeDefinition, and compared with what the window produced as text.
        JobControl::JobDataExchange expected;
        expected.Create(settings.GetPathDataExchange());
        expected.SetJobFromFile(0);
        expected.SetLanguage(settings.GetCurrentLanguage());
        expected.SetPathData(settings.GetPathDataExchange());
        expected.SetPathApplication(settings.GetPathApplication() + QStringLiteral("/test_designer_shell_job"));
        expected.SetPathFunctions(settings.GetPathFunctions());
        expected.SetFunctionsExeName(settings.GetFunctionsExeName());
        expected.SetFunctionsAppId(settings.GetFunctionsAppId());
        Xml::Node wrapper = settings.GetNewNode(1, QStringLiteral("FreeDefinition"));
        wrapper.appendChild(std::get<std::shared_ptr<Castowe::cJob>>(doc->GetObject())->GetJobNodeXML().cloneNode(true));
        expected.SetFreeDefinition(wrapper);
        QCOMPARE(job->DataExchangeText(), expected.GetDataExchangeXML().xml());
        // The window opens large enough for its control, within the MDI area.
        const QSize room = window()->mdiArea()->viewport()->size();
        // The window is at least 640 by 480, or the control's hint if that is larger, and never
        // beyond the MDI viewport. A width above 640 shows that the hint decided the size, not the
        // floor.
        QCOMPARE(job->size(), job->sizeHint().expandedTo(QSize(640, 480)).boundedTo(room));
        QVERIFY(job->width() > 640);
        QVERIFY(TestSupport::saveScreenshot(job, QStringLiteral("frmJob")));

        // A change in the control marks the document modified.
        QVERIFY(!doc->Modified());
        QTest::keyClicks(job->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("first"));
        QVERIFY(doc->Modified());

        // A control that refuses the save: nothing is asked, nothing written.
        job->findChild<QWidget *>(QStringLiteral("Embedded"))->setProperty("validateResult", false);
        // The control refuses validation, so the save stops before any dialog.
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY(m_prompts->questions().isEmpty());
        job->findChild<QWidget *>(QStringLiteral("Embedded"))->setProperty("validateResult", true);

        // Saved through the dialog: the proposal is the caption without blanks in the
        // application folder; a name without extension gets ".mjf".
        const QString target = file(QStringLiteral("nightly"));
        m_prompts->answerSave(target);
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QCOMPARE(m_prompts->questions().size(), 1);
        // The proposal is the caption with blanks removed: "Document #1 - TEST [RECORDING]"
        // becomes "Document#1-TEST[RECORDING]". The answered name "nightly" then gets ".mjf"
        // appended.
        QCOMPARE(QFileInfo(m_prompts->questions().first().dialog.fileName).fileName(),
                 QStringLiteral("Document#1-TEST[RECORDING]"));
        QCOMPARE(m_prompts->questions().first().dialog.filter, QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf"));
        const QString saved = target + QStringLiteral(".mjf");
        QCOMPARE(doc->Caption(), saved);
        QCOMPARE(job->windowTitle(), saved);
        QVERIFY(!doc->Modified());
        QVERIFY(readAll(saved).contains("<Recording><Text>first</Text></Recording>"));
        QVERIFY(readAll(saved).contains("TEST]]></Type>"));
        QVERIFY(app()->ExistFileInApp(saved));
        // A completed save also lists the file in the application, puts it first in the recent
        // list and stores its folder as the last one saved to.
        QCOMPARE(app()->MRU().Entries().first(), saved);
        QCOMPARE(Ilbrand::cSettings().GetPathLastSaved(), m_home->path());

        // From now on the job saves without a dialog; the calls reach the control in order.
        m_prompts->clear();
        QTest::keyClicks(job->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("+"));
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY(m_prompts->questions().isEmpty());
        QVERIFY(readAll(saved).contains("<Text>first+</Text>"));
        // Five calls: the refused save only validated, and each of the two saves validated and
        // then took the data.
        QCOMPARE(controlCalls(job).filter(QRegularExpression(QStringLiteral("^(Validate|GetData)$"))),
                 QStringList({QStringLiteral("Validate"), QStringLiteral("Validate"), QStringLiteral("GetData"),
                              QStringLiteral("Validate"), QStringLiteral("GetData")}));
    }

    void aSaveShowsTheBusyCursorUntilItEnds_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::addColumn<QString>("folder");
        QTest::newRow("saved") << QString() << QString();
        QTest::newRow("the control fails") << QStringLiteral("GetData") << QString();
        QTest::newRow("the write fails") << QString() << QStringLiteral("gone/");
    }

    // The busy cursor shows while the job is taken from its control and written, and goes when
    // the save ends, also when it fails; the control checks the job under the normal pointer,
    // since a refusal comes in a box.
    void aSaveShowsTheBusyCursorUntilItEnds()
    {
        QFETCH(QString, failOn);
        QFETCH(QString, folder);
        const auto doc = newJob();
        QWidget *control = doc->Window()->findChild<QWidget *>(QStringLiteral("Embedded"));
        QTest::keyClicks(doc->Window()->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("x"));
        QVERIFY(!QGuiApplication::overrideCursor());
        control->setProperty("failOn", failOn);
        // The window shows the busy cursor while it opens too.
        control->setProperty("busyCalls", QStringList());
        // failOn makes the control fail the named call. A "gone/" folder that does not exist makes
        // the write fail instead.
        m_prompts->answerSave(file(folder + QStringLiteral("job.mjf")));
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        // Only a failed save leaves the document modified.
        QCOMPARE(doc->Modified(), !failOn.isEmpty() || !folder.isEmpty());
        // Only GetData runs under the busy cursor; Validate, whose refusal comes in a box, runs
        // without it.
        QCOMPARE(control->property("busyCalls").toStringList(), QStringList{QStringLiteral("GetData")});
        // The cursor is restored in every row, also when the save failed.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void aFailedWriteLeavesTheDocumentAsItWas()
    {
        const auto doc = newJob();
        QTest::keyClicks(doc->Window()->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("x"));
        const QString caption = doc->Caption();

        // A folder that has gone.
        m_prompts->answerSave(file(QStringLiteral("gone/job.mjf")));
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        // One box, raised by the document's save with its trail. Caption, window title, modified
        // state and the listing under the old caption all stay.
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().contains(QLatin1String("cDocJob.cDocument_DocSave()")), qPrintable(boxes().first()));
        QCOMPARE(doc->Caption(), caption);
        QCOMPARE(doc->Window()->windowTitle(), caption);
        QVERIFY(doc->Modified());
        QVERIFY(app()->ExistFileInApp(caption));

        // A read-only file, by its permission bits (which bind root too): the message, and the
        // old file stays.
        const QString locked = file(QStringLiteral("locked.mjf"));
        writeFile(locked, "<old/>");
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner));
        m_prompts->clear();
        m_prompts->answerSave(locked);
        // The replace question comes first and is answered Yes; the refusal follows.
        m_prompts->answerMsgBox(Outside::vbYes); // replace it?
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QCOMPARE(boxes(), QStringList({Outside::Prompts::replaceQuestion(locked),
                                       QStringLiteral("The file is read-only. The document was not saved.")}));
        QCOMPARE(readAll(locked), QByteArray("<old/>"));
        QCOMPARE(doc->Caption(), caption);
        QVERIFY(doc->Modified());

        // The path of another open document: the message, then the dialog again with that name.
        const QString other = file(QStringLiteral("other.mjf"));
        writeFile(other, recordingJob("<Recording><Text>o</Text></Recording>"));
        openJob(other);
        // Opening the other job made it active, so the changed document is brought back before
        // saving.
        app()->oNotifier()->DocActivate(doc->DocKey());
        m_prompts->clear();
        m_prompts->answerSave(other);
        m_prompts->answerMsgBox(Outside::vbYes);
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        // Saving onto another open document's path is refused, and the dialog comes again
        // proposing that same path.
        QCOMPARE(boxes().last(), QStringLiteral("A document with that name is open. Please choose another name."));
        const auto &questions = m_prompts->questions();
        QCOMPARE(questions.last().kind, AnsweringPrompts::Kind::Save);
        QCOMPARE(questions.last().dialog.fileName, other);
        QCOMPARE(doc->Caption(), caption);
    }

    // Another program edited the open job's file, and publishes it (a real process writes its
    // server record into it) while the save's question about that edit is up: Yes does not write
    // over the publication; the question comes again, naming its server, and a second Yes saves
    // the document, the other program's entry set aside beside the file and named once in the log.
    void aFilePublishedWhileTheSaveAsksIsAskedAboutAgain()
    {
        const QString path = file(QStringLiteral("published.mjf"));
        // The file on disk has no server record, so the one the other program adds is the only
        // publication.
        const QByteArray unpublished =
            recordingJob("<Recording><Text>t</Text></Recording>").replace("<Server><ServerId>S1</ServerId></Server>", "");
        writeFile(path, unpublished);
        const auto doc = openJob(path);
        QVERIFY(doc && doc->Window());
        QTest::keyClicks(doc->Window()->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("x"));
        // The file changes behind the open document, so saving must ask.
        writeFile(path, QByteArray(unpublished).replace("<Text>t</Text>", "<Text>edited elsewhere</Text>"));

        const QString url = QStringLiteral("http://127.0.0.1:9/sync");
        QByteArray published;
        QByteArray atSecondQuestion;
        // At the first question the other process publishes job 7 to the URL. At the second the
        // file is only read, to show that the first Yes wrote nothing.
        m_prompts->whileUp = [&] {
            if (!published.isEmpty()) {
                atSecondQuestion = readAll(path);
                return;
            }
            QCOMPARE(publishElsewhere(path, url, 7), 0);
            published = readAll(path);
        };
        // Two Yes answers are queued, one for each question.
        m_prompts->answerMsgBox(Outside::vbYes);
        m_prompts->answerMsgBox(Outside::vbYes);
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        m_prompts->whileUp = {};

        const QString question = QStringLiteral("\"%1\" was changed by another program since it was opened or saved "
                                                "here. Do you want to save over it?")
                                     .arg(path);
        const QString namesServer =
            QStringLiteral("The file records a publication to %1 that this document does not hold").arg(url);
        QCOMPARE(boxes().size(), 2);
        // The first question knows nothing of the publication; the second names its server.
        QVERIFY2(boxes().first().startsWith(question) && !boxes().first().contains(url), qPrintable(boxes().first()));
        QVERIFY2(boxes().last().startsWith(question) && boxes().last().contains(namesServer), qPrintable(boxes().last()));
        QVERIFY(published.contains("<JobId>7</JobId>") && published.contains("<Text>edited elsewhere</Text>"));
        QCOMPARE(atSecondQuestion, published);

        // After the second Yes the document's "tx" is saved without the job 7 record. That record
        // survives, byte for byte as published, in the one hidden .ilbkept file beside the job.
        QVERIFY(!doc->Modified());
        const QByteArray saved = readAll(path);
        QVERIFY2(saved.contains("<Text>tx</Text>") && !saved.contains("<JobId>7</JobId>"), saved.constData());
        const QStringList kept = QDir(m_home->path()).entryList({QStringLiteral("*.ilbkept")}, QDir::Files | QDir::Hidden);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readAll(file(kept.first())), published);
        const QByteArray named = QStringLiteral("job 7 on %1 (\"Night run\", published from \"%2\") is not recorded in "
                                                "any file")
                                     .arg(url, path)
                                     .toUtf8();
        // The log names the set-aside entry exactly once, by job id, URL, description and path.
        QCOMPARE(readAll(Outside::ErrorLogger::logPath(General::logBasePath())).count(named), 1);
    }

    // Save and Save As onto a file that is read-only by its permission bits are refused with
    // the document's message, as root too: the file, the caption and the changes stay.
    void savingOntoAReadOnlyFileIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("job, its own file") << QStringLiteral("own.mjf") << false;
        QTest::newRow("catalog, its own file") << QStringLiteral("own.mcf") << false;
        QTest::newRow("job, save as") << QStringLiteral("job.mjf") << true;
        QTest::newRow("catalog, save as") << QStringLiteral("catalog.mcf") << true;
    }

    void savingOntoAReadOnlyFileIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, saveAs);
        const QString path = file(name);
        const auto doc = openDocument(path);
        change(doc);
        // Save As targets a new locked file holding "<old/>"; Save targets the document's own
        // file.
        const QString locked = saveAs ? file(QStringLiteral("locked-") + name) : path;
        if (saveAs)
            writeFile(locked, "<old/>");
        const QByteArray before = readAll(locked);
        // Readable by owner and group only, so the permission bits refuse the write.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        m_prompts->clear();
        if (saveAs) {
            m_prompts->answerSave(locked);
            m_prompts->answerMsgBox(Outside::vbYes); // replace it?
        }
        app()->oToolMain_ToolClick(saveAs ? QStringLiteral("ID_SaveAs") : QStringLiteral("ID_Save"));
        QVERIFY(!boxes().isEmpty());
        // The refusal is the last box, and the file, the caption and the modified state all stay.
        QCOMPARE(boxes().last(), QStringLiteral("The file is read-only. The document was not saved."));
        QCOMPARE(readAll(locked), before);
        QCOMPARE(doc->Caption(), path);
        QVERIFY(modified(doc));
    }

    void anOpenedJobIsCheckedAndItsChangeListKeptUntilASaveCompletes()
    {
        // Not installed: both values in the message, nothing opened.
        const QString unknown = file(QStringLiteral("unknown.mjf"));
        writeFile(unknown, recordingJob("<Recording><Text>u</Text></Recording>", "OTHER"));
        // A job of a type with no installed editor is refused with both values on CR-separated
        // lines, and no document is kept.
        app()->AppDocOpenByParameter(unknown);
        QCOMPARE(boxes(), QStringList{QStringLiteral("No editor is installed for this job type.\rJob Type : OTHER\r"
                                                     "Job Interface Type : RECORDING")});
        QCOMPARE(app()->Documents().Count(), 0);

        // The control hands back the change list it found in the job.
        const QString path = file(QStringLiteral("panel.mjf"));
        const QByteArray changes = "<ItemsChange><Data><id>A</id><TraceTime>1</TraceTime><ActivityTime>0</ActivityTime>"
                                   "<CountInstanceActivity>0</CountInstanceActivity></Data></ItemsChange>";
        writeFile(path, recordingJob("<Recording><Text>p</Text>" + changes + "</Recording><VistrelControlPanel>"
                                     "<BusinessProcess><Activities><Activity><ActId>A</ActId><Control>"
                                     "<TraceTime>0</TraceTime><ActivityTime>0</ActivityTime>"
                                     "<CountInstanceActivity>0</CountInstanceActivity></Control></Activity>"
                                     "</Activities><AllControl><TraceTime>1</TraceTime>"
                                     "<ActivityTime>1</ActivityTime><CountInstanceActivity>1</CountInstanceActivity>"
                                     "</AllControl></BusinessProcess></VistrelControlPanel>"));
        m_prompts->clear();
        const auto doc = openJob(path);
        QVERIFY(doc && doc->Window());
        QCOMPARE(controlCalls(doc->Window()).at(0), QStringLiteral("SetPathData(") + file(QStringLiteral("Jobs/Test")) +
                                                        QLatin1Char(')'));
        // A cancelled Save As keeps the list; the servers stay with the job.
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        // No file name is queued, so the dialog, which proposes the file's own path, is cancelled.
        // The control's change list is already gathered in the window and not in the document.
        QCOMPARE(m_prompts->questions().last().dialog.fileName, path);
        QCOMPARE(doc->Window()->mszVistrel, 1);
        QCOMPARE(doc->Window()->mszUserChoose, QString::fromUtf8(changes));
        QVERIFY(!doc->GetDocumentAsXML().contains(QLatin1String("ItemsChange")));
        // A completed save applies the gathered list to the stored definition and clears it.
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY(doc->Window()->mszUserChoose.isEmpty());
        const QByteArray written = readAll(path);
        QVERIFY(written.contains("<Activity><ActId>A</ActId>"));
        // The stored AllControl values were 1 and are written as 0 once the list is applied; the
        // S1 server stays.
        QVERIFY2(written.contains("<AllControl><TraceTime>0</TraceTime><ActivityTime>0</ActivityTime>"
                                  "<CountInstanceActivity>0</CountInstanceActivity></AllControl>"),
                 written.constData());
        QVERIFY(written.contains("<ServerId>S1</ServerId>"));

        // Save As writes a copy without server records.
        const QString copy = file(QStringLiteral("copy.mjf"));
        m_prompts->answerSave(copy);
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        QCOMPARE(doc->Caption(), copy);
        // The copy drops every server record, while the original keeps S1.
        QVERIFY(!readAll(copy).contains("ServerId"));
        QVERIFY(readAll(path).contains("<ServerId>S1</ServerId>"));

        // A job written without a server list is copied all the same.
        const QString bare = file(QStringLiteral("bare.mjf"));
        QByteArray text = recordingJob("<Recording><Text>b</Text></Recording>");
        const qsizetype start = text.indexOf("<Synchronize>");
        // sizeof counts the terminating null, so subtracting one gives the tag's length. The
        // removal runs from <Synchronize> through its closing tag.
        text.remove(start, text.indexOf("</Synchronize>") + qsizetype(sizeof("</Synchronize>") - 1) - start);
        writeFile(bare, text);
        const auto bareDoc = openJob(bare);
        QVERIFY(bareDoc && bareDoc->Window());
        const QString bareCopy = file(QStringLiteral("bare-copy.mjf"));
        m_prompts->clear();
        m_prompts->answerSave(bareCopy);
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        // A job without a server list is copied without any box.
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('|'))));
        QCOMPARE(bareDoc->Caption(), bareCopy);
        QVERIFY(readAll(bareCopy).contains("<Text>b</Text>"));
    }

    void closingAModifiedJobAsksFirst()
    {
        const auto doc = newJob();
        QPointer<frmJob> job = doc->Window();
        QTest::keyClicks(job->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("x"));

        // The window's close button with Cancel: everything stays.
        m_prompts->answerMsgBox(Outside::vbCancel);
        job->close();
        // Closing one window offers Cancel, and the prompt quotes the caption.
        QCOMPARE(m_prompts->questions().first().buttons, Outside::vbYesNoCancel + Outside::vbQuestion);
        QCOMPARE(m_prompts->questions().first().prompt,
                 QStringLiteral("Do you want to save the changes to '") + doc->Caption() + QStringLiteral("' ?"));
        QVERIFY(job && job->isVisible());
        QCOMPARE(app()->Documents().Count(), 1);
        // Yes, then a cancelled dialog: still there.
        m_prompts->answerMsgBox(Outside::vbYes);
        // No file name is queued for the dialog this time, so the save is abandoned and the window
        // stays.
        job->close();
        QVERIFY(job && job->isVisible());
        QCOMPARE(app()->Documents().Count(), 1);
        // Closing all: Yes and No only; No drops the changes.
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbNo);
        app()->oToolMain_ToolClick(QStringLiteral("ID_CloseAll"));
        // Closing all offers only Yes and No, and No closes without saving.
        QCOMPARE(m_prompts->questions().first().buttons, Outside::vbYesNo + Outside::vbQuestion);
        // The window goes through deferred deletion, hence the retry.
        QTRY_VERIFY(!job);
        QCOMPARE(app()->Documents().Count(), 0);
        QCOMPARE(app()->ActiveDocument(), nullptr);
    }

    // Yes to the close question and a save that fails (its folder has gone) or is refused (its
    // file has become read-only): the document stays with its window, its changes and its place
    // in the window list, whichever way it was closed; closing all or the application stops
    // there. Once the cause has gone it saves.
    void aSaveThatFailsWhileClosingKeepsTheDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("way"); // a command, or the close box of the document's window or the main window
        QTest::addColumn<bool>("itself"); // the document alone is closed, so it is in front
        QTest::addColumn<bool>("readOnly");
        // Twenty rows: two document kinds, five ways of closing and two causes of failure.
        const struct {
            const char *way;
            bool itself;
        } ways[] = {{"window", true}, {"ID_Close", true}, {"ID_CloseAll", false}, {"ID_Exit", false},
                    {"main window", false}};
        for (const char *name : {"job.mjf", "catalog.mcf"}) {
            for (const auto &way : ways) {
                for (const bool readOnly : {false, true}) {
                    QTest::addRow("%s, %s, %s", name, way.way, readOnly ? "read-only" : "write fails")
                        << QString::fromLatin1(name) << QString::fromLatin1(way.way) << way.itself << readOnly;
                }
            }
        }
    }

    void aSaveThatFailsWhileClosingKeepsTheDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, way);
        QFETCH(bool, itself);
        QFETCH(bool, readOnly);
        const QString folder = file(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(name);
        // The document lives in a folder of its own, so removing the folder makes the write fail.
        const auto doc = openDocument(path);
        // Another document after it, which closing all would close next; in front unless the
        // document itself is closed.
        openDocument(file(QStringLiteral("other.mjf")));
        if (itself)
            activate(doc);
        change(doc);
        // A guarded pointer, so a deleted window reads as null.
        QPointer<DocumentWindow> shown = windowOf(doc);
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        else
            QVERIFY(QDir(folder).removeRecursively());

        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        if (way == QLatin1String("window"))
            shown->close();
        else if (way == QLatin1String("main window"))
            window()->close();
        else
            app()->oToolMain_ToolClick(way);
        // First the close question, then the failure. Closing may proceed through events, hence
        // the retry.
        QTRY_COMPARE(boxes().size(), 2);
        if (readOnly)
            QCOMPARE(boxes().last(), QStringLiteral("The file is read-only. The document was not saved."));
        else
            QVERIFY2(boxes().last().contains(QLatin1String(".cDocument_DocSave()")), qPrintable(boxes().last()));
        // Everything stays: the window, the listing, the changes, both documents, the main window,
        // the document's window in front and the first recent-files entry.
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(app()->Documents().Find(doc->DocKey()), doc);
        QVERIFY(modified(doc));
        QVERIFY(app()->ExistFileInApp(path));
        QCOMPARE(app()->Documents().Count(), 2);
        QVERIFY(window()->isVisible());
        QCOMPARE(window()->mdiArea()->currentSubWindow(), shown.data());
        QVERIFY(window()->toolBarView()->action(QStringLiteral("ID_MRU1"))->isVisible());

        // With the cause gone, a plain Save succeeds without boxes and writes the right root
        // element.
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        else
            QVERIFY(QDir().mkpath(folder));
        m_prompts->clear();
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('|'))));
        QVERIFY(!modified(doc));
        QVERIFY(readAll(path).startsWith(path.endsWith(QLatin1String(".mcf")) ? "<Catalog>" : "<JobDefinition>"));
    }

    // The close question of closing all or the application offers Yes and No, in the real
    // message box; Escape or its close box stops the round at that document, still changed;
    // Yes and No keep their meaning.
    void escapeOnTheCloseQuestionStopsClosingAll_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("exits"); // the application ends once every document is closed
        QTest::addColumn<QString>("answer");
        for (const bool exits : {false, true}) {
            const char *command = exits ? "ID_Exit" : "ID_CloseAll";
            for (const char *answer : {"Escape", "close box", "No", "Yes"})
                QTest::addRow("%s, %s", command, answer) << QString::fromLatin1(command) << exits
                                                         << QString::fromLatin1(answer);
        }
    }

    void escapeOnTheCloseQuestionStopsClosingAll()
    {
        QFETCH(QString, command);
        QFETCH(bool, exits);
        QFETCH(QString, answer);
        // Real boxes, so the question's visible buttons and its close box can be used.
        Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
        const QString path = file(QStringLiteral("asked.mjf"));
        const auto doc = openDocument(path);
        const QByteArray stored = readAll(path);
        // A second document keeps the round going after the asked one.
        openDocument(file(QStringLiteral("next.mjf")));
        change(doc);
        QStringList buttons;
        whenModal<QMessageBox>(this, [&](QMessageBox *box) {
            // Only visible buttons are read; the question must offer Yes and No alone.
            for (const QPushButton *button : box->findChildren<QPushButton *>()) {
                if (button->isVisible())
                    buttons.append(button->text());
            }
            if (answer == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (answer == QLatin1String("close box"))
                box->close();
            else
                box->button(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        app()->oToolMain_ToolClick(command);
        QCOMPARE(buttons, QStringList({QStringLiteral("&Yes"), QStringLiteral("&No")}));
        // Yes saves "tx"; every other answer leaves the file byte for byte as it was.
        if (answer == QLatin1String("Yes"))
            QVERIFY(readAll(path).contains("<Text>tx</Text>"));
        else
            QCOMPARE(readAll(path), stored);
        // Yes and No let the round finish: all documents close, and ID_Exit ends the application.
        // Escape or the close box stop at the changed document, which keeps its window and changes
        // beside the other document.
        if (answer == QLatin1String("Yes") || answer == QLatin1String("No")) {
            if (exits)
                QTRY_VERIFY(!app());
            else
                QCOMPARE(app()->Documents().Count(), 0);
            return;
        }
        QCOMPARE(app()->Documents().Find(doc->DocKey()), doc);
        QVERIFY(windowOf(doc) && windowOf(doc)->isVisible());
        QVERIFY(modified(doc));
        QCOMPARE(app()->Documents().Count(), 2);
    }

    // Tiling and cascading never squeeze a job window below the smallest size it can show.
    void arrangingKeepsEachJobWindowAtItsSmallestSize()
    {
        QList<DocumentWindow *> windows;
        for (const char *name : {"first.mjf", "second.mjf", "third.mjf"})
            windows.append(windowOf(openDocument(file(QLatin1String(name)))));
        // An area too small for three of them in a row or a column.
        const QSize smallest = windows.first()->minimumSizeHint();
        // The main window's size minus its viewport is the frame. Adding twice the smallest window
        // gives a viewport two smallest windows wide and high, too small for three in a row or a
        // column.
        window()->resize(window()->size() - window()->mdiArea()->viewport()->size() + smallest * 2);
        QTRY_VERIFY(window()->mdiArea()->viewport()->height() < 3 * smallest.height());
        // After each arrangement in turn, every window must be at least its minimum size hint.
        for (const char *id : {"ID_TileHorizontally", "ID_TileVertically", "ID_Cascade"}) {
            app()->oToolMain_ToolClick(QLatin1String(id));
            for (const DocumentWindow *shown : windows) {
                const QSize least = shown->minimumSizeHint();
                QVERIFY2(shown->width() >= least.width() && shown->height() >= least.height(),
                         qPrintable(QLatin1String(id) + QStringLiteral(": ") + shown->windowTitle()));
            }
            QVERIFY(TestSupport::saveScreenshot(window(), QStringLiteral("designer-arranged-") + QLatin1String(id)));
        }
    }

    // The "Window" menu marks the active document's entry alone, as the active window changes.
    void theWindowMenuMarksTheActiveWindowAlone()
    {
        QList<std::shared_ptr<cDocument>> docs;
        for (const char *name : {"first.mjf", "second.mcf", "third.mjf"})
            docs.append(openDocument(file(QLatin1String(name))));
        // The last one opened is active at first. Activating a window, picking one from the menu
        // and closing the active one each move the single mark.
        QCOMPARE(markedWindows(), QStringList{docs[2]->Caption()});
        activate(docs[0]);
        QCOMPARE(markedWindows(), QStringList{docs[0]->Caption()});
        // Through its entry in the menu.
        window()->toolBarView()->action(docs[1]->Caption())->trigger();
        QTRY_COMPARE(app()->ActiveDocument(), docs[1]);
        QCOMPARE(markedWindows(), QStringList{docs[1]->Caption()});
        // The active one closes: the window that comes forward is marked.
        app()->oToolMain_ToolClick(QStringLiteral("ID_Close"));
        QTRY_VERIFY(app()->ActiveDocument() && app()->ActiveDocument() != docs[1]);
        QCOMPARE(markedWindows(), QStringList{app()->ActiveDocument()->Caption()});
    }

    void aJobWhoseControlCannotBeMadeKeepsNoWindow()
    {
        const auto doc = newJob(QStringLiteral("GONE"));
        QVERIFY(doc);
        // The failure names the missing control and the trail through InitData and Form_Activate.
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().contains(QLatin1String("No.Such.Control")), qPrintable(boxes().first()));
        QVERIFY2(boxes().first().contains(QLatin1String(" frmJob.InitData()  frmJob.Form_Activate() ")),
                 qPrintable(boxes().first()));
        // The window goes, but the document stays listed.
        QTRY_VERIFY(!doc->Window());
        QCOMPARE(app()->Documents().Count(), 1);
        // It cannot be saved, and closes.
        m_prompts->clear();
        // Its save only raises a box, and Close then removes the document.
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QCOMPARE(boxes().size(), 1);
        app()->oToolMain_ToolClick(QStringLiteral("ID_Close"));
        QCOMPARE(app()->Documents().Count(), 0);
    }

    void anIconWithoutAPointIsSkipped()
    {
        // An icon value without a point is skipped without any box, and the window still opens.
        EndAndRestartWithIcon(QStringLiteral("NoPointHere"));
        const auto doc = newJob();
        QVERIFY(doc->Window());
        QVERIFY(boxes().isEmpty());
        // The new value names a .bmp that is never made. The check requires the window to show the
        // red picture saved as Icons.ico in the home.
        EndAndRestartWithIcon(file(QStringLiteral("Icons.old/Recording.bmp")));
        QVERIFY(QDir().mkpath(file(QStringLiteral("Icons.old"))));
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // Written after the restart and before the job is made.
        QVERIFY(picture.save(file(QStringLiteral("Icons.ico")), "ICO"));
        const auto withIcon = newJob();
        QVERIFY(boxes().isEmpty());
        QCOMPARE(withIcon->Window()->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    }

    void aCatalogOpensItsWindowAndSavesAsACatalogFile()
    {
        // The row is chosen by interface type SENSOR and type CATALOG, then confirmed with OK
        // instead of a double-click.
        whenModal<frmDocSelector>(this, [](frmDocSelector *selector) {
            auto *grid = selector->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (grid->item(row, 1)->text() == QLatin1String("SENSOR") && grid->item(row, 0)->text() == QLatin1String("CATALOG"))
                    grid->selectRow(row);
            }
            selector->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        });
        app()->AppDocNew();
        const auto doc = std::dynamic_pointer_cast<cDocCatalog>(app()->ActiveDocument());
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), QStringLiteral("Document #1 - CATALOG [SENSOR]"));
        QCOMPARE(doc->Window()->CatalogType, QStringLiteral("SENSOR"));
        // Operation is 0 for a new catalog and 1 once the catalog is opened from its file.
        QCOMPARE(doc->Window()->Operation, 0);
        QVERIFY(TestSupport::saveScreenshot(doc->Window(), QStringLiteral("frmCatalog")));

        // Saved under a name with another extension: ".mcf" follows it.
        m_prompts->answerSave(file(QStringLiteral("sensors.txt")));
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        // ".mcf" is appended after ".txt" instead of replacing it.
        const QString saved = file(QStringLiteral("sensors.txt.mcf"));
        QCOMPARE(doc->Caption(), saved);
        QCOMPARE(m_prompts->questions().first().dialog.filter, QStringLiteral("MORVEX Catalog Files (*.mcf)|*.mcf"));
        QVERIFY(readAll(saved).contains("SENSOR"));

        // Save As onto its own path is refused.
        m_prompts->clear();
        m_prompts->answerSave(saved);
        m_prompts->answerMsgBox(Outside::vbYes);
        // Save As onto the catalog's own open path is refused, as for any open document.
        app()->oToolMain_ToolClick(QStringLiteral("ID_SaveAs"));
        QCOMPARE(boxes().last(), QStringLiteral("A document with that name is open. Please choose another name."));
        QCOMPARE(doc->Caption(), saved);

        // A job the catalog asks for opens through the application.
        const QString jobPath = file(QStringLiteral("asked.mjf"));
        writeFile(jobPath, recordingJob("<Recording><Text>a</Text></Recording>"));
        // The window's OpenJob signal opens the job through the application as a second document,
        // and closing all then removes both.
        emit doc->Window()->OpenJob(jobPath);
        QCOMPARE(app()->Documents().Count(), 2);
        app()->oToolMain_ToolClick(QStringLiteral("ID_CloseAll"));
        QCOMPARE(app()->Documents().Count(), 0);

        // Opened again from its file.
        app()->AppDocOpenByParameter(saved);
        const auto opened = std::dynamic_pointer_cast<cDocCatalog>(app()->ActiveDocument());
        QVERIFY(opened);
        QCOMPARE(opened->Window()->Operation, 1);
        QCOMPARE(opened->Window()->CatalogType, QStringLiteral("SENSOR"));
    }

private:
    void EndAndRestartWithIcon(const QString &icon)
    {
        // The icon is rewritten while no application runs; Main then starts again with the prompts
        // cleared.
        General::EndApplication();
        QCoreApplication::processEvents();
        const QString list = file(QStringLiteral("Jobs/Jobs.xml"));
        QByteArray text = readAll(list);
        // The search starts from the TEST entry's ExeName, so the GONE entry's icon is not
        // touched. 9 is the length of "<JobIcon>", so the replaced range is exactly the old value
        // between the tags.
        const qsizetype start = text.indexOf("<JobIcon>", text.indexOf("<ExeName>Tests.RecordingControl"));
        const qsizetype end = text.indexOf("</JobIcon>", start);
        text.replace(start + 9, end - start - 9, icon.toUtf8());
        writeFile(list, text);
        m_prompts->clear();
        QVERIFY(General::Main());
    }
};

// Creates the application object the widgets need and runs each private slot as a test function,
// with init and cleanup around each one.
QTEST_MAIN(JobDocumentTest)
#include "JobDocumentTest.moc"
