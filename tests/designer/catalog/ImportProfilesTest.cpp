/*
 * Drives the catalog editor's Import Profiles tool against a local test sync service and checks
 * what reaches the catalog. Each test opens a catalog window and makes the service answer the
 * GetAllNode operation with a prepared reply or fault. Most tests also install a runner that acts
 * as the user inside the frmCrearPerfiles dialog. init connects a cSynchronize session to the
 * service and installs answering prompts before any window opens, and cleanup tears things down in
 * reverse order. Assertions cover the profile ids added, the modified-signal count, the request
 * sent and the message boxes shown.
 */
#include "CatalogFixture.h"
#include "ShownEditor.h"

#include "designer/catalog/frmCatalog.h"
#include "designer/catalog/frmCrearPerfiles.h"
#include "designer/shell/AppTitle.h"
#include "model/cCatalog.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/widgets/ToolBarView.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace Halvane;
using TestSupport::SyncFault;

namespace {

// Registered with the service in init and given to the session; the first test expects them as the
// first two request arguments, and the failure test checks the password never appears in an error
// box.
const QString User = QStringLiteral("ana");
const QString Password = QStringLiteral("s3cret-pw");

// Builds a Profiles reply with one ProfDefinition per id, each id wrapped in CDATA and described
// as "About <id>"; for {"North", "East"} it holds two ProfDefinition elements in that order, and
// an empty list gives an empty Profiles element.
QString profiles(const QStringList &ids)
{
    QString text = QStringLiteral("<Profiles>");
    for (const QString &id : ids)
        text += QStringLiteral("<ProfDefinition><Properties><ProfId><![CDATA[%1]]></ProfId>"
                               "<ProfDescription>About %1</ProfDescription></Properties></ProfDefinition>")
                    .arg(id);
    return text + QStringLiteral("</Profiles>");
}

} // namespace

