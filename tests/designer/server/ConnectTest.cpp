/*
 * Drives the server connection dialog and the designer's Connect command against a local sync
 * service. Each test gets a fresh temporary system folder, a service with one registered user,
 * prompts that record every box instead of showing it, and a new synchronisation object; cleanup
 * destroys the dialog before ending any started application, then stops the service and removes
 * the folder. Helpers find widgets by object name, fill the URL, user and password as a user
 * would, flatten recorded boxes to "title | prompt" lines and scan every output for the
 * credentials. The tests cover keyboard reach, URL normalisation and recording, refused, failed
 * and unrecordable connections, a missing language file, and the main window's status after each
 * Connect.
 */
#include "designer/server/InstallConnect.h"
#include "designer/server/frmConnect.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmMain.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::SyncFault;

namespace {

// The only user the service knows, added in init; checkNoCredentials searches every output for
// both of these strings.
const QString User = QStringLiteral("ana.user");
const QString Password = QStringLiteral("Pw-4711-secret");

// Every Qt message text since init cleared the list, in arrival order; checkNoCredentials searches
// it.
QStringList g_messages;

// Installed once as the Qt message handler; it only appends the text and never forwards it, so
// messages are recorded rather than printed.
void recordMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// The URLs recorded in the settings' server list, in document order; comparing them with a
// one-element list proves that a URL was recorded exactly once.
QStringList knownUrls()
{
    QStringList urls;
    for (const Xml::Node &server : Ilbrand::cSettings().GetServers().selectNodes(QStringLiteral("Server/Url")))
        urls.append(server.text());
    return urls;
}

} // namespace

class ConnectTest : public QObject {
    Q_OBJECT

private:
    // Recreated in init and destroyed last in cleanup, after the service, so every file the code
    // writes lands in a folder that is removed between tests.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::unique_ptr<TestSupport::SyncService> m_service;
    std::shared_ptr<AnsweringPrompts> m_prompts;
    std::shared_ptr<Gorstel::cSynchronize> m_sync;
    // Owned here so that cleanup destroys the dialog before ending the application.
    std::unique_ptr<frmConnect> m_dialog;

    // Looks a widget up by its object name; the result is null when no child has that name, and
    // the callers dereference it unchecked.
    template <class T>
    T *child(QWidget *dialog, const char *name) const
    {
        return dialog->findChild<T *>(QLatin1String(name));
    }
    QComboBox *combo(QWidget *dialog) const { return child<QComboBox>(dialog, "cmbURL"); }
    QString log(QWidget *dialog) const { return child<QPlainTextEdit>(dialog, "txtErrors")->toPlainText(); }

