// The publishing dialog as the designer's Synchronize command shows it, against the real
// synchronization service.
#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/server/InstallSynchronization.h"
#include "designer/server/PublishingJournal.h"
#include "designer/server/frmSyncOrganizations.h"
#include "designer/server/frmSynchronization.h"
#include "designer/shell/CommandLine.h"
#include "designer/shell/DateTimeParts.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocCatalog.h"
#include "designer/shell/cDocJob.h"
#include "designer/shell/frmJob.h"
#include "model/cCatalog.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cJobsCatalog.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/PendingFile.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/ErrorLogger.h"
#include "platform/outside/QtPrompts.h"
#include "platform/xml/Dom.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/designer/server/RecordHolder.h"
#include "tests/support/QueuedWork.h"
#include "settings/cSettings.h"
#include "tests/support/ChildCode.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::SyncFault;

namespace {

// The user and password that init() registers with the service. The service stores the user as
// first name Ana and last name Ruiz, which the tree shows as "Ruiz,Ana".
const QString User = QStringLiteral("ana");
const QString Password = QStringLiteral("s3cret-pw");

// A file that cannot be opened reads as an empty array, so comparisons against a missing file see
// empty content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A description with a single default English entry. The same call builds the text that is
// replaced when a job's description is emptied.
QByteArray description(const QByteArray &text)
{
    return "<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default><Description>" + text +
           "</Description></Language></Languages></Description>";
}

// A job of the recording control's type.
QByteArray recordingJob(const QByteArray &text)
{
    // Type TEST and subtype RECORDING match the job type that installJobType registers. The text
    // appears twice, in the description and in the Recording Text, which is why a published job
    // holds the long text twice.
    return "<JobDefinition><Definition><Type>TEST</Type><SubType>RECORDING</SubType>"
           "<ExecutionEngine>TEST</ExecutionEngine><Properties>" +
           description(text) +
           "</Properties><Synchronize><Servers/></Synchronize></Definition><Schedule/><Documentation/>"
           "<FreeDefinition><Recording><Text>" +
           text + "</Text></Recording></FreeDefinition></JobDefinition>";
}

// How often `part` stands in `text`, apart.
int occurrences(const QByteArray &text, const QByteArray &part)
{
    // Counts matches that do not overlap: the search resumes after the end of each match, so "aa"
    // in "aaaa" counts 2, not 3.
    int found = 0;
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size()))
        ++found;
    return found;
}

QStringList texts(QTreeWidget *tree)
{
    // The iterator walks every item depth first, so index 1 is the document line, 2 is the last
    // update and 3 is the user, with any organizations after those.
    QStringList shown;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        shown.append((*it)->text(0));
    return shown;
}

QString recordOf(const Castowe::cJobServers &servers, const QString &url)
{
    // A server that has no record gives an empty string, so absence and presence compare as plain
    // text.
    const auto record = servers.GetServer(url);
    return record ? record->GetXMLNode().xml() : QString();
}

} // namespace

class SynchronizationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::unique_ptr<TestSupport::SyncService> m_service;
    std::shared_ptr<AnsweringPrompts> m_prompts;
    QTemporaryDir m_plugins;
    std::unique_ptr<JobControl::PluginRegistry> m_registry;
    std::unique_ptr<QSignalSpy> m_syncJobs;

    cApplication *app() { return General::App(); }
    QString file(const QString &name) { return m_home->filePath(name); }
    QString url() const { return m_service->baseUrl(); }

    void installJobType()
    {
        // Appends an entry before the closing tag of the folder's Jobs.xml. It names the recording
        // control with its path under this temporary home, so a job of type TEST/RECORDING opens
        // with the plugin loaded in initTestCase.
        QVERIFY(QDir().mkpath(file(QStringLiteral("Jobs/Test"))));
        const QByteArray entry = "<Job><Type>TEST</Type><InterfaceType>RECORDING</InterfaceType><AppId>9</AppId>"
                                 "<Description>Recording</Description><ExeName>Tests.RecordingControl</ExeName>"
                                 "<Path>" + m_home->path().toUtf8() + "/Jobs/Test</Path><JobIcon></JobIcon></Job>";
        const QString list = file(QStringLiteral("Jobs/Jobs.xml"));
        writeFile(list, readAll(list).replace("</Jobs>", entry + "</Jobs>"));
    }

    void connectToService()
    {
        // Connects the application's own synchronizer as the registered user and refreshes the
        // connect tool's state. The login requests are then cleared, so each test sees only its
        // own operations.
        const auto sync = app()->GetSynchronize();
        sync->setUrl(url());
        sync->setUsrId(User);
        sync->setPassword(Password);
        QVERIFY2(sync->Connect(), qPrintable(sync->GetErrorDescription()));
        app()->ChangeStatusConnectTool();
        m_service->clearRecords();
    }

    QStringList operations() const
    {
        QStringList names;
        for (const auto &request : m_service->requests())
            names.append(request.operation);
        return names;
    }

    // The job file night.mjf written and opened in the designer: its document (none when it did
    // not open).
    std::shared_ptr<cDocJob> openNightRun(const QString &path)
    {
        // Writes the job, opens it as the designer would, and returns the active document as a job
        // document, or null when something else is active or nothing opened.
        writeFile(path, recordingJob("Night run"));
        app()->AppDocOpenByParameter(path);
        return std::dynamic_pointer_cast<cDocJob>(app()->ActiveDocument());
    }

    // Publishes the open job as new from the dialog, with the real message boxes, while the service
    // runs `duringUpload` at its upload: the text of the first box and whether its picture
    // `picture` was saved, `whileBoxUp` run before its OK (to answer a box that OK opens, say).
    std::pair<QString, bool> publishNewWithRealBoxes(const QString &picture, const std::function<void()> &duringUpload,
                                                     const std::function<void()> &whileBoxUp = {})
    {
        // The hook captures duringUpload by reference and runs it only at JobAdd, mid-publication.
        // It is cleared before this function returns, so it never outlives that reference.
        m_service->setAnswering([&](const QString &operation) {
            if (operation == QLatin1String("JobAdd"))
                duringUpload();
        });
        // The real Qt prompts replace the recorder so a genuine QMessageBox comes up. The recorder
        // is installed again before returning.
        Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
        QString told;
        bool pictured = false;
        whenModal<QMessageBox>(this, [&](QMessageBox *box) {
            told = box->text();
            pictured = TestSupport::saveScreenshot(box, picture);
            if (whileBoxUp)
                whileBoxUp();
            // whileBoxUp runs before the box's first button is clicked, so it can arm a handler
            // for a question that the click opens.
            box->buttons().constFirst()->click();
        });
        synchronize([&](frmSynchronization *dialog) {
            QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
        });
        Outside::Prompts::install(m_prompts);
        m_service->setAnswering({});
        return {told, pictured};
    }

    // Runs the Synchronize command; `drive` works the dialog, which is closed afterwards.
    void synchronize(const std::function<void(frmSynchronization *)> &drive)
    {
        // whenModal runs the handler once the dialog is modal. The handler lets the dialog fill
        // itself, runs drive, and then clicks Close if drive did not close the dialog. driven
        // catches a command that never showed the dialog.
        bool driven = false;
        whenModal<frmSynchronization>(this, [&](frmSynchronization *dialog) {
            // The dialog fills itself from the event loop once it is up.
            QVERIFY(TestSupport::runQueuedWork());
            drive(dialog);
            driven = true;
            if (dialog->isVisible())
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdClose")), Qt::LeftButton);
        });
        // The tool click blocks in the dialog's modal loop until Close, so everything in drive
        // happens inside this call.
        app()->oToolMain_ToolClick(QStringLiteral("ID_Synchronize"));
        QVERIFY(driven);
    }

    template <class Widget>
    static Widget *child(QWidget *dialog, const char *name)
    {
        // A missing control stops the run at once with its name, instead of dereferencing null
        // further on.
        auto *widget = dialog->findChild<Widget *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

private slots:
    void initTestCase()
    {
        // The process-end hook gets an empty function, so whatever the application passes to it
        // does nothing here.
        General::setProcessEnd([](int) {});
        // The built recording plugin is copied under a fixed file name into a temporary folder.
        // The registry loads from that folder, and job windows use the registry to find controls.
        QVERIFY(QFile::copy(QStringLiteral(RECORDING_PLUGIN), m_plugins.filePath(QStringLiteral("librecording_control.so"))));
        m_registry = std::make_unique<JobControl::PluginRegistry>(m_plugins.path());
        frmJob::setControlRegistry(m_registry.get());
        Gorstel::registerAll();
        installCatalogWindow();
        installSynchronization();
    }

    void init()
    {
        // Each test starts from a fresh home with the recording job type, a service with one known
        // user, recording prompts and the designer started with no command.
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        installJobType();
        m_service = std::make_unique<TestSupport::SyncService>();
        m_service->addUser({User, Password, QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("F"),
                            QStringLiteral("ana@example.org")});
        m_prompts = std::make_shared<AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetCommand(QString());
        QVERIFY(General::Main());
        // The spy counts SyncJob notifications, which the tests treat as one per successful
        // publication.
        m_syncJobs = std::make_unique<QSignalSpy>(app()->oNotifier(), &Outside::ApplicationNotifier::SyncJob);
        connectToService();
    }

    void cleanup()
    {
        // The spy goes first while the notifier still exists. The application is disconnected and
        // ended, and events are processed once so deferred deletions run, before the service and
        // the temporary home go away.
        m_syncJobs.reset();
        if (app()) {
            app()->GetSynchronize()->Disconnect();
            General::EndApplication();
            QCoreApplication::processEvents();
        }
        m_service.reset();
        m_home.reset();
    }

    // Without a mouse: Tab reaches every control of every page of the synchronization dialog, and no two captions share a mnemonic, in either
    // language.
    void theDialogIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void theDialogIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        const QString path = file(QStringLiteral("night.mjf"));
        writeFile(path, recordingJob("Night run"));
        app()->AppDocOpenByParameter(path);
        // It starts as a non-empty fault, so a dialog that never showed fails the check instead of
        // passing with no faults.
        QStringList faults = {QStringLiteral("not shown")};
        QStringList wrap;
        synchronize([&](frmSynchronization *dialog) {
            faults = TestSupport::keyboardFaults(dialog);
            // Tab from the last control goes round to the first tool, and Shift+Tab back.
            auto *close = child<QPushButton>(dialog, "cmdClose");
            // Focus is set with the Tab reason so the wrap-around is measured from the last
            // control: Tab should land on cmdNew, and Backtab should come back to cmdClose.
            close->setFocus(Qt::TabFocusReason);
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                QTest::keyClick(QApplication::focusWidget(), key);
                wrap.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            }
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(wrap, QStringList({QStringLiteral("cmdNew"), QStringLiteral("cmdClose")}));
    }

    // The dialog's window is made at the size and place it is shown at: a window moved or resized
    // between being made and being mapped may be told by a late answer of the window system that
    // it stands at the screen's corner, and its boxes then open there.
    void theDialogsWindowIsMadeWhereItIsShown()
    {
        const QString path = file(QStringLiteral("night.mjf"));
        writeFile(path, recordingJob("Night run"));
        app()->AppDocOpenByParameter(path);
        // The dialog's geometry when its window is made.
        class AtWindow : public QObject {
        public:
            std::optional<QRect> made;

        protected:
            // Only the first WinIdChange of a frmSynchronization is recorded, which is the
            // geometry at the moment its native window is made. Returning false lets every event
            // through unchanged.
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::WinIdChange && !made)
                    if (auto *dialog = qobject_cast<frmSynchronization *>(watched))
                        made = dialog->geometry();
                return false;
            }
        } atWindow;
        // An application-wide filter sees the dialog's events without a pointer to the dialog,
        // which does not exist yet.
        qApp->installEventFilter(&atWindow);
        QRect shown;
        // The shown geometry is read while the dialog is up and modal, and is compared with the
        // geometry at window creation.
        synchronize([&](frmSynchronization *dialog) { shown = dialog->geometry(); });
        qApp->removeEventFilter(&atWindow);
        QVERIFY(atWindow.made);
        QCOMPARE(*atWindow.made, shown);
    }

    void aJobIsPublishedNewThenUpdatedAndItsRecordRemoved()
    {
        const QString path = file(QStringLiteral("night.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        const auto job = std::get<std::shared_ptr<Castowe::cJob>>(doc->GetObject());

        synchronize([&](frmSynchronization *dialog) {
            auto *tree = child<QTreeWidget>(dialog, "treeJob");
            auto *cmdNew = child<QToolButton>(dialog, "cmdNew");
            auto *cmdUpdate = child<QToolButton>(dialog, "cmdUpdate");
            auto *cmdDeleteServer = child<QToolButton>(dialog, "cmdDeleteServer");
            // Page 1 is the job page. A catalog opens on page 0.
            QCOMPARE(child<QTabWidget>(dialog, "ssTabSynchronization")->currentIndex(), 1);
            // Before any publication, the tree shows the server, the job's description without an
            // id, and empty update and user lines.
            QCOMPARE(texts(tree), QStringList({QStringLiteral("Server: ") + url(), QStringLiteral("Job: Night run"),
                                               QStringLiteral("Last Update: "), QStringLiteral("User: ")}));
            QVERIFY(cmdNew->isEnabled());
            QVERIFY(!cmdUpdate->isEnabled());
            QVERIFY(!cmdDeleteServer->isEnabled());
            // The organizations button is only for catalogs, and the progress bar is hidden while
            // nothing runs.
            QVERIFY(child<QToolButton>(dialog, "cmdProfilesOrganizations")->isHidden());
            QVERIFY(child<QProgressBar>(dialog, "panelProgress")->isHidden());

            // New: the server holds the job with its record, and so does the saved file.
            QTest::mouseClick(cmdNew, Qt::LeftButton);
            QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
            // A new job first asks the server for an id and then adds itself. The record, the
            // server's copy and the saved file all hold id 1.
            QCOMPARE(operations(), QStringList({QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
            const QString record = recordOf(*job->oJobServers(), url());
            QVERIFY(record.contains(QStringLiteral("<JobId>1</JobId>")));
            QVERIFY(m_service->jobDefinition(1).contains(QStringLiteral("<JobId>1</JobId>")));
            QVERIFY(readAll(path).contains("<JobId>1</JobId>"));
            QVERIFY(readAll(path).contains("<Text>Night run</Text>"));
            QCOMPARE(m_syncJobs->count(), 1);
            QCOMPARE(texts(tree).at(1), QStringLiteral("Job: 1 - Night run"));
            QVERIFY(texts(tree).at(2).startsWith(QStringLiteral("Last Update: ")));
            // The user line gives the publisher as last name, comma, first name.
            QCOMPARE(texts(tree).at(3), QStringLiteral("User: Ruiz,Ana"));
            QVERIFY(cmdUpdate->isEnabled());
            QVERIFY(cmdDeleteServer->isEnabled());
            QVERIFY(dialog->isEnabled());
            QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("frmSynchronization-job")));

            // Update, then a failing update: the record goes back to the values it had.
            m_service->clearRecords();
            QTest::mouseClick(cmdUpdate, Qt::LeftButton);
            QCOMPARE(operations(), QStringList{QStringLiteral("JobUpdate")});
            QCOMPARE(m_syncJobs->count(), 2);
            // saved is the file after a good update. The failing update below must leave it byte
            // for byte.
            const QByteArray saved = readAll(path);
            // A record keeps whole seconds: stamped as of an earlier second, the record tells a
            // rollback from a failed update's own stamp.
            QString date;
            QString time;
            General::SplitDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), date, time);
            job->oJobServers()->GetServer(url())->SetDate(date);
            job->oJobServers()->GetServer(url())->SetTime(time);
            // updated is the record as stamped. After the 503, the record must read exactly this,
            // and the file and the notification count must be unchanged.
            const QString updated = recordOf(*job->oJobServers(), url());
            m_service->injectFault(QStringLiteral("JobUpdate"), SyncFault::httpStatus(503));
            QTest::mouseClick(cmdUpdate, Qt::LeftButton);
            // Faults are cleared right after the click, so later operations in this test reach the
            // service normally.
            m_service->clearFaults();
            QCOMPARE(m_prompts->questions().size(), 1);
            // One box is shown, and its source ends with the dialog's UpdateJob.
            QVERIFY(m_prompts->questions().first().prompt.endsWith(QStringLiteral(" frmSynchronization.UpdateJob() ")));
            QCOMPARE(recordOf(*job->oJobServers(), url()), updated);
            QCOMPARE(readAll(path), saved);
            QCOMPARE(m_syncJobs->count(), 2);
            QVERIFY(dialog->isEnabled());

            // Delete-server: No keeps the record; Yes removes it from the open document only.
            m_prompts->clear();
            // answerMsgBox queues the reply for the confirmation. No keeps the record and leaves
            // the document unchanged.
            m_prompts->answerMsgBox(Outside::vbNo);
            QTest::mouseClick(cmdDeleteServer, Qt::LeftButton);
            QCOMPARE(m_prompts->questions().first().prompt, QStringLiteral("Remove this server's record from the job?"));
            QVERIFY(job->oJobServers()->ExistServer(url()));
            QVERIFY(!doc->Modified());
            m_prompts->answerMsgBox(Outside::vbYes);
            QTest::mouseClick(cmdDeleteServer, Qt::LeftButton);
            QVERIFY(!job->oJobServers()->ExistServer(url()));
            QVERIFY(doc->Modified());
            // Yes removes the record from the open document only: the file on disk still matches
            // saved, and the server still holds the job.
            QCOMPARE(readAll(path), saved);
            QCOMPARE(texts(tree).at(1), QStringLiteral("Job: Night run"));
            QVERIFY(!cmdUpdate->isEnabled());
            QVERIFY(!cmdDeleteServer->isEnabled());
            QCOMPARE(m_service->jobCount(), 1);
        });
    }

    // The record removed in the dialog (the document changed, not saved) is no publication of the
    // file by another program: New publishes the job as a new entry.
    void aRecordRemovedHereIsPublishedAsNewWithoutARefusal()
    {
        const QString path = file(QStringLiteral("night.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        const auto job = std::get<std::shared_ptr<Castowe::cJob>>(doc->GetObject());
        synchronize([&](frmSynchronization *dialog) {
            auto *cmdNew = child<QToolButton>(dialog, "cmdNew");
            QTest::mouseClick(cmdNew, Qt::LeftButton);
            // Yes is queued before the click so the delete confirmation is answered.
            m_prompts->answerMsgBox(Outside::vbYes);
            QTest::mouseClick(child<QToolButton>(dialog, "cmdDeleteServer"), Qt::LeftButton);
            QVERIFY(doc->Modified());
            m_prompts->clear();
            m_service->clearRecords();
            QTest::mouseClick(cmdNew, Qt::LeftButton);
            QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
            QCOMPARE(operations(), QStringList({QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
            // The second New gets id 2. The file on disk still records id 1, which the document
            // dropped, yet no refusal box appears.
            QVERIFY(recordOf(*job->oJobServers(), url()).contains(QStringLiteral("<JobId>2</JobId>")));
            QVERIFY(readAll(path).contains("<JobId>2</JobId>"));
        });
    }

    // The open job's file was published by another program (another process, as user "demo")
    // since the document read it: the Synchronize command stops before its save with the refusal a
    // publication gives, so that nothing is written or sent and the file keeps the other
    // program's entry, the server's only one. Opened again, the job is updated under that entry;
    // a file another program then rewrites with the same record goes ahead too, once the save
    // over it is answered Yes.
    void aFileAnotherProgramPublishedSinceItWasOpenedIsRefusedBeforeItsSave()
    {
        QVERIFY(QDir().mkpath(file(QStringLiteral("shared"))));
        const QString path = file(QStringLiteral("shared/Job1.mjf"));
        QVERIFY(openNightRun(path));
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        // Another process publishes the shared folder's job to the same service and exits. Its
        // output is merged, so a failed run prints it in the check message. The file then holds
        // that program's JobId 1.
        other.start(QStringLiteral(PUBLISHING_PASS), {url(), file(QStringLiteral("shared")), QStringLiteral("job"), QStringLiteral("-")});
        QVERIFY(other.waitForFinished(60000));
        QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0, other.readAll().constData());
        QCOMPARE(m_service->jobIds(), QList<qint32>{1});
        const QByteArray published = readAll(path);
        QVERIFY(published.contains("<JobId>1</JobId>"));

        m_service->clearRecords();
        m_prompts->clear();
        // Shown, the dialog would publish the job as new, as the user would; a dialog that does
        // not come is awaited no longer once the command is over.
        bool shown = false;
        {
            QObject command;
            whenModal<frmSynchronization>(&command, [&](frmSynchronization *dialog) {
                shown = true;
                QVERIFY(TestSupport::runQueuedWork());
                QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(dialog, "cmdClose"), Qt::LeftButton);
            });
            app()->oToolMain_ToolClick(QStringLiteral("ID_Synchronize"));
        }
        // Nothing reached the service, the file keeps the other program's bytes, and exactly one
        // box carries the refusal text with the path and the server.
        QCOMPARE(m_service->jobIds(), QList<qint32>{1});
        QCOMPARE(readAll(path), published);
        QVERIFY2(!shown, "the dialog was shown");
        QVERIFY(operations().isEmpty());
        QCOMPARE(m_prompts->questions().size(), 1);
        const QString refusal = QStringLiteral("\"%1\" was published to %2 by another program while it was open "
                                               "here: nothing was sent. Close it, open it again and publish it again.")
                                    .arg(path, url());
        QVERIFY2(m_prompts->questions().first().prompt.contains(refusal), qPrintable(m_prompts->questions().first().prompt));

        // Closed without saving and opened again, the document now reads the other program's
        // record, so the tree shows job 1.
        app()->AppDocClose(false);
        app()->AppDocOpenByParameter(path);
        QVERIFY(std::dynamic_pointer_cast<cDocJob>(app()->ActiveDocument()));
        // The first pass updates directly. The second pass first rewrites the file while keeping
        // its record, so the save asks, and Yes is queued for that question.
        for (const bool rewritten : {false, true}) {
            // Another program's edit that keeps the record: B's save writes its own job over it.
            if (rewritten)
                writeFile(path, readAll(path).replace("<Text>Night run</Text>", "<Text>Edited elsewhere</Text>"));
            m_service->clearRecords();
            m_prompts->clear();
            if (rewritten)
                m_prompts->answerMsgBox(Outside::vbYes);
            synchronize([&](frmSynchronization *dialog) {
                QCOMPARE(texts(child<QTreeWidget>(dialog, "treeJob")).at(1), QStringLiteral("Job: 1 - Night run"));
                QTest::mouseClick(child<QToolButton>(dialog, "cmdUpdate"), Qt::LeftButton);
                // Only the rewritten pass asks a question. Either way the update keeps the single
                // entry 1, and the file ends with the document's own text.
                QCOMPARE(m_prompts->questions().size(), rewritten ? 1 : 0);
            });
            if (rewritten)
                QVERIFY2(m_prompts->questions().first().prompt.startsWith(
                             QStringLiteral("\"%1\" was changed by another program").arg(path)),
                         qPrintable(m_prompts->questions().first().prompt));
            QCOMPARE(operations(), QStringList{QStringLiteral("JobUpdate")});
            QCOMPARE(m_service->jobIds(), QList<qint32>{1});
            QVERIFY(readAll(path).contains("<JobId>1</JobId>"));
            QVERIFY(readAll(path).contains("<Text>Night run</Text>"));
        }
    }

    // Another program (another process, as user "demo") publishes the open job's file. Save asks
    // first, naming the file: No, from Save or from a close that saves, writes nothing and sends
    // nothing, and the document stays open and changed. Yes, in the real message box, sets the
    // other program's record aside beside the file and names its entry in the error log before
    // the file is written; the job's own publication then adds its entry, and its next save asks
    // nothing.
    void aSaveOverAFileAnotherProgramPublishedAsksAndKeepsItsRecord()
    {
        QVERIFY(QDir().mkpath(file(QStringLiteral("shared"))));
        const QString path = file(QStringLiteral("shared/Job1.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        // Typing marks the document as changed before the other program publishes, so a save has
        // something to write.
        QTest::keyClicks(doc->Window()->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral(" here"));
        QVERIFY(doc->Modified());
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QStringLiteral(PUBLISHING_PASS), {url(), file(QStringLiteral("shared")), QStringLiteral("job"), QStringLiteral("-")});
        QVERIFY(other.waitForFinished(60000));
        QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0, other.readAll().constData());
        const QByteArray published = readAll(path);
        QVERIFY(published.contains("<JobId>1</JobId>"));
        const QString question = QStringLiteral("\"%1\" was changed by another program since it was opened or saved "
                                                "here. Do you want to save over it?")
                                     .arg(path);
        const QString setAside = QStringLiteral("The file records a publication to %1 that this document does not hold")
                                     .arg(url());

        for (const bool closing : {false, true}) {
            m_service->clearRecords();
            m_prompts->clear();
            // When closing, the first queued Yes answers the save-on-close question and the No
            // answers the save-over question, which makes two questions. Save alone asks only the
            // second.
            if (closing)
                m_prompts->answerMsgBox(Outside::vbYes);
            m_prompts->answerMsgBox(Outside::vbNo);
            if (closing)
                app()->AppDocClose(false);
            else
                app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
            QCOMPARE(m_prompts->questions().size(), closing ? 2 : 1);
            const QString asked = m_prompts->questions().last().prompt;
            QVERIFY2(asked.startsWith(question) && asked.contains(setAside), qPrintable(asked));
            // After No, the file still holds the other program's bytes, nothing was sent, and the
            // document stays active and changed.
            QCOMPARE(readAll(path), published);
            QCOMPARE(m_service->jobIds(), QList<qint32>{1});
            QVERIFY(operations().isEmpty());
            QCOMPARE(app()->ActiveDocument(), doc);
            QVERIFY(doc->Modified());
        }

        const QString log = Outside::ErrorLogger::logPath(General::logBasePath());
        Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
        QString shown;
        bool pictured = false;
        whenModal<QMessageBox>(this, [&](QMessageBox *box) {
            shown = box->text();
            pictured = TestSupport::saveScreenshot(box, QStringLiteral("designer-save-over-changed-file"));
            // Yes in the real box: the save goes ahead over the other program's file.
            box->button(QMessageBox::Yes)->click();
        });
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        Outside::Prompts::install(m_prompts);
        QVERIFY(pictured);
        QVERIFY2(shown.startsWith(question) && shown.contains(setAside), qPrintable(shown));
        QVERIFY(!doc->Modified());
        const QByteArray saved = readAll(path);
        QVERIFY(saved.contains(" here</Text>"));
        // The saved file has the document's text and not the other program's record. That record
        // is in the one hidden or plain *.ilbkept file beside it, which holds the published bytes
        // exactly.
        QVERIFY(!saved.contains("<JobId>1</JobId>"));
        const QStringList kept =
            QDir(file(QStringLiteral("shared"))).entryList({QStringLiteral("*.ilbkept")}, QDir::Files | QDir::Hidden);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readAll(file(QStringLiteral("shared/") + kept.first())), published);
        const QByteArray named = QStringLiteral("job 1 on %1 (\"Night run\", published from \"%2\") is not recorded in "
                                                "any file")
                                     .arg(url(), path)
                                     .toUtf8();
        // The log names the set-aside entry exactly once.
        QCOMPARE(occurrences(readAll(log), named), 1);

        m_service->clearRecords();
        m_prompts->clear();
        synchronize([&](frmSynchronization *dialog) {
            QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
            QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
        });
        // New adds the document's own entry 2 beside the other program's 1. The log entry is not
        // repeated, and the next save writes without a question.
        QCOMPARE(m_service->jobIds(), (QList<qint32>{1, 2}));
        QVERIFY(readAll(path).contains("<JobId>2</JobId>"));
        QCOMPARE(occurrences(readAll(log), named), 1);
        QTest::keyClicks(doc->Window()->findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("!"));
        app()->oToolMain_ToolClick(QStringLiteral("ID_Save"));
        QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
        QVERIFY(!doc->Modified());
        QVERIFY(readAll(path).contains(" here!</Text>"));
    }

    // Another program (another process) saves the open job's file while its publication uploads:
    // the file keeps that program's text and records the entry, the real message box says so once
    // no record is held, and the document's save that follows asks before writing over that text.
    void aFileSavedElsewhereDuringItsUploadKeepsThatTextAndSaysSo()
    {
        const QString path = file(QStringLiteral("Elsewhere.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        QString asked;
        QByteArray whileAsked;
        const auto [told, pictured] = publishNewWithRealBoxes(
            QStringLiteral("designer-published-file-changed-elsewhere"),
            [&] {
                // inOtherProgram runs the lambda in a separate process and returns its exit code,
                // 0 on success. The file is replaced atomically, with confirmation expected, so
                // the designer meets a finished file.
                const int saved = TestSupport::inOtherProgram([&] {
                    QByteArray text = readAll(path);
                    text.replace("</Text>", " elsewhere</Text>");
                    return Fs::writeAtomically(path, [&](QIODevice &out) { return out.write(text) == text.size(); },
                                               Fs::Expected::confirmed())
                                   .ok()
                               ? 0
                               : 1;
                });
                QCOMPARE(saved, 0);
            },
            [&] {
                // Armed while the first box is up, this handler catches the save-over question
                // that OK opens. It reads the file at that moment, before answering Yes.
                whenModal<QMessageBox>(this, [&](QMessageBox *question) {
                    asked = question->text();
                    whileAsked = readAll(path);
                    question->button(QMessageBox::Yes)->click();
                });
            });
        QVERIFY(pictured);
        QVERIFY2(told.startsWith(QStringLiteral("\"%1\" was changed by another program while it was published to %2: "
                                                "it keeps that program's text")
                                     .arg(path, url())),
                 qPrintable(told));
        QVERIFY2(asked.startsWith(QStringLiteral("\"%1\" was changed by another program since it was opened or saved "
                                                 "here.")
                                      .arg(path)),
                 qPrintable(asked));
        // While the question is up, the file still has the other program's text and already
        // records entry 1.
        QVERIFY(whileAsked.contains(" elsewhere</Text>"));
        QVERIFY(whileAsked.contains("<JobId>1</JobId>"));
        QCOMPARE(m_service->jobIds(), QList<qint32>{1});
        // After Yes, the document is saved and unchanged, and the file records entry 1.
        QVERIFY(!doc->Modified());
        QVERIFY(readAll(path).contains("<JobId>1</JobId>"));
    }

    // Another program (another process) moves the open job's file away while its publication
    // uploads: the real message box says, once no record is held, that the file is written again
    // at its name; the moved file keeps that program's text, and the document is saved there
    // without a question.
    void aFileMovedAwayDuringItsUploadIsWrittenAgainAndSaysSo()
    {
        const QString path = file(QStringLiteral("Moving.mjf"));
        const QString moved = file(QStringLiteral("Moved.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        QByteArray before;
        const auto [told, pictured] =
            publishNewWithRealBoxes(QStringLiteral("designer-published-file-moved-away"), [&] {
                before = readAll(path);
                const int renamed = TestSupport::inOtherProgram([&] {
                    // The rename runs in the other process and returns 0 only when it succeeded.
                    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(moved).constData()) == 0 ? 0
                                                                                                                   : 1;
                });
                QCOMPARE(renamed, 0);
            });
        QVERIFY(pictured);
        QVERIFY2(told.startsWith(QStringLiteral("\"%1\" was moved or deleted by another program while it was published "
                                                "to %2: it is written again at its name")
                                     .arg(path, url())),
                 qPrintable(told));
        // The moved file keeps the bytes from before the rename. The name is written again with
        // entry 1, and the document is saved with no question.
        QCOMPARE(readAll(moved), before);
        QVERIFY(readAll(path).contains("<JobId>1</JobId>"));
        QCOMPARE(m_service->jobIds(), QList<qint32>{1});
        QVERIFY(!doc->Modified());
    }

    // The boxes around a publication that another program's change met, in either language: the
    // box names the entry in its own language, the save-over question after it says that No keeps
    // the changes, and that No is no error: no error box or log entry, and the dialog shows the
    // entry published. Each box stands centred over the dialog, where the dialog showed.
    void theBoxesOfAPublicationSpeakItsLanguageAndStandOverTheDialog_data()
    {
        // A moved row leaves asked empty. The answer handler then arms nothing for a second box,
        // and only told is expected.
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("published");
        const QString changedEng = QStringLiteral(
            "\"%1\" was changed by another program while it was published to %2: it keeps that program's text, and "
            "records job 1 on %2 (without a description) all the same.");
        const QString changedEsp = QStringLiteral(
            "Otro programa cambió \"%1\" mientras se publicaba en %2: el archivo conserva el texto de ese programa y "
            "registra igualmente el trabajo 1 en %2 (sin descripción).");
        const QString askedEng = QStringLiteral(
            "\"%1\" was changed by another program since it was opened or saved here. Do you want to save over it? No "
            "keeps your changes here and leaves the file as it is.");
        const QString askedEsp = QStringLiteral(
            "Otro programa ha cambiado \"%1\" desde que se abrió o se guardó aquí. ¿Desea guardar encima? Si responde "
            "No, sus cambios se conservan aquí y el archivo queda como está.");
        const QString movedEng = QStringLiteral(
            "\"%1\" was moved or deleted by another program while it was published to %2: it is written again at its "
            "name, and records job 1 on %2 (without a description).");
        const QString movedEsp = QStringLiteral(
            "Otro programa movió o eliminó \"%1\" mientras se publicaba en %2: el archivo se escribe de nuevo con su "
            "nombre y registra el trabajo 1 en %2 (sin descripción).");
        QTest::newRow("changed ENG") << QStringLiteral("ENG") << false << changedEng << askedEng << QStringLiteral("Job: 1 - ");
        QTest::newRow("changed ESP") << QStringLiteral("ESP") << false << changedEsp << askedEsp
                                     << QStringLiteral("Trabajo: 1 - ");
        QTest::newRow("moved ENG") << QStringLiteral("ENG") << true << movedEng << QString() << QStringLiteral("Job: 1 - ");
        QTest::newRow("moved ESP") << QStringLiteral("ESP") << true << movedEsp << QString()
                                   << QStringLiteral("Trabajo: 1 - ");
    }

    void theBoxesOfAPublicationSpeakItsLanguageAndStandOverTheDialog()
    {
        QFETCH(QString, language);
        QFETCH(bool, moved);
        QFETCH(QString, told);
        QFETCH(QString, asked);
        QFETCH(QString, published);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        // ChangeLanguage applies the language just stored, so the dialog and its boxes use it.
        app()->ChangeLanguage();
        const QString path = file(QStringLiteral("Undescribed.mjf"));
        // The description is emptied, so the boxes name the entry as having no description and the
        // tree shows "Job: 1 - " with nothing after it.
        writeFile(path, recordingJob("Undescribed").replace(description("Undescribed"), description("")));
        app()->AppDocOpenByParameter(path);
        const auto doc = std::dynamic_pointer_cast<cDocJob>(app()->ActiveDocument());
        QVERIFY(doc);
        m_service->setAnswering([&](const QString &operation) {
            if (operation != QLatin1String("JobAdd"))
                return;
            const int done = TestSupport::inOtherProgram([&] {
                if (moved)
                    return ::rename(QFile::encodeName(path).constData(),
                                    QFile::encodeName(file(QStringLiteral("Away.mjf"))).constData()) == 0 ? 0 : 1;
                QByteArray text = readAll(path);
                text.replace("</Text>", " elsewhere</Text>");
                return Fs::writeAtomically(path, [&](QIODevice &out) { return out.write(text) == text.size(); },
                                           Fs::Expected::confirmed())
                               .ok()
                           ? 0
                           : 1;
            });
            QCOMPARE(done, 0);
        });
        const QString log = Outside::ErrorLogger::logPath(General::logBasePath());
        // The log's content before the publication. An answer of No must add nothing to it.
        const QByteArray logged = readAll(log);
        Outside::Prompts::install(std::make_shared<Outside::QtPrompts>());
        QRect dialogAt;
        QStringList shown;
        QStringList offCentre;
        // Each box as it comes: its text, its picture, where it stands; the second one is
        // answered No.
        std::function<void(QMessageBox *)> answer = [&](QMessageBox *box) {
            shown.append(box->text());
            QVERIFY(QTest::qWaitForWindowExposed(box));
            // The box's own area: a window manager's frame, unknown when the box is placed, adds
            // its title bar above it.
            const QPoint off = box->geometry().center() - dialogAt.center();
            if (off.manhattanLength() > 2)
                offCentre.append(QStringLiteral("%1 off the dialog's centre by %2,%3").arg(box->text()).arg(off.x()).arg(off.y()));
            QVERIFY(TestSupport::saveScreenshot(box, QStringLiteral("designer-publication-box-%1-%2-%3")
                                                        .arg(moved ? QStringLiteral("moved") : QStringLiteral("changed"),
                                                             language)
                                                        .arg(shown.size())));
            if (shown.size() == 1 && !asked.isEmpty())
                whenModal<QMessageBox>(box->parentWidget(), answer);
            (shown.size() == 1 ? box->buttons().constFirst() : box->button(QMessageBox::No))->click();
        };
        QStringList tree;
        bool updatable = false;
        synchronize([&](frmSynchronization *dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // The dialog's place is taken once it is exposed. The check after New confirms that
            // the boxes did not move it.
            dialogAt = dialog->frameGeometry();
            whenModal<QMessageBox>(dialog, answer);
            QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
            QCOMPARE(dialog->frameGeometry(), dialogAt);
            tree = texts(child<QTreeWidget>(dialog, "treeJob"));
            updatable = child<QToolButton>(dialog, "cmdUpdate")->isEnabled() && dialog->isEnabled();
            QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("frmSynchronization-after-boxes-%1-%2")
                                                            .arg(moved ? QStringLiteral("moved") : QStringLiteral("changed"),
                                                                 language)));
        });
        Outside::Prompts::install(m_prompts);
        m_service->setAnswering({});
        // told is filled with the path and the server, and asked with the path only.
        QStringList expected = {told.arg(path, url())};
        if (!asked.isEmpty())
            expected.append(asked.arg(path));
        QCOMPARE(shown, expected);
        QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre.join(QLatin1Char('\n'))));
        QCOMPARE(readAll(log), logged);
        QCOMPARE(m_service->jobIds(), QList<qint32>{1});
        QVERIFY2(tree.value(1) == published, qPrintable(tree.join(QLatin1Char('|'))));
        QVERIFY(updatable);
        QCOMPARE(m_syncJobs->count(), 1);
        // Declined, the save left the file as the other program left it, with the entry.
        QVERIFY(readAll(path).contains("<JobId>1</JobId>"));
        // Declining left the other program's file: it has " elsewhere" only when it was changed
        // rather than moved, and the entry in both cases.
        QCOMPARE(readAll(path).contains(" elsewhere</Text>"), !moved);
    }

    // Another program holds the job's pending record: a publication from the dialog waits with
    // its events running, the bar says why and Close, the one control left, cancels it, which
    // leaves the document, its file and the server as they were. Once the other program lets go,
    // the publication goes through.
    void anotherProgramsRecordKeepsTheDialogRunningAndCloseCancels()
    {
        const QString path = file(QStringLiteral("night.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        const auto job = std::get<std::shared_ptr<Castowe::cJob>>(doc->GetObject());

        synchronize([&](frmSynchronization *dialog) {
            auto *cmdNew = child<QToolButton>(dialog, "cmdNew");
            auto *cmdUpdate = child<QToolButton>(dialog, "cmdUpdate");
            auto *close = child<QPushButton>(dialog, "cmdClose");
            auto *progress = child<QProgressBar>(dialog, "panelProgress");
            QTest::mouseClick(cmdNew, Qt::LeftButton);
            const QByteArray saved = readAll(path);
            const QString record = recordOf(*job->oJobServers(), url());
            QVERIFY(record.contains(QStringLiteral("<JobId>1</JobId>")));
            // RecordHolder takes the pending record path for this job and server, as another
            // process would. Both Update and New must then wait.
            RecordHolder other(Fs::pendingFilePath(path, url()));
            QVERIFY(other.holding());
            for (QToolButton *button : {cmdUpdate, cmdNew}) {
                m_service->clearRecords();
                m_prompts->clear();
                // The timer fires only while the event loop runs. Five ticks during the wait prove
                // that the dialog's events keep running.
                int ticks = 0;
                QTimer ticking;
                ticking.setInterval(10);
                connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
                ticking.start();
                QString shown;
                bool closeUsable = false;
                bool toolsUsable = true;
                bool fits = false;
                // Driven once the dialog waits (the bar's tip names why), its events counted
                // meanwhile by the ticking timer.
                TestSupport::pollModal(
                    dialog, "the wait for another program's record",
                    [&](QWidget *) { return !progress->toolTip().isEmpty(); },
                    [&](QWidget *) {
                        QTRY_VERIFY(ticks >= 5);
                        shown = progress->toolTip();
                        // The bar's text must fit its contents rectangle at the current font.
                        fits = progress->fontMetrics().horizontalAdvance(progress->text())
                            <= progress->contentsRect().width();
                        closeUsable = close->isVisible() && close->isEnabled();
                        toolsUsable = button->isEnabled();
                        QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("frmSynchronization-waiting")));
                        QTest::mouseClick(close, Qt::LeftButton);
                    });
                // The click returns only after Close cancels the wait. The checks that follow see
                // the dialog restored and nothing sent, prompted or written.
                QTest::mouseClick(button, Qt::LeftButton);
                QVERIFY2(shown.contains(QStringLiteral("night.mjf is being published elsewhere (PID %1").arg(other.pid())),
                         qPrintable(shown));
                QVERIFY(fits);
                QVERIFY(closeUsable);
                QVERIFY(!toolsUsable);
                QVERIFY(dialog->isVisible());
                QVERIFY(dialog->isEnabled());
                QVERIFY(button->isEnabled());
                QVERIFY(progress->isHidden());
                QVERIFY(!QApplication::overrideCursor());
                QCOMPARE(operations(), QStringList());
                QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
                QCOMPARE(recordOf(*job->oJobServers(), url()), record);
                QCOMPARE(readAll(path), saved);
                QCOMPARE(m_service->jobCount(), 1);
            }
            // Once the other process lets go, the same Update goes through with a single JobUpdate
            // and no box.
            other.release();
            QTest::mouseClick(cmdUpdate, Qt::LeftButton);
            QCOMPARE(operations(), QStringList{QStringLiteral("JobUpdate")});
            QVERIFY(m_prompts->questions().isEmpty());
        });
    }

    // Another program holds the job's pending record while an update from the dialog waits, and then
    // ends normally, by each way a publication ends: it lets go and leaves its file, renames its
    // file over the job (its upload went through, for the same entry) or removes it. The dialog
    // goes on by itself, its bar no longer names the program that ended, and the server holds one
    // entry.
    void aWaitForAnotherProgramEndsByItselfWhenItEnds_data()
    {
        QTest::addColumn<int>("ending");
        // One row for each ending RecordHolder offers, passed as an int so QFETCH can carry it.
        for (const auto &ending : RecordHolder::Endings)
            QTest::newRow(ending.name) << int(ending.how);
    }

    void aWaitForAnotherProgramEndsByItselfWhenItEnds()
    {
        QFETCH(int, ending);
        const auto how = RecordHolder::Ending(ending);
        const QString path = file(QStringLiteral("night.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        const auto job = std::get<std::shared_ptr<Castowe::cJob>>(doc->GetObject());

        synchronize([&](frmSynchronization *dialog) {
            auto *cmdUpdate = child<QToolButton>(dialog, "cmdUpdate");
            auto *close = child<QPushButton>(dialog, "cmdClose");
            auto *progress = child<QProgressBar>(dialog, "panelProgress");
            QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
            QVERIFY(recordOf(*job->oJobServers(), url()).contains(QStringLiteral("<JobId>1</JobId>")));
            const QString pending = Fs::pendingFilePath(path, url());
            RecordHolder other(pending);
            QVERIFY(other.holding());
            const QString holder = QStringLiteral("PID %1").arg(other.pid());
            // What the other program put in place: the job as published, under the same entry.
            if (how == RecordHolder::Ending::RenameOver)
                writeFile(pending, readAll(path));
            m_service->clearRecords();
            QString named;
            bool ended = false;
            // Should the wait go on after the other program ended, Close ends it, and the checks
            // below fail.
            QTimer stuck;
            stuck.setSingleShot(true);
            stuck.setInterval(10000);
            connect(&stuck, &QTimer::timeout, close, [&] {
                if (!progress->toolTip().isEmpty())
                    QTest::mouseClick(close, Qt::LeftButton);
            });
            TestSupport::pollModal(
                dialog, "the wait for another program's record",
                [&](QWidget *) { return !progress->toolTip().isEmpty(); },
                [&](QWidget *) {
                    named = progress->toolTip();
                    // The other program ends inside the wait, and the dialog must notice this
                    // without any click.
                    ended = other.end(how, path);
                    stuck.start();
                });
            QTest::mouseClick(cmdUpdate, Qt::LeftButton);
            QVERIFY2(named.contains(holder), qPrintable(named));
            QVERIFY(ended);
            QVERIFY(stuck.isActive());
            QCOMPARE(operations(), QStringList{QStringLiteral("JobUpdate")});
            QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
            QCOMPARE(m_service->jobIds(), QList<qint32>{1});
            QVERIFY(readAll(path).contains("<JobId>1</JobId>"));
            // In every ending, the pending file is gone afterwards and the update completes. The
            // notification count is 2, one for New and one for Update.
            QVERIFY(!QFile::exists(pending));
            QCOMPARE(m_syncJobs->count(), 2);
            // The bar names no one once the wait is over.
            QVERIFY(progress->toolTip().isEmpty());
            QVERIFY2(!progress->format().contains(holder), qPrintable(progress->format()));
            QVERIFY(progress->isHidden());
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->isEnabled());
            QVERIFY(cmdUpdate->isEnabled());
            QVERIFY(!QApplication::overrideCursor());
        });
    }

    // Another program holds the journal of publications to the server (stopped, say): Update waits
    // for it with the window's events running, names the holder, and Close cancels.
    void theServersJournalHeldElsewhereKeepsTheDialogRunning()
    {
        const QString path = file(QStringLiteral("night.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        synchronize([&](frmSynchronization *dialog) {
            auto *cmdUpdate = child<QToolButton>(dialog, "cmdUpdate");
            auto *progress = child<QProgressBar>(dialog, "panelProgress");
            QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
            const QByteArray saved = readAll(path);
            // The journal for this server is held instead of the job's pending record, and Update
            // must wait on it in the same way.
            RecordHolder other(Halvane::PublishingJournal(url()).path());
            QVERIFY(other.holding());
            m_service->clearRecords();
            int ticks = 0;
            QTimer ticking;
            ticking.setInterval(10);
            connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
            ticking.start();
            QString shown;
            TestSupport::pollModal(
                dialog, "the wait for the server's journal",
                [&](QWidget *) { return !progress->toolTip().isEmpty(); },
                [&](QWidget *) {
                    QTRY_VERIFY(ticks >= 5);
                    shown = progress->toolTip();
                    QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("frmSynchronization-waiting-journal")));
                    QTest::mouseClick(child<QPushButton>(dialog, "cmdClose"), Qt::LeftButton);
                });
            QTest::mouseClick(cmdUpdate, Qt::LeftButton);
            // The tip names the holder's process id.
            QVERIFY2(shown.contains(QStringLiteral("(PID %1").arg(other.pid())), qPrintable(shown));
            QVERIFY(dialog->isVisible());
            QCOMPARE(operations(), QStringList());
            QCOMPARE(readAll(path), saved);
            other.release();
            QTest::mouseClick(cmdUpdate, Qt::LeftButton);
            QCOMPARE(operations(), QStringList{QStringLiteral("JobUpdate")});
        });
    }

    // A stopped publication left its pending record beside the job, its upload on the server. The
    // open document is the file's, without the record; the dialog gives it the record the server
    // holds before it shows it, and drops the pending record.
    void aPublicationStoppedBeforeItsFileWasInPlaceIsSettledWhenTheDialogOpens()
    {
        const QString path = file(QStringLiteral("night.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        const auto job = std::get<std::shared_ptr<Castowe::cJob>>(doc->GetObject());
        // The document starts with no record for this server.
        QVERIFY(!job->oJobServers()->ExistServer(url()));
        // What the designer sent: the open job as Synchronize saved it, with its record.
        app()->AppDocSave();
        Castowe::cJob sent;
        sent.SetJobNodeXML(job->GetJobNodeXML().cloneNode(true));
        auto record = std::make_shared<Castowe::cJobServer>();
        record->Create();
        record->SetJobId(1);
        record->SetServerId(url());
        sent.oJobServers()->AddServer(record);
        const QString landed = Fs::pendingFilePath(path, url());
        writeFile(landed, sent.GetJobNodeXML().xml().toUtf8());
        m_service->addJob(1, QStringLiteral("TEST"), QStringLiteral("Night run"), sent.GetJobNodeXML().xml(), User);

        synchronize([&](frmSynchronization *dialog) {
            // Opening the dialog only fetches entry 1. The pending file is removed, and the
            // document gains the record and is saved, so it is not left changed.
            QCOMPARE(operations(), QStringList({QStringLiteral("JobGetOne")}));
            QVERIFY(!QFile::exists(landed));
            QCOMPARE(job->oJobServers()->GetServer(url())->GetJobId(), 1);
            QVERIFY(readAll(path).contains("<JobId>1</JobId>"));
            QVERIFY(!doc->Modified());
            QCOMPARE(texts(child<QTreeWidget>(dialog, "treeJob")).at(1), QStringLiteral("Job: 1 - Night run"));
            QVERIFY(child<QToolButton>(dialog, "cmdUpdate")->isEnabled());

            m_service->clearRecords();
            QTest::mouseClick(child<QToolButton>(dialog, "cmdUpdate"), Qt::LeftButton);
            QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
            QCOMPARE(operations(), QStringList{QStringLiteral("JobUpdate")});
            QCOMPARE(m_service->jobIds(), QList<qint32>{1});
        });
    }

    void aCatalogIsPublishedWithItsTwoMarkedJobs()
    {
        writeFile(file(QStringLiteral("a.mjf")), recordingJob("Pump A"));
        writeFile(file(QStringLiteral("b.mjf")), recordingJob("Pump B"));
        QByteArray references;
        const QStringList paths = {file(QStringLiteral("a.mjf")), file(QStringLiteral("b.mjf")),
                                   file(QStringLiteral("gone.mjf"))};
        // Three references: two files that exist and gone.mjf, which is missing. Ids count from 1.
        for (int i = 0; i < paths.size(); ++i)
            references += "<JobCatalog><JobCatalogId>" + QByteArray::number(i + 1) + "</JobCatalogId><JobPath>" +
                          paths.at(i).toUtf8() + "</JobPath><JobIconPath/>" +
                          description("Job " + QByteArray::number(i + 1)) + "<Servers/></JobCatalog>";
        const QString path = file(QStringLiteral("plant.mcf"));
        writeFile(path, "<Catalog><Type>GENERAL</Type><FileName/><Properties>" + description("Plant") +
                            "</Properties><Documentation><Languages/></Documentation><Profiles><Profile><PrfId>OPS</PrfId>"
                            "<Documentation><Languages/></Documentation><MenuItems/></Profile></Profiles><JobsCatalog>" +
                            references + "</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>");
        app()->AppDocOpenByParameter(path);
        const auto doc = std::dynamic_pointer_cast<cDocCatalog>(app()->ActiveDocument());
        QVERIFY(doc);
        const auto catalog = std::get<std::shared_ptr<Castowe::cCatalog>>(doc->GetObject());

        // Jobs start unmarked with the grid disabled, and Space on the check box enables the grid.
        // The missing file's row is red and cannot be checked. Space then marks rows 0 and 1, and
        // row 2 stays unchecked.
        const auto markJobs = [](frmSynchronization *dialog) {
            auto *check = child<QCheckBox>(dialog, "chkSyncJobs");
            auto *grid = child<QTableWidget>(dialog, "dtJobs");
            QVERIFY(!check->isChecked());
            QVERIFY(!grid->isEnabled());
            check->setFocus();
            QTest::keyClick(check, Qt::Key_Space);
            QVERIFY(check->isChecked());
            QVERIFY(grid->isEnabled());
            QCOMPARE(grid->rowCount(), 3);
            // The missing file is red and cannot be marked.
            QCOMPARE(grid->item(2, 1)->foreground().color(), QColor(255, 0, 0));
            QVERIFY(!(grid->item(2, 0)->flags() & Qt::ItemIsUserCheckable));
            QVERIFY(grid->item(0, 1)->foreground().color() != QColor(255, 0, 0));
            // Space marks the current row.
            grid->setFocus();
            for (int row : {0, 1}) {
                grid->setCurrentCell(row, 0);
                QTest::keyClick(grid, Qt::Key_Space);
                QCOMPARE(grid->item(row, 0)->checkState(), Qt::Checked);
            }
            QCOMPARE(grid->item(2, 0)->checkState(), Qt::Unchecked);
            // Enabled, the grid is one Tab stop: Tab leaves it for the next control.
            const QStringList faults = TestSupport::keyboardFaults(dialog);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        };
        // For each of the first two files, the record saved in the job file must equal the record
        // in the catalog's reference with the same id, which is i + 1.
        const auto checkJobs = [&] {
            for (int i = 0; i < 2; ++i) {
                Xml::Document saved;
                QVERIFY(saved.load(paths.at(i)));
                Castowe::cJob job;
                job.SetJobNodeXML(saved.documentElement());
                const QString record = recordOf(*job.oJobServers(), url());
                QVERIFY2(!record.isEmpty(), qPrintable(paths.at(i)));
                QCOMPARE(recordOf(*catalog->oJobsCatalog()->GetJob(i + 1)->oJobServers(), url()), record);
            }
        };

        // The catalog has no record yet: the organizations choice opens first; OPS goes to the
        // first organization.
        int choices = 0;
        // A catalog without a record opens the organizations choice before the synchronization
        // dialog. The handler waits for both organizations, checks OPS under the first one and
        // presses Return for OK.
        const auto chooseFirst = [&](frmSyncOrganizations *choice) {
            ++choices;
            auto *orgs = child<QTreeWidget>(choice, "treeOrgs");
            QTRY_COMPARE(orgs->topLevelItemCount(), 2);
            orgs->setFocus();
            orgs->setCurrentItem(orgs->topLevelItem(0)->child(0));
            QTest::keyClick(orgs, Qt::Key_Space);
            QTest::keyClick(orgs, Qt::Key_Return);
        };
        // Armed before the command so it catches the choice that comes first.
        whenModal<frmSyncOrganizations>(this, chooseFirst);
        synchronize([&](frmSynchronization *dialog) {
            QCOMPARE(choices, 1);
            // The dialog keeps both organizations even though only the first has a profile.
            QCOMPARE(dialog->organizations()->GetOrganizationAsCollection().size(), 2);
            auto *tree = child<QTreeWidget>(dialog, "TreeCatalog");
            QCOMPARE(child<QTabWidget>(dialog, "ssTabSynchronization")->currentIndex(), 0);
            QCOMPARE(texts(tree), QStringList({QStringLiteral("Server: ") + url(), QStringLiteral("Catalog: Plant"),
                                               QStringLiteral("Last Update: "), QStringLiteral("User: "),
                                               QStringLiteral("Organizations")}));
            QVERIFY(!child<QToolButton>(dialog, "cmdProfilesOrganizations")->isHidden());
            QVERIFY(!child<QToolButton>(dialog, "cmdUpdate")->isEnabled());
            markJobs(dialog);
            QVERIFY(TestSupport::saveScreenshot(dialog, QStringLiteral("frmSynchronization-catalog")));
            QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
            QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
            // The order follows the publication: the organizations list, then an id and an add for
            // each marked job, then the catalog's id and add.
            QCOMPARE(operations(), QStringList({QStringLiteral("OrganizationsGetAll"), QStringLiteral("JobGetNewJobId"),
                                                QStringLiteral("JobAdd"), QStringLiteral("JobGetNewJobId"),
                                                QStringLiteral("JobAdd"), QStringLiteral("CatalogGetNewCatId"),
                                                QStringLiteral("CatalogAdd")}));
            checkJobs();
            QVERIFY(catalog->oCatalogServers()->ExistServer(url()));
            QVERIFY(m_service->catalogDefinition(1).contains(QStringLiteral("<CatalogId>1</CatalogId>")));
            // The catalog definition references exactly the two marked jobs, not the missing one.
            QCOMPARE(m_service->catalogDefinition(1).count(QStringLiteral("<JobId>")), 2);
            QVERIFY(readAll(path).contains("<CatalogId>1</CatalogId>"));
            QCOMPARE(m_syncJobs->count(), 1);
            QCOMPARE(texts(tree).at(1), QStringLiteral("Catalog: 1 - Plant"));
            QCOMPARE(texts(tree).at(3), QStringLiteral("User: Ruiz,Ana"));
            // Under "Organizations", the first organization shows OPS as its child and the second
            // shows no children.
            QCOMPARE(texts(tree).mid(4), QStringList({QStringLiteral("Organizations"),
                                                      QStringLiteral("Head office - ID: 1 - UOId: 10"),
                                                      QStringLiteral("OPS"), QStringLiteral("Plant Süd - ID: 2 - UOId: 20")}));
            QVERIFY(m_service->catalogDefinition(1).contains(QStringLiteral("OPS")));
            QVERIFY(child<QToolButton>(dialog, "cmdUpdate")->isEnabled());
        });

        // Opened again, the dialog shows the record; Update publishes jobs and catalog again.
        m_service->clearRecords();
        // With the record in place, no choice opens again, so choices stays at 1.
        synchronize([&](frmSynchronization *dialog) {
            QCOMPARE(texts(child<QTreeWidget>(dialog, "TreeCatalog")).at(1), QStringLiteral("Catalog: 1 - Plant"));
            markJobs(dialog);
            QTest::mouseClick(child<QToolButton>(dialog, "cmdUpdate"), Qt::LeftButton);
            QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
            // Update sends both marked jobs and then the catalog. The document stays unchanged.
            QCOMPARE(operations(), QStringList({QStringLiteral("JobUpdate"), QStringLiteral("JobUpdate"),
                                                QStringLiteral("CatalogUpdate")}));
            checkJobs();
            QCOMPARE(m_syncJobs->count(), 2);
            QCOMPARE(choices, 1);
            QVERIFY(!doc->Modified());

            // Delete-server: the record leaves the open document, which is marked changed; the
            // choice opens again for a later publication, here cancelled.
            bool cancelled = false;
            // Removing the server's record opens the choice again. Escape cancels it, which leaves
            // the dialog with no organizations and Update disabled, while the server keeps the
            // catalog.
            whenModal<frmSyncOrganizations>(this, [&](frmSyncOrganizations *choice) {
                QTest::keyClick(choice, Qt::Key_Escape);
                cancelled = true;
            });
            m_prompts->answerMsgBox(Outside::vbYes);
            QTest::mouseClick(child<QToolButton>(dialog, "cmdDeleteServer"), Qt::LeftButton);
            QCOMPARE(m_prompts->questions().first().prompt,
                     QStringLiteral("Remove this server's record from the catalog?"));
            QVERIFY(cancelled);
            QVERIFY(!catalog->oCatalogServers()->ExistServer(url()));
            QVERIFY(doc->Modified());
            QVERIFY(dialog->organizations()->GetOrganizationAsCollection().isEmpty());
            QCOMPARE(texts(child<QTreeWidget>(dialog, "TreeCatalog")).at(1), QStringLiteral("Catalog: Plant"));
            QVERIFY(!child<QToolButton>(dialog, "cmdUpdate")->isEnabled());
            QCOMPARE(m_service->catalogCount(), 1);
        });
    }

    // Descriptions too long to lay out, of the document, its jobs and the server's organizations,
    // are shown cut after the note in the trees and the jobs grid; the document and what is
    // published keep them whole.
    void longDescriptionsAreShownCutAndPublishedWhole()
    {
        // 1 << 18 is 262144 bytes. note is the start of the cut text, with that count in the
        // current locale's number format.
        const QByteArray whole(1 << 18, 'w');
        const QString note = QStringLiteral("[The text has ") + QLocale().toString(whole.size());
        const QString job = file(QStringLiteral("long.mjf"));
        writeFile(job, recordingJob(whole));
        const QString catalog = file(QStringLiteral("long.mcf"));
        writeFile(catalog, "<Catalog><Type>GENERAL</Type><FileName/><Properties>" + description(whole) +
                               "</Properties><Documentation><Languages/></Documentation><Profiles><Profile>"
                               "<PrfId>OPS</PrfId><Documentation><Languages/></Documentation><MenuItems/></Profile>"
                               "</Profiles><JobsCatalog><JobCatalog><JobCatalogId>1</JobCatalogId><JobPath>" +
                               job.toUtf8() + "</JobPath><JobIconPath/>" + description(whole) +
                               "<Servers/></JobCatalog></JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>");
        // The catalog comes first and its reference points at the same long job file. The catalog
        // holds the long text three times: in its description, in the job reference and in the
        // organization. The job holds it twice.
        const struct {
            QString path;
            const char *tree;
            QString kind;
        } cases[] = {{catalog, "TreeCatalog", QStringLiteral("Catalog: ")}, {job, "treeJob", QStringLiteral("Job: ")}};
        for (const auto &c : cases) {
            const bool isCatalog = c.path == catalog;
            m_service->clearRecords();
            if (isCatalog) {
                // Only the catalog needs organizations. The long description comes from the
                // service, and the choice handler marks OPS under it.
                m_service->injectFault(
                    QStringLiteral("OrganizationsGetAll"),
                    SyncFault::rawResult(QStringLiteral("<FncReturn><ReturnValue><Organizations><Organization>"
                                                        "<OrgId>1</OrgId><OrgDescription>%1</OrgDescription>"
                                                        "<UOId>10</UOId></Organization></Organizations></ReturnValue>"
                                                        "<Errors></Errors></FncReturn>")
                                             .arg(QString::fromLatin1(whole))));
                whenModal<frmSyncOrganizations>(this, [](frmSyncOrganizations *choice) {
                    auto *orgs = child<QTreeWidget>(choice, "treeOrgs");
                    QTRY_COMPARE(orgs->topLevelItemCount(), 1);
                    orgs->setFocus();
                    orgs->setCurrentItem(orgs->topLevelItem(0)->child(0));
                    QTest::keyClick(orgs, Qt::Key_Space);
                    QTest::keyClick(orgs, Qt::Key_Return);
                });
            }
            app()->AppDocOpenByParameter(c.path);
            synchronize([&](frmSynchronization *dialog) {
                auto *tree = child<QTreeWidget>(dialog, c.tree);
                QVERIFY2(texts(tree).at(1).startsWith(c.kind + note), qPrintable(c.path));
                if (isCatalog) {
                    // The grid's description cell is cut the same way: under 20000 characters and
                    // starting with the note.
                    const QString row = child<QTableWidget>(dialog, "dtJobs")->item(0, 1)->text();
                    QVERIFY2(row.size() < 20000 && row.startsWith(note), qPrintable(QString::number(row.size())));
                }
                QTest::mouseClick(child<QToolButton>(dialog, "cmdNew"), Qt::LeftButton);
                QVERIFY2(m_prompts->questions().isEmpty(), qPrintable(m_prompts->questions().value(0).prompt));
                const QStringList shown = texts(tree);
                QVERIFY(shown.at(1).startsWith(c.kind + QStringLiteral("1 - ") + note));
                for (const QString &line : shown)
                    QVERIFY2(line.size() < 20000, qPrintable(QString::number(line.size())));
                // Index 4 is the "Organizations" header, so index 5 is the organization, cut but
                // still ending with its ID and UOId.
                if (isCatalog)
                    QVERIFY(shown.at(5).startsWith(note) && shown.at(5).endsWith(QStringLiteral(" - ID: 1 - UOId: 10")));
                QVERIFY(TestSupport::saveScreenshot(
                    dialog, QStringLiteral("frmSynchronization-long-") + (isCatalog ? QStringLiteral("catalog") : QStringLiteral("job"))));
            });
            // The published definition and the file both keep every long text whole, matching the
            // counts given above.
            const QString published = isCatalog ? m_service->catalogDefinition(1) : m_service->jobDefinition(1);
            QCOMPARE(occurrences(published.toUtf8(), whole), isCatalog ? 3 : 2);
            QCOMPARE(occurrences(readAll(c.path), whole), isCatalog ? 3 : 2);
        }
    }

    // Another program (another process, as user "demo") publishes the open job's file to a second
    // server while its publication here uploads: the file keeps that program's record for the
    // second server beside this server's, the real message box says so naming the file, and the
    // document's save that follows asks first, naming the second server; its Yes sets that record
    // aside beside the file.
    void aSecondServersPublicationDuringTheUploadIsKeptAndTheNextSaveAsks()
    {
        // A second service with its own URL, which the other program publishes to during this
        // server's upload.
        TestSupport::SyncService second;
        QVERIFY(QDir().mkpath(file(QStringLiteral("shared"))));
        const QString path = file(QStringLiteral("shared/Job1.mjf"));
        const auto doc = openNightRun(path);
        QVERIFY(doc);
        const QString secondRecord = QStringLiteral("The file records a publication to %1 that this document does not "
                                                    "hold")
                                         .arg(second.baseUrl());
        QString asked;
        QByteArray whileAsked;
        const auto [told, pictured] = publishNewWithRealBoxes(
            QStringLiteral("designer-published-file-second-server"),
            [&] {
                QProcess other;
                other.setProcessChannelMode(QProcess::MergedChannels);
                other.start(QStringLiteral(PUBLISHING_PASS),
                            {second.baseUrl(), file(QStringLiteral("shared")), QStringLiteral("job"), QStringLiteral("-")});
                QVERIFY(other.waitForFinished(60000));
                QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0, other.readAll().constData());
            },
            [&] {
                whenModal<QMessageBox>(this, [&](QMessageBox *question) {
                    asked = question->text();
                    whileAsked = readAll(path);
                    QVERIFY(TestSupport::saveScreenshot(question, QStringLiteral("designer-save-over-second-server")));
                    question->button(QMessageBox::Yes)->click();
                });
            });
        QVERIFY(pictured);
        QVERIFY2(told.startsWith(QStringLiteral("\"%1\" was changed by another program while it was published to %2: "
                                                "it keeps that program's text")
                                     .arg(path, url())),
                 qPrintable(told));
        QVERIFY2(asked.startsWith(QStringLiteral("\"%1\" was changed by another program since it was opened or saved "
                                                 "here.")
                                      .arg(path))
                     && asked.contains(secondRecord),
                 qPrintable(asked));
        QCOMPARE(m_service->jobIds(), QList<qint32>{1});
        QCOMPARE(second.jobIds(), QList<qint32>{1});
        // Reads a job text and returns this server's record and then the second server's, with
        // empty strings for records that are absent or text that cannot be read.
        const auto records = [&](const QByteArray &text) {
            Xml::Document read;
            if (!read.loadXML(QString::fromUtf8(text)))
                return QStringList();
            Castowe::cJob job;
            job.SetJobNodeXML(read.documentElement());
            const auto servers = job.oJobServers();
            return QStringList{recordOf(*servers, url()), recordOf(*servers, second.baseUrl())};
        };
        const QString own = recordOf(*std::get<std::shared_ptr<Castowe::cJob>>(doc->GetObject())->oJobServers(), url());
        QVERIFY(!own.isEmpty());
        // As the publication left it: this server's record beside the second server's.
        const QStringList published = records(whileAsked);
        // While the question was up, the file held the document's record next to the second
        // server's entry 1.
        QCOMPARE(published.value(0), own);
        QVERIFY2(published.value(1).contains(QLatin1String("<JobId>1</JobId>")), qPrintable(published.value(1)));
        // The Yes: the document's text, the second server's record set aside beside it.
        QVERIFY(!doc->Modified());
        // After Yes, the file holds only the document's record. The second server's record is in
        // the one .ilbkept file beside it.
        QCOMPARE(records(readAll(path)), (QStringList{own, QString()}));
        const QStringList kept =
            QDir(file(QStringLiteral("shared"))).entryList({QStringLiteral("*.ilbkept")}, QDir::Files | QDir::Hidden);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(records(readAll(file(QStringLiteral("shared/") + kept.first()))).value(1), published.value(1));
    }
};

QTEST_MAIN(SynchronizationTest)
#include "SynchronizationTest.moc"
