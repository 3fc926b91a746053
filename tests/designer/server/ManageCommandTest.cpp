// The designer's Manage command shows the server contents window the program installs, over the
// application's own connection.
#include "designer/server/InstallManage.h"
#include "designer/server/frmManage.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmMain.h"
#include "platform/outside/AnsweringPrompts.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Halvane;

// Starts the whole designer through its entry point and checks that the Manage toolbar command
// opens the server contents window over the application's existing connection. A fake sync service
// is seeded with one job, and prompts are answered by a stub that records them. The application
// connects to the service, and the service's record is then cleared, so only requests made after
// that point are counted. A modal handler notes the request count when the window appears, the
// server label, and the first row's description after a refresh, then closes the window. Finally
// the test checks that no prompt was raised, the connection is still up and the application has
// ended.
class ManageCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Gorstel::registerAll();
        // Installs a handler that takes the exit code and does nothing, so ending the application
        // at the close of the test returns to the test runner.
        General::setProcessEnd([](int) {});
    }

    void theCommandOpensTheWindowOverTheApplicationsConnection()
    {
        TestSupport::TempSystemFolder home;
        TestSupport::SyncService service;
        service.addJob(5, QStringLiteral("SENSOR"), QStringLiteral("Boiler"),
                       QStringLiteral("<JobDefinition><Definition/></JobDefinition>"));
        auto prompts = std::make_shared<Outside::AnsweringPrompts>();
        // The answering prompts go in before the application starts, so every box it raises is
        // recorded; the test later expects none.
        Outside::Prompts::install(prompts);
        installManage();
        QVERIFY(General::Main());
        QVERIFY(QTest::qWaitForWindowExposed(General::App()->ofrmMain()));
        const std::shared_ptr<Gorstel::cSynchronize> sync = General::App()->GetSynchronize();
        sync->setUrl(service.baseUrl());
        sync->setUsrId(QStringLiteral("demo"));
        sync->setPassword(QStringLiteral("demo"));
        // The failure message carries the client's own error description, so a refused connection
        // shows why.
        QVERIFY2(sync->Connect(), qPrintable(sync->GetErrorDescription()));
        General::App()->ChangeStatusConnectTool();
        // Clearing after connecting makes the count taken when the window opens reflect only the
        // window's own calls; the expected "0" shows it opens without calling the server.
        service.clearRecords();

        QStringList seen;
        // The handler is armed before the tool click, because the click returns only after the
        // modal window is closed, and by then the handler must have filled `seen`.
        whenModal<frmManage>(this, [&](frmManage *window) {
            seen.append(QString::number(service.requests().size()));
            seen.append(window->findChild<QLabel *>(QStringLiteral("lblServer"))->text());
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdRefresh")), Qt::LeftButton);
            const QAbstractItemModel *rows = window->findChild<QTableView *>(QStringLiteral("dtData"))->model();
            // Column 2 holds the description, so the seeded job's "Boiler" shows that the refresh
            // used the application's connection.
            seen.append(rows->index(0, 2).data().toString());
            TestSupport::saveScreenshot(window, QStringLiteral("designer-frmManage-from-the-designer"));
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdClose")), Qt::LeftButton);
        });
        General::App()->oToolMain_ToolClick(QStringLiteral("ID_Manage"));
        QCOMPARE(seen, QStringList({QStringLiteral("0"), QStringLiteral("Active connection: ") + service.baseUrl(),
                                    QStringLiteral("Boiler")}));
        QVERIFY(prompts->questions().isEmpty());
        QVERIFY(sync->IsConnected());

        General::EndApplication();
        // Processing events after EndApplication lets deferred teardown run before the application
        // pointer is checked for null.
        QCoreApplication::processEvents();
        QVERIFY(!General::App());
    }
};

QTEST_MAIN(ManageCommandTest)
#include "ManageCommandTest.moc"