// Fixture state is rebuilt by init for every test function; m_dialogs counts how often the dialog
// runner ran, so a test can tell whether the dialog opened at all.
class ImportProfilesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::unique_ptr<TestSupport::SyncService> m_service;
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;
    std::shared_ptr<Gorstel::cSynchronize> m_sync;
    std::shared_ptr<Castowe::cCatalog> m_catalog;
    std::unique_ptr<CatalogFixture::ShownEditor> m_shown;
    // m_window and m_modified point into m_shown and stay valid only while it lives; the failure
    // test resets m_shown at the end of each case.
    frmCatalog *m_window = nullptr;
    QSignalSpy *m_modified = nullptr;
    int m_dialogs = 0;

    // Writes a GENERAL catalog holding the given profile ids into the temporary folder, opens it
    // and shows it in an editor titled Catalog1. setSynchronize hands over the session connected
    // in init, so the import talks to the test service.
    void openWindow(const QStringList &ids)
    {
        m_catalog = CatalogFixture::openCatalog(
            CatalogFixture::writeCatalog(m_home->path(), QStringLiteral("GENERAL"), ids));
        m_shown = std::make_unique<CatalogFixture::ShownEditor>(m_catalog, 1, QStringLiteral("GENERAL"),
                                                                QStringLiteral("Catalog1"));
        m_window = m_shown->editor;
        m_modified = m_shown->modified.get();
        m_window->setSynchronize(m_sync);
    }
    // The dialog marks the entries at these rows (all when empty) and confirms.
    void answerDialog(QList<int> rows, QStringList *listed = nullptr)
    {
        // The runner replaces the dialog's normal run; it reads the list first, so listed shows
        // the server's order before any marking.
        frmCrearPerfiles::installRunner([this, rows, listed](frmCrearPerfiles &dialog) {
            ++m_dialogs;
            dialog.show();
            auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstProfiles"));
            if (listed) {
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    listed->append(list->topLevelItem(i)->text(0));
            }
            // An empty row list means marking every entry through the cmdMarcar button instead of
            // checking single items.
            if (rows.isEmpty())
                QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdMarcar")), Qt::LeftButton);
            for (int row : rows)
                list->topLevelItem(row)->setCheckState(0, Qt::Checked);
            QVERIFY(TestSupport::saveScreenshot(&dialog, QStringLiteral("designer-frmCrearPerfiles")));
            // The Yes answer is queued before the click because any message box appears while
            // cmdCrear's handler is still running.
            m_prompts->answerMsgBox(Outside::vbYes);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdCrear")), Qt::LeftButton);
            // A successful create must close the dialog.
            QVERIFY(!dialog.isVisible());
        });
    }
    // The dialog runner executes inside this trigger, so the catalog can be checked as soon as it
    // returns.
    void import() const { m_window->ssToolCatalog()->action(QStringLiteral("ID_ImportProfiles"))->trigger(); }

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_service = std::make_unique<TestSupport::SyncService>();
        // The user must exist before Connect below, which has to succeed for every test that
        // reaches the server.
        m_service->addUser({User, Password, {}, {}, {}, {}});
        Gorstel::registerAll();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
        m_sync = std::make_shared<Gorstel::cSynchronize>();
        m_sync->setUrl(m_service->baseUrl());
        m_sync->setUsrId(User);
        m_sync->setPassword(Password);
        QVERIFY(m_sync->Connect());
        // Clears the traffic produced by Connect, so request assertions see only what the import
        // sends.
        m_service->clearRecords();
        m_dialogs = 0;
    }

    void cleanup()
    {
        // The runner is removed first, so a later test never reuses a lambda that captured this
        // test's objects.
        frmCrearPerfiles::installRunner(nullptr);
        m_shown.reset();
        m_service.reset();
        m_home.reset();
    }

    // Three server profiles are listed and rows 0 and 2 are marked, so North and East follow SALES
    // and modified fires once per created profile. The current profile stays SALES.
    void theMarkedServerProfilesBecomeProfiles()
    {
        openWindow({QStringLiteral("SALES")});
        m_service->injectFault(QStringLiteral("GetAllNode"),
                               SyncFault::rawResult(profiles({QStringLiteral("North"), QStringLiteral("South"),
                                                              QStringLiteral("East")})));
        QStringList listed;
        answerDialog({0, 2}, &listed);
        import();
        QCOMPARE(listed, QStringList({QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East")}));
        QCOMPARE(CatalogFixture::profileIds(*m_catalog),
                 QStringList({QStringLiteral("SALES"), QStringLiteral("North"), QStringLiteral("East")}));
        QCOMPARE(m_modified->count(), 2);
        QCOMPARE(m_window->CurrentProfileId(), QStringLiteral("SALES"));

        const QList<TestSupport::SyncRequest> calls = m_service->requests();
        // The import sends exactly one request: GetAllNode, with the user, the password, two
        // "false" flags and three empty values.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().operation, QStringLiteral("GetAllNode"));
        QStringList values;
        for (const auto &argument : calls.first().arguments)
            values.append(argument.value);
        QCOMPARE(values, QStringList({User, Password, QStringLiteral("false"), QStringLiteral("false"), QString(),
                                      QString(), QString()}));
        QVERIFY(m_service->wsdlRequests().last().path.endsWith(QStringLiteral("/UsrSync/KorlidenPrf.WSDL")));
    }

    // Without a mouse: Tab reaches every control of the profiles list, and no two captions share
    // a mnemonic, in either language.
    void theListIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void theListIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        openWindow({QStringLiteral("SALES")});
        m_service->injectFault(QStringLiteral("GetAllNode"),
                               SyncFault::rawResult(profiles({QStringLiteral("North"), QStringLiteral("South")})));
        // Starts non-empty so that a dialog that never ran fails the check instead of passing
        // silently.
        QStringList faults = {QStringLiteral("not shown")};
        frmCrearPerfiles::installRunner([&faults](frmCrearPerfiles &dialog) {
            dialog.show();
            faults = TestSupport::keyboardFaults(&dialog);
            dialog.close();
        });
        import();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void textsTheLanguageLacksKeepTheirBuiltInWording()
    {
        // A language file whose section gives only some of the dialog's texts.
        QFile file(m_home->path() + QStringLiteral("/Languages/ENG.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[frmCrearPerfiles]\nCaption=Create New Profiles\ncmdCrear=C&reate Profiles\n");
        file.close();
        openWindow({QStringLiteral("SALES")});
        m_service->injectFault(QStringLiteral("GetAllNode"), SyncFault::rawResult(profiles({QStringLiteral("North")})));
        QStringList shown;
        frmCrearPerfiles::installRunner([&](frmCrearPerfiles &dialog) {
            ++m_dialogs;
            shown = {dialog.windowTitle(), dialog.findChild<QPushButton *>(QStringLiteral("cmdCrear"))->text(),
                     dialog.findChild<QPushButton *>(QStringLiteral("cmdMarcar"))->text()};
            dialog.reject();
        });
        import();
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(shown, QStringList({QStringLiteral("Create New Profiles"), QStringLiteral("C&reate Profiles"),
                                     QStringLiteral("&Marcar Todos")}));
        QCOMPARE(m_prompts->questions().size(), 0);
    }

    // Each server id is cut down to its letters and digits. "A-1" becomes A1, "Niño" becomes Nio
    // and "X,Y" gives X and Y. Neither "Sales Team" next to salesteam, "¡!" (nothing left) nor "A
    // 1" after A1 yields a new profile, so four profiles are added and modified fires four times.
    void serverIdsBecomeLettersAndDigits()
    {
        openWindow({QStringLiteral("salesteam")});
        m_service->injectFault(QStringLiteral("GetAllNode"),
                               SyncFault::rawResult(profiles({QStringLiteral("Sales Team"), QStringLiteral("A-1"),
                                                              QStringLiteral("Niño"), QStringLiteral("X,Y"),
                                                              QStringLiteral("¡!"), QStringLiteral("A 1")})));
        answerDialog({});
        import();
        QCOMPARE(CatalogFixture::profileIds(*m_catalog),
                 QStringList({QStringLiteral("salesteam"), QStringLiteral("A1"), QStringLiteral("Nio"),
                              QStringLiteral("X"), QStringLiteral("Y")}));
        QCOMPARE(m_modified->count(), 4);
    }

    // Four kinds of failed reply must each end the import before the dialog opens: no profile is
    // added, nothing is marked modified, and exactly one critical box names the call path and
    // leaves out the password.
    void aFailingServerAddsNothingAndShowsOneBox()
    {
        struct Case {
            const char *name;
            SyncFault fault;
        };
        const QList<Case> cases = {
            {"SOAP fault", SyncFault::soapFault(QStringLiteral("Profiles unavailable"))},
            {"dropped connection", SyncFault::drop()},
            {"past the time-out", SyncFault::delay(3000)},
            {"a profile without its id", SyncFault::rawResult(QStringLiteral(
                                             "<Profiles><ProfDefinition><Properties/></ProfDefinition></Profiles>"))},
        };
        for (const Case &c : cases) {
            // Each case gets a fresh window, so the spy starts at zero. The short time-out lets
            // the delayed reply fall past it.
            openWindow({QStringLiteral("SALES")});
            m_sync->setTimeOut(1);
            m_service->clearFaults();
            m_service->injectFault(QStringLiteral("GetAllNode"), c.fault);
            m_prompts->clear();
            // The runner is installed only to prove it never runs: m_dialogs must stay 0.
            answerDialog({});
            m_prompts->clear();
            import();
            QVERIFY2(m_dialogs == 0, c.name);
            QVERIFY2(CatalogFixture::profileIds(*m_catalog) == QStringList({QStringLiteral("SALES")}), c.name);
            QVERIFY2(m_modified->count() == 0, c.name);
            QVERIFY2(m_prompts->questions().size() == 1, c.name);
            const auto &box = m_prompts->questions().first();
            QVERIFY2(box.buttons & Outside::vbCritical, c.name);
            QVERIFY2(box.prompt.endsWith(QStringLiteral(
                         " frmCrearPerfiles.Form_Load()  frmCatalog.ImportProfiles()  frmCatalog.ssToolCatalog_ToolClick() ")),
                     qPrintable(box.prompt));
            QVERIFY2(!box.prompt.contains(Password), qPrintable(box.prompt));
            // A failure must not leave a busy cursor overridden.
            QVERIFY2(!QGuiApplication::overrideCursor(), c.name);
            m_shown.reset();
        }
    }

    // A reply that is not XML still opens the dialog, but with an empty list. Creating with
    // nothing listed keeps the dialog open, Escape closes it, and the first box says the server
    // has no profiles.
    void aReplyThatIsNotXmlListsNothing()
    {
        openWindow({QStringLiteral("SALES")});
        m_service->injectFault(QStringLiteral("GetAllNode"), SyncFault::rawResult(QStringLiteral("not <xml")));
        frmCrearPerfiles::installRunner([this](frmCrearPerfiles &dialog) {
            ++m_dialogs;
            dialog.show();
            QCOMPARE(dialog.findChild<QTreeWidget *>(QStringLiteral("lstProfiles"))->topLevelItemCount(), 0);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdCrear")), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        import();
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(m_prompts->questions().first().prompt, QStringLiteral("The server has no profiles."));
        QCOMPARE(m_modified->count(), 0);
    }

    // With the session disconnected, one box titled with the catalog name asks for a connection.
    // No request or WSDL fetch reaches the service and no dialog opens.
    void withoutAConnectionNothingIsSent()
    {
        openWindow({QStringLiteral("SALES")});
        m_sync->Disconnect();
        import();
        QCOMPARE(m_prompts->questions().size(), 1);
        QCOMPARE(m_prompts->questions().first().prompt,
                 QStringLiteral("Connect to a server before importing its profiles."));
        QCOMPARE(m_prompts->questions().first().title, QStringLiteral("Catalog1"));
        QVERIFY(m_service->requests().isEmpty());
        QCOMPARE(m_service->wsdlGets(), 0);
        QCOMPARE(m_dialogs, 0);
    }
};

QTEST_MAIN(ImportProfilesTest)
#include "ImportProfilesTest.moc"