    // Assigning a new dialog destroys any earlier one. A failed QVERIFY here returns from this
    // helper only, so the calling test goes on after the failure has been recorded.
    void open()
    {
        m_dialog = std::make_unique<frmConnect>();
        m_dialog->setOSyncro(m_sync);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // Fills the three boxes as a user types them and presses OK.
    void attempt(QWidget *dialog, const QString &url, const QString &user, const QString &password)
    {
        // The URL goes in through key clicks so the combo's own handling of typed keys applies,
        // such as lowering the case; user and password are set directly.
        combo(dialog)->clearEditText();
        QTest::keyClicks(combo(dialog)->lineEdit(), url);
        child<QLineEdit>(dialog, "txtUser")->setText(user);
        child<QLineEdit>(dialog, "txtPassword")->setText(password);
        // Confirms with a mouse click on OK; the URL test uses the Return key instead.
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
    }
    // One "title | prompt" line per recorded box, in order, so a whole exchange can be compared
    // with one list.
    QStringList boxes() const
    {
        QStringList shown;
        for (const auto &question : m_prompts->questions())
            shown.append(question.title + QStringLiteral(" | ") + question.prompt);
        return shown;
    }
    // No trace of the user's name or password in the dialog, the boxes, the messages or any file
    // of the system folder (where the error log lies).
    void checkNoCredentials(QWidget *dialog)
    {
        // Each credential is checked in the dialog's log, the boxes, the recorded messages and
        // every file under the system folder, subfolders included; a file that cannot be opened
        // also fails the check.
        for (const QString &secret : {User, Password}) {
            QVERIFY(!log(dialog).contains(secret));
            QVERIFY(!boxes().join(QLatin1Char('\n')).contains(secret));
            QVERIFY(!g_messages.join(QLatin1Char('\n')).contains(secret));
            QDirIterator files(m_home->path(), QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
            }
        }
    }

    // Null until General::Main has started the application, which only the Connect command test
    // does; cleanup relies on that.
    cApplication *app() const { return General::App(); }
    // The main window's connection status label, found by its object name "Connect".
    QString statusText() const { return app()->ofrmMain()->findChild<QLabel *>(QStringLiteral("Connect"))->text(); }
    bool manageEnabled() const
    {
        return app()->ofrmMain()->toolBarView()->action(QStringLiteral("ID_Manage"))->isEnabled();
    }
    // The Connect command, with the dialog driven once it is up.
    void connectCommand(std::function<void(frmConnect *)> drive)
    {
        bool driven = false;
        whenModal<frmConnect>(this, [&, drive](frmConnect *dialog) {
            driven = true;
            drive(dialog);
        });
        app()->oToolMain_ToolClick(QStringLiteral("ID_Connect"));
        QVERIFY(driven);
    }

private slots:
    void initTestCase()
    {
        // Installed before anything else runs, so no message escapes the record.
        qInstallMessageHandler(recordMessages);
        Gorstel::registerAll();
        // Replaces the process-end action with one that ignores its code and does nothing, so
        // ending the application in cleanup leaves the test process running.
        General::setProcessEnd([](int) {});
    }

    void init()
    {
        // The settings read from this folder; the tests rely on it holding Ilbrand.xml and
        // Languages/ENG.lng.
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_service = std::make_unique<TestSupport::SyncService>();
        // The one user the service accepts; the remaining fields are left empty.
        m_service->addUser({User, Password, QStringLiteral("Ana"), QStringLiteral("Lind"), {}, {}});
        m_prompts = std::make_shared<AnsweringPrompts>();
        // From here on, every box goes to m_prompts, where boxes() and the checks read it.
        Outside::Prompts::install(m_prompts);
        // This title is the caption of the critical box shown on a refused connection, hence
        // "Halvane | ..." in the expectations.
        General::SetAppTitle(QStringLiteral("Halvane"));
        m_sync = std::make_shared<Gorstel::cSynchronize>();
        // Messages are kept only per test, so no earlier test can fail checkNoCredentials.
        g_messages.clear();
    }

    void cleanup()
    {
        // The dialog goes first; the application is ended only if one was started, and
        // processEvents runs the work that ending it queued before the service and folder are
        // removed.
        m_dialog.reset();
        if (app()) {
            General::EndApplication();
            QCoreApplication::processEvents();
        }
        m_service.reset();
        m_home.reset();
    }

    // Without a mouse: Tab reaches every control of the connection dialog, and no two captions share a mnemonic, in either
    // language.
    void theDialogIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    // Runs once per interface language row; the language is set before open so that the captions
    // and mnemonics checked are those of that language.
    void theDialogIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        open();
        const QStringList faults = TestSupport::keyboardFaults(m_dialog.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Connects with a messy URL and checks that the normalised form is what is used and recorded;
    // then a second attempt with the same URL in other letter case adds nothing to the list.
    void aTypedUrlIsNormalisedSentAndRecordedOnce()
    {
        open();
        // The window title starts with a space; the expectation keeps it.
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral(" Connect"));
        QCOMPARE(combo(m_dialog.get())->count(), 0);
        QCOMPARE(child<QLineEdit>(m_dialog.get(), "txtPassword")->echoMode(), QLineEdit::Password);
        const QString typed = QStringLiteral("  HTTP://127.0.0.1:%1\\//  ").arg(m_service->port());
        combo(m_dialog.get())->clearEditText();
        QTest::keyClicks(combo(m_dialog.get())->lineEdit(), typed);
        // Typed characters arrive in lower case.
        QCOMPARE(combo(m_dialog.get())->currentText(), typed.toLower());
        child<QLineEdit>(m_dialog.get(), "txtUser")->setText(User);
        child<QLineEdit>(m_dialog.get(), "txtPassword")->setText(Password);
        // Captured after the boxes are filled and before confirming, so the image shows a
        // completed form.
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("designer-frmConnect")));
        // Enter is OK.
        QTest::keyClick(combo(m_dialog.get())->lineEdit(), Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(!m_dialog->Cancelado());
        QVERIFY(m_sync->IsConnected());
        QCOMPARE(m_sync->Url(), m_service->baseUrl());
        QCOMPARE(m_sync->UsrId(), User);
        QCOMPARE(m_sync->Password(), Password);
        QCOMPARE(knownUrls(), QStringList{m_service->baseUrl()});
        // The function file name is the host with its dots removed, then a colon and the port,
        // then ".fnc": port 8080 gives "127001:8080.fnc".
        QCOMPARE(Ilbrand::cSettings().GetServers().selectSingleNode(QStringLiteral("Server/FunctionFile")).text(),
                 QStringLiteral("127001:%1.fnc").arg(m_service->port()));
        QVERIFY(boxes().isEmpty());
        QVERIFY(m_dialog->isEnabled());
        // A successful attempt leaves no busy cursor behind.
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Known in another letter case: listed in lower case, connected, not recorded again.
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("Ilbrand.xml"))));
        // Disconnecting first lets the same object connect again; the reopened dialog now lists
        // the URL recorded by the first attempt.
        m_sync->Disconnect();
        open();
        QCOMPARE(combo(m_dialog.get())->count(), 1);
        QCOMPARE(combo(m_dialog.get())->itemText(0), m_service->baseUrl());
        // Leading space, upper case and a trailing slash still match the recorded entry, so the
        // list keeps a single URL.
        attempt(m_dialog.get(), QStringLiteral(" ") + m_service->baseUrl().toUpper() + QStringLiteral("/"), User, Password);
        QVERIFY(m_sync->IsConnected());
        QCOMPARE(knownUrls(), QStringList{m_service->baseUrl()});
    }

    // Every URL here is refused before any network use, including the empty one, a bare scheme,
    // https and ftp; the dialog stays open and usable after each.
    void anIncompleteUrlIsRefusedWithoutARequest()
    {
        open();
        const char *refused[] = {"http://", "http:////", "http:", "https://127.0.0.1", "ftp://127.0.0.1", ""};
        for (const char *url : refused) {
            // Cleared on every pass, so boxes() holds just this attempt's information box.
            m_prompts->clear();
            attempt(m_dialog.get(), QLatin1String(url), User, Password);
            QCOMPARE(boxes(), QStringList{QStringLiteral(" Connect | Url must be complete!")});
            QCOMPARE(m_prompts->questions().first().buttons, Outside::vbInformation);
            QVERIFY(m_dialog->isVisible());
            QVERIFY(m_dialog->isEnabled());
        }
        // Neither a request nor a WSDL fetch reached the service, and nothing was written to the
        // log.
        QVERIFY(m_service->requests().isEmpty());
        QCOMPARE(m_service->wsdlGets(), 0);
        QVERIFY(log(m_dialog.get()).isEmpty());
        QVERIFY(!m_sync->IsConnected());
    }

    // A wrong password: the dialog stays open, a critical box is shown and the log gets a header
    // line followed by the sync object's error number, description and source.
    void aRefusedConnectionIsLoggedReportedAndLeavesTheDialogOpen()
    {
        open();
        const QString url = m_service->baseUrl();
        attempt(m_dialog.get(), url, User, QStringLiteral("wrong"));
        QVERIFY(m_dialog->isVisible());
        QVERIFY(m_dialog->isEnabled());
        QVERIFY(!m_sync->IsConnected());
        QCOMPARE(boxes(), QStringList{QStringLiteral("Halvane | Could not connect to the server.")});
        QCOMPARE(m_prompts->questions().first().buttons, Outside::vbCritical);
        // The message is built with CRLF line ends; the plain-text box shows them as single
        // newlines, so they are replaced before comparing.
        QString expected = QStringLiteral("Working with the server...\r\nError: %1\r\nDescription: %2\r\nSource: %3")
                               .arg(m_sync->GetErrorNumber(), m_sync->GetErrorDescription(), m_sync->GetErrorSource());
        QCOMPARE(log(m_dialog.get()), expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(m_sync->GetErrorDescription().contains(QLatin1String("Invalid user or password")));
        // The progress bar is hidden once the attempt ends, and its format keeps the working text
        // with a leading space.
        QVERIFY(child<QProgressBar>(m_dialog.get(), "panelProgress")->isHidden());
        QCOMPARE(child<QProgressBar>(m_dialog.get(), "panelProgress")->format(), QStringLiteral(" Working with the server..."));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // A failed connection records no URL.
        QVERIFY(knownUrls().isEmpty());

        // A server that echoes the credentials in its error: they are masked everywhere.
        m_service->injectFault(QStringLiteral("Connect"),
                               SyncFault::soapFault(QStringLiteral("Logon %1 with %2 refused").arg(User, Password)));
        attempt(m_dialog.get(), url, User, Password);
        QVERIFY(!m_sync->IsConnected());
        // A second attempt appends to the log: a line of 90 dashes separates it from the first
        // entry's text.
        QVERIFY(log(m_dialog.get()).startsWith(expected + QLatin1Char('\n') + QString(90, QLatin1Char('-'))
                                               + QStringLiteral("\nWorking with the server...\nError: ")));
        QVERIFY2(log(m_dialog.get()).contains(QLatin1String("Logon **** with **** refused")), qPrintable(log(m_dialog.get())));
        checkNoCredentials(m_dialog.get());

        // A dead server: the same path; then Cancel leaves the object untouched.
        m_service.reset();
        attempt(m_dialog.get(), url, User, Password);
        QVERIFY(!m_sync->IsConnected());
        const QStringList lines = log(m_dialog.get()).split(QLatin1Char('\n'));
        QCOMPARE(lines.count(QString(90, QLatin1Char('-'))), 2);
        QCOMPARE(lines.count(QStringLiteral("Working with the server...")), 3);
        QCOMPARE(boxes().size(), 3);
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("designer-frmConnect-failed")));
        checkNoCredentials(m_dialog.get());
        // Cancel closes the dialog and marks it cancelled; the sync object keeps the URL of the
        // last attempt.
        QTest::mouseClick(child<QPushButton>(m_dialog.get(), "cmdCancel"), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_dialog->Cancelado());
        QCOMPARE(m_sync->Url(), url);
    }

    void withoutALanguageFileTheMessagesAreEmpty()
    {
        // Without the language file the title, the details label and the OK caption keep their
        // texts, while the progress format, the box's prompt and the log's header line come out
        // empty.
        QVERIFY(QFile::remove(m_home->filePath(QStringLiteral("Languages/ENG.lng"))));
        open();
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral(" Connect"));
        QCOMPARE(child<QLabel>(m_dialog.get(), "lblDetails")->text(), QStringLiteral("Connection Details"));
        QCOMPARE(child<QPushButton>(m_dialog.get(), "cmdOk")->text(), QStringLiteral("&Ok"));
        QCOMPARE(child<QProgressBar>(m_dialog.get(), "panelProgress")->format(), QStringLiteral(" "));
        attempt(m_dialog.get(), m_service->baseUrl(), User, QStringLiteral("wrong"));
        QCOMPARE(boxes(), QStringList{QStringLiteral("Halvane | ")});
        QVERIFY(log(m_dialog.get()).startsWith(QLatin1String("\nError: ")));
    }

    void aUrlThatCannotBeRecordedStillLeavesTheObjectConnected()
    {
        // The settings file is rewritten without its "<Servers/>" element, so the URL cannot be
        // recorded after the connection succeeds.
        const QString path = m_home->filePath(QStringLiteral("Ilbrand.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        text.replace("<Servers/>", "");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();

        open();
        // Opening the dialog alone shows no box; the missing element is only noticed when a URL is
        // recorded.
        QVERIFY(boxes().isEmpty());
        attempt(m_dialog.get(), m_service->baseUrl(), User, Password);
        QVERIFY(m_dialog->isVisible());
        QVERIFY(m_dialog->isEnabled());
        QVERIFY(m_sync->IsConnected());
        QCOMPARE(boxes().size(), 1);
        // The box names the settings path that was missing and ends with the method that raised
        // it; the dialog stays open even though the object is connected.
        QVERIFY2(boxes().first().contains(QLatin1String("Settings/Servers")), qPrintable(boxes().first()));
        QVERIFY2(boxes().first().endsWith(QLatin1String(" frmConnect.Validate() ")), qPrintable(boxes().first()));
        // Escape cancels the dialog, and the connection already made is kept.
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QVERIFY(m_dialog->Cancelado());
        QVERIFY(m_sync->IsConnected());
    }

    void theConnectCommandConnectsTheDesigner()
    {
        // Starts the designer for real, so these checks run against the main window's status label
        // and Manage toolbar action.
        installConnect();
        QVERIFY(General::Main());
        QVERIFY(QTest::qWaitForWindowExposed(app()->ofrmMain()));
        QCOMPARE(statusText(), QStringLiteral("Offline"));
        QVERIFY(!manageEnabled());

        // Refused: the message is in the log, the designer stays offline.
        connectCommand([&](frmConnect *dialog) {
            attempt(dialog, m_service->baseUrl(), User, QStringLiteral("wrong"));
            QVERIFY(dialog->isVisible());
            QVERIFY(log(dialog).contains(QLatin1String("Invalid user or password")));
            QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        });
        QCOMPARE(statusText(), QStringLiteral("Offline"));
        QVERIFY(!manageEnabled());
        QVERIFY(!app()->GetSynchronize()->IsConnected());

        // A good attempt closes the dialog, shows the connected URL in the status label and
        // enables Manage.
        connectCommand([&](frmConnect *dialog) { attempt(dialog, m_service->baseUrl(), User, Password); });
        QCOMPARE(statusText(), QStringLiteral("Connected To : ") + m_service->baseUrl());
        QVERIFY(manageEnabled());
        QVERIFY(app()->GetSynchronize()->IsConnected());

        // Connect while connected starts disconnected; the known URL is picked from the list.
        bool connectedWhenShown = true;
        QString statusWhenShown;
        connectCommand([&](frmConnect *dialog) {
            connectedWhenShown = app()->GetSynchronize()->IsConnected();
            statusWhenShown = statusText();
            QCOMPARE(combo(dialog)->count(), 1);
            // The known URL is picked from the list rather than typed.
            combo(dialog)->setCurrentIndex(0);
            child<QLineEdit>(dialog, "txtUser")->setText(User);
            child<QLineEdit>(dialog, "txtPassword")->setText(Password);
            QTest::mouseClick(child<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
        });
        QVERIFY(!connectedWhenShown);
        QCOMPARE(statusWhenShown, QStringLiteral("Offline"));
        QCOMPARE(statusText(), QStringLiteral("Connected To : ") + m_service->baseUrl());
        QCOMPARE(knownUrls(), QStringList{m_service->baseUrl()});

        // A dead server: offline again.
        const QString url = m_service->baseUrl();
        m_service.reset();
        connectCommand([&](frmConnect *dialog) {
            attempt(dialog, url, User, Password);
            QVERIFY(log(dialog).contains(QLatin1String("Error: ")));
            // After the failure, Escape closes the dialog; the designer is offline again and the
            // recorded URL stays in the list.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(statusText(), QStringLiteral("Offline"));
        QVERIFY(!manageEnabled());
        QCOMPARE(knownUrls(), QStringList{url});
    }
};

// Generates main with the application object the widgets need; the moc include supplies the
// meta-object of this Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(ConnectTest)
#include "ConnectTest.moc"
