// The server contents window against the real synchronization service: what it lists, checks,
// deletes and shows, and how it reports the server's failures.
#include "designer/server/frmDisplayProfilesOrgs.h"
#include "designer/server/frmManage.h"
#include "designer/shell/AppTitle.h"
#include "platform/com/ShownText.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/WhenModal.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::SyncFault;

namespace {

// Tests the server contents window directly against a fake sync service. Each test gets fresh data
// from init: three jobs and one catalog, published through the client itself, after which the
// service's request log is cleared so only the window's calls are seen. Helpers find controls by
// object name and stop the run when one is missing. Other helpers read the grid's model (column 0
// check, 1 id, 2 description, 5 organizations), the operations the service received, and the
// prompts the answering stub collected. The tests cover listing, check-all alternation, deletion
// and its failures, the organizations view, local copies, long descriptions, Spanish texts,
// keyboard reach and Escape.
const QString User = QStringLiteral("ana");
const QString Password = QStringLiteral("pw-ana");
// The leading space is part of the expected caption, both for the window title and for the title
// of its error boxes.
const QString Caption = QStringLiteral(" Manage Jobs and Catalogs");

// Builds a minimal job definition whose single default ENG language carries the given description;
// the local-copy tests read it back through the same Definition/Properties path.
QString jobDefinition(const QString &description)
{
    return QStringLiteral("<JobDefinition><Definition><Properties><Description><Languages><Language>"
                          "<LanguageId>ENG</LanguageId><Default>1</Default><Description>%1</Description>"
                          "</Language></Languages></Description></Properties><Synchronize><Servers/></Synchronize>"
                          "</Definition></JobDefinition>")
        .arg(description);
}

// A catalog published to `url` for two organizations, the first with its profiles out of order.
QString catalogDefinition(const QString &url)
{
    // The server id is filled with the client's own URL in publishCatalog. The organizations test
    // expects the first organization's profiles in the order Alpha, Mid, Zeta, not in the
    // published order.
    return QStringLiteral(
               "<Catalog><Type>GENERAL</Type><FileName/><Properties/><Documentation><Languages/></Documentation>"
               "<Profiles/><JobsCatalog/><Synchronize><Servers><Server><ServerId>%1</ServerId>"
               "<CatalogId>0</CatalogId><LastUpdate><DateValue/><TimeValue/></LastUpdate><User/>"
               "<Organizations>"
               "<Organization><OrgId>10</OrgId><UOId>7</UOId><OrgDescription>North Sales</OrgDescription>"
               "<Profiles><Profile><PrfId>Zeta</PrfId></Profile><Profile><PrfId>Alpha</PrfId></Profile>"
               "<Profile><PrfId>Mid</PrfId></Profile></Profiles></Organization>"
               "<Organization><OrgId>20</OrgId><UOId>8</UOId><OrgDescription>South</OrgDescription>"
               "<Profiles/></Organization>"
               "</Organizations></Server></Servers></Synchronize></Catalog>")
        .arg(url);
}

} // namespace

class ManageTest : public QObject {
    Q_OBJECT

private:
    // All five fields are created anew in init (the window in openWindow). Cleanup destroys the
    // window before the service and the folder.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::unique_ptr<TestSupport::SyncService> m_service;
    std::shared_ptr<AnsweringPrompts> m_prompts;
    std::shared_ptr<Gorstel::cSynchronize> m_sync;
    std::unique_ptr<frmManage> m_window;

    // qFatal aborts the whole run instead of failing one test, so a renamed control is reported at
    // once by its object name.
    template <class T>
    T *child(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QTableView *grid() const { return child<QTableView>("dtData"); }
    QAbstractItemModel *rows() const { return grid()->model(); }
    QString cell(int row, int column) const { return rows()->index(row, column).data().toString(); }
    // Only a full Qt::Checked state counts; any other state of column 0 reads as unchecked.
    bool checked(int row) const { return rows()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // Ids come back in grid order: jobs seeded as 3, 1, 7 are expected here as 1, 3, 7.
    QStringList ids() const
    {
        QStringList list;
        for (int row = 0; row < rows()->rowCount(); ++row)
            list.append(cell(row, 1));
        return list;
    }
    QStringList operations() const
    {
        QStringList list;
        for (const TestSupport::SyncRequest &request : m_service->requests())
            list.append(request.operation);
        return list;
    }
    // Returns "(none)" when the request lacks the named argument, so a failed comparison shows a
    // readable value.
    QString argument(int request, const char *name) const
    {
        for (const TestSupport::SyncArgument &argument : m_service->requests().at(request).arguments) {
            if (argument.name == QLatin1String(name))
                return argument.value;
        }
        return QStringLiteral("(none)");
    }
    QStringList boxes() const
    {
        QStringList list;
        for (const AnsweringPrompts::Question &question : m_prompts->questions())
            list.append(question.prompt);
        return list;
    }

    void openWindow()
    {
        // The window is given the test's shared connection, the same one init logged in and
        // published the catalog with.
        m_window = std::make_unique<frmManage>(m_sync);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void chooseKind(const char *key)
    {
        // Selects by the item's data key rather than its text, so the helper works whichever
        // language the captions are in.
        auto *kinds = child<QComboBox>("cmbItems");
        kinds->setCurrentIndex(kinds->findData(QLatin1String(key)));
    }
    void refresh() { QTest::mouseClick(child<QPushButton>("cmdRefresh"), Qt::LeftButton); }
    void clickCheckHeading()
    {
        QHeaderView *headings = grid()->horizontalHeader();
        // Clicks five pixels inside section 0 of the header, at half its height, which is the
        // Select column's heading.
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                          QPoint(headings->sectionViewportPosition(0) + 5, headings->height() / 2));
    }
    // Each row is made current on its description column and then Space is pressed; Space toggles,
    // so a row that is already checked becomes unchecked.
    void checkRows(const QList<int> &list)
    {
        for (int row : list) {
            grid()->setCurrentIndex(rows()->index(row, 2));
            QTest::keyClick(grid(), Qt::Key_Space);
        }
    }
    void publishCatalog(qint32 id, const QString &description)
    {
        m_sync->NewCatalog(id, QStringLiteral("GENERAL"), description, catalogDefinition(m_sync->Url()));
        // Verifies the client reported no error, so a failed publish stops the test here instead
        // of surfacing later as an empty catalog list.
        QVERIFY2(!m_sync->ExistsErrors(), qPrintable(m_sync->GetErrorDescription()));
    }

private slots:
    void initTestCase() { Gorstel::registerAll(); }

    // The order matters: the user exists before jobs that name it as owner, prompts are installed
    // before any window, and the log is cleared only after the login and the catalog publication
    // so those calls are not counted.
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_service = std::make_unique<TestSupport::SyncService>();
        // Ana Ruiz is expected in the grid as "Ruiz,Ana"; job 7 belongs to "demo", who is not
        // added, and is expected as "User,Demo".
        m_service->addUser({User, Password, QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("F"), {}});
        m_service->addJob(3, QStringLiteral("SENSOR"), QStringLiteral("Boiler pressure"),
                          jobDefinition(QStringLiteral("Boiler pressure")), User);
        m_service->addJob(1, QStringLiteral("SENSOR"), QStringLiteral("Disk space"),
                          jobDefinition(QStringLiteral("Disk space")), User);
        m_service->addJob(7, QStringLiteral("CUBE"), QStringLiteral("Sales cube"),
                          jobDefinition(QStringLiteral("Sales cube")), QStringLiteral("demo"));
        m_prompts = std::make_shared<AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
        m_sync = std::make_shared<Gorstel::cSynchronize>();
        m_sync->setUrl(m_service->baseUrl());
        m_sync->setUsrId(User);
        m_sync->setPassword(Password);
        QVERIFY2(m_sync->Connect(), qPrintable(m_sync->GetErrorDescription()));
        // Catalog 4 is the only catalog, so the catalog listing expects the single id "4".
        publishCatalog(4, QStringLiteral("Plant catalog"));
        m_service->clearRecords();
    }

    void cleanup()
    {
        // The window goes first because it holds the connection to the service reset next.
        m_window.reset();
        m_service.reset();
        m_home.reset();
    }

    // Without a mouse: Tab reaches every control of the server window with its list filled, and no two captions share a mnemonic, in either
    // language.
    void theWindowIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    // Each data row sets the interface language before the window is built, so its captions follow
    // it. The refresh fills the grid, so keyboard reach is also checked over the list.
    void theWindowIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        openWindow();
        refresh();
        const QStringList faults = TestSupport::keyboardFaults(m_window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void opensWithoutACallThenListsEachKindOnRefresh()
    {
        openWindow();
        QCOMPARE(m_window->windowTitle(), Caption);
        auto *kinds = child<QComboBox>("cmbItems");
        QCOMPARE(kinds->count(), 2);
        QCOMPARE(kinds->itemData(0).toString(), QStringLiteral("JOB"));
        QCOMPARE(kinds->itemData(1).toString(), QStringLiteral("CATALOG"));
        QCOMPARE(kinds->currentText(), QStringLiteral("Jobs"));
        QCOMPARE(child<QLabel>("lblTitle")->text(), QStringLiteral("Jobs"));
        QCOMPARE(child<QLabel>("lblServer")->text(), QStringLiteral("Active connection: ") + m_service->baseUrl());
        QCOMPARE(rows()->rowCount(), 0);
        QVERIFY(child<QProgressBar>("panelProgress")->isHidden());
        // Opening makes no request; the list stays empty until Refresh.
        QCOMPARE(m_service->requests().size(), 0);
        QStringList headings;
        for (int column = 0; column < rows()->columnCount(); ++column)
            headings.append(rows()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headings, QStringList({QStringLiteral("Select"), QStringLiteral("ID"), QStringLiteral("Description"),
                                        QStringLiteral("Last Update"), QStringLiteral("User"),
                                        QStringLiteral("Organizations"), QStringLiteral("NodoOrg")}));

        refresh();
        QCOMPARE(operations(), QStringList{QStringLiteral("JobGetAll")});
        QVERIFY(grid()->isEnabled());
        QVERIFY(m_window->isEnabled());
        // The three seeded jobs come back sorted by id, not in the order they were added.
        QCOMPARE(ids(), QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("7")}));
        QCOMPARE(cell(0, 2), QStringLiteral("Disk space"));
        QCOMPARE(cell(0, 4), QStringLiteral("Ruiz,Ana"));
        QCOMPARE(cell(2, 4), QStringLiteral("User,Demo"));
        const QDateTime published = rows()->index(0, 3).data().toDateTime();
        // The jobs were added during init, so their last update must fall within two minutes of
        // now.
        QVERIFY2(qAbs(published.secsTo(QDateTime::currentDateTime())) < 120, qPrintable(published.toString()));
        QVERIFY(!rows()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!checked(0));
        // For jobs the Organizations and NodoOrg columns are hidden; choosing catalogs shows
        // column 5 again below.
        QVERIFY(grid()->isColumnHidden(5));
        QVERIFY(grid()->isColumnHidden(6));
        // Only the check cell can change.
        QVERIFY(rows()->flags(rows()->index(0, 0)) & Qt::ItemIsUserCheckable);
        for (int column = 1; column < 7; ++column)
            QVERIFY(!(rows()->flags(rows()->index(0, column)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
        QVERIFY(TestSupport::saveScreenshot(m_window.get(), QStringLiteral("designer-frmManage-jobs")));

        // Another kind empties the grid at once, without a call.
        m_service->clearRecords();
        chooseKind("CATALOG");
        QCOMPARE(rows()->rowCount(), 0);
        QCOMPARE(child<QLabel>("lblTitle")->text(), QStringLiteral("Catalogs"));
        QCOMPARE(m_service->requests().size(), 0);
        QVERIFY(!grid()->isColumnHidden(5));
        refresh();
        QCOMPARE(operations(), QStringList{QStringLiteral("CatalogGetAll")});
        QCOMPARE(ids(), QStringList{QStringLiteral("4")});
        QCOMPARE(cell(0, 2), QStringLiteral("Plant catalog"));
        // Column 5 of a catalog row holds the text "Show", which is the cell the organizations
        // test clicks.
        QCOMPARE(cell(0, 5), QStringLiteral("Show"));
        QVERIFY(TestSupport::saveScreenshot(m_window.get(), QStringLiteral("designer-frmManage-catalogs")));
    }

    // First the only catalog is deleted through the client, behind the window's back: the listing
    // is empty and raises no box. Then a fault on JobGetAll leaves the grid empty and disabled
    // while the window stays usable. The single critical box is titled with the caption and names
    // cSynchronize.GetAllJobs() and frmManage.FillData().
    void anEmptyServerAndAFailedListing()
    {
        openWindow();
        chooseKind("CATALOG");
        m_sync->CatalogDelete(4);
        refresh();
        QCOMPARE(rows()->rowCount(), 0);
        QVERIFY(boxes().isEmpty());

        chooseKind("JOB");
        m_service->injectFault(QStringLiteral("JobGetAll"),
                               SyncFault::errorEnvelope(2001, QStringLiteral("The store is closed"),
                                                        QStringLiteral("JobSync")));
        refresh();
        QCOMPARE(rows()->rowCount(), 0);
        QVERIFY(!grid()->isEnabled());
        QVERIFY(m_window->isEnabled());
        QVERIFY(child<QProgressBar>("panelProgress")->isHidden());
        QCOMPARE(m_prompts->questions().size(), 1);
        const AnsweringPrompts::Question &box = m_prompts->questions().first();
        QCOMPARE(box.title, Caption);
        QCOMPARE(box.buttons, Outside::vbCritical);
        QVERIFY2(box.prompt.startsWith(QStringLiteral("Error: 0\rDescription: ")), qPrintable(box.prompt));
        QVERIFY2(box.prompt.contains(QStringLiteral("The store is closed")), qPrintable(box.prompt));
        QVERIFY2(box.prompt.contains(QStringLiteral("cSynchronize.GetAllJobs()")), qPrintable(box.prompt));
        QVERIFY2(box.prompt.endsWith(QStringLiteral(" frmManage.FillData() ")), qPrintable(box.prompt));

        // The next refresh that goes through brings the grid back.
        m_service->clearFaults();
        // With the fault cleared, one refresh brings back all three jobs and enables the grid
        // again.
        refresh();
        QCOMPARE(rows()->rowCount(), 3);
        QVERIFY(grid()->isEnabled());
    }

    // Trace: the first heading click checks all three rows, and the refresh unchecks them. Row 1
    // is then checked by Space. The next heading click unchecks all, because it is the second in
    // the alternation, and the third click checks all again. Space on the checked row 2 then
    // unchecks it.
    void checkAllAlternatesAcrossRefreshesAndSpaceTogglesARow()
    {
        openWindow();
        refresh();
        clickCheckHeading();
        QVERIFY(checked(0) && checked(1) && checked(2));
        refresh();
        QVERIFY(!checked(0) && !checked(1) && !checked(2));
        // The alternation survives the refresh: this click unchecks.
        checkRows({1});
        QVERIFY(checked(1));
        clickCheckHeading();
        QVERIFY(!checked(0) && !checked(1) && !checked(2));
        clickCheckHeading();
        QVERIFY(checked(0) && checked(1) && checked(2));
        checkRows({2});
        QVERIFY(!checked(2));
    }

    // With nothing checked, an information box titled with the application title set in init
    // appears, not the window caption. Answering No to the question sends nothing. Answering Yes
    // deletes rows 0 and 2 (ids 1 and 7), each by its own JobDel in row order, and then reloads
    // the list, which leaves job 3.
    void deleteAsksOnceAndDeletesTheCheckedEntriesOneByOne()
    {
        openWindow();
        refresh();
        m_service->clearRecords();

        // Nothing checked: a message and no call.
        QTest::mouseClick(child<QPushButton>("cmdDelete"), Qt::LeftButton);
        QCOMPARE(boxes(), QStringList{QStringLiteral("Check at least one entry to delete.")});
        QCOMPARE(m_prompts->questions().first().buttons, Outside::vbInformation);
        QCOMPARE(m_prompts->questions().first().title, QStringLiteral("Halvane"));

        // No to the question: no call.
        checkRows({0, 2});
        // Earlier questions are cleared and the answer is queued before the click, so the stub
        // answers the question the click raises.
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbNo);
        QTest::mouseClick(child<QPushButton>("cmdDelete"), Qt::LeftButton);
        QCOMPARE(boxes(), QStringList{QStringLiteral("Delete the checked entries from the server?")});
        // The question offers Yes and No, with the second button (No) as the default.
        QCOMPARE(m_prompts->questions().first().buttons,
                 Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2);
        QCOMPARE(m_service->requests().size(), 0);

        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        QTest::mouseClick(child<QPushButton>("cmdDelete"), Qt::LeftButton);
        QCOMPARE(operations(), QStringList({QStringLiteral("JobDel"), QStringLiteral("JobDel"),
                                            QStringLiteral("JobGetAll")}));
        QCOMPARE(argument(0, "pJobId"), QStringLiteral("1"));
        QCOMPARE(argument(1, "pJobId"), QStringLiteral("7"));
        // The service itself holds one job, so the deletions really happened and the grid does not
        // merely hide the rows.
        QCOMPARE(m_service->jobCount(), 1);
        QCOMPARE(ids(), QStringList{QStringLiteral("3")});
        QVERIFY(m_window->isEnabled());
        QVERIFY(child<QProgressBar>("panelProgress")->isHidden());

        // Catalogs are deleted by their own call.
        chooseKind("CATALOG");
        refresh();
        checkRows({0});
        m_prompts->answerMsgBox(Outside::vbYes);
        QTest::mouseClick(child<QPushButton>("cmdDelete"), Qt::LeftButton);
        // The catalog is gone from the service and the reloaded grid is empty.
        QCOMPARE(m_service->catalogCount(), 0);
        QCOMPARE(rows()->rowCount(), 0);
    }

    void deletionsStopAtTheFirstFailureAndTheListIsReloaded()
    {
        openWindow();
        refresh();
        // The heading click checks all three jobs: 1, 3 and 7.
        clickCheckHeading();
        // The second entry goes away behind the window's back: its deletion fails.
        m_sync->JobDelete(3);
        // The deletion through the client succeeds, so the later failure comes from the window's
        // own JobDel for id 3.
        QVERIFY(!m_sync->ExistsErrors());
        m_service->clearRecords();
        m_prompts->answerMsgBox(Outside::vbYes);
        QTest::mouseClick(child<QPushButton>("cmdDelete"), Qt::LeftButton);
        // Two deletions and a reload: 1 is deleted, 3 fails, and 7 is not attempted, so the
        // reloaded list shows only 7.
        QCOMPARE(operations(), QStringList({QStringLiteral("JobDel"), QStringLiteral("JobDel"),
                                            QStringLiteral("JobGetAll")}));
        QCOMPARE(ids(), QStringList{QStringLiteral("7")});
        QCOMPARE(m_service->jobCount(), 1);
        // The two questions are the confirmation and then the error box, titled with the caption
        // and naming frmManage.Delete().
        QCOMPARE(m_prompts->questions().size(), 2);
        const AnsweringPrompts::Question &box = m_prompts->questions().at(1);
        QCOMPARE(box.title, Caption);
        QVERIFY2(box.prompt.contains(QStringLiteral("Job 3 does not exist")), qPrintable(box.prompt));
        QVERIFY2(box.prompt.endsWith(QStringLiteral(" frmManage.Delete() ")), qPrintable(box.prompt));

        // An injected fault on the first deletion: nothing is deleted, the list comes back whole.
        refresh();
        // Two heading clicks are needed: the earlier click already checked all, so the next one in
        // the alternation unchecks, and the second checks the one remaining row, 7.
        clickCheckHeading();
        clickCheckHeading();
        m_service->injectFault(QStringLiteral("JobDel"), SyncFault::soapFault(QStringLiteral("Store locked")));
        m_service->clearRecords();
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        QTest::mouseClick(child<QPushButton>("cmdDelete"), Qt::LeftButton);
        // Only one JobDel is sent before the reload, and job 7 is still on the server and in the
        // list.
        QCOMPARE(operations(), QStringList({QStringLiteral("JobDel"), QStringLiteral("JobGetAll")}));
        QCOMPARE(m_service->jobCount(), 1);
        QCOMPARE(ids(), QStringList{QStringLiteral("7")});
        QCOMPARE(m_prompts->questions().size(), 2);
        QVERIFY2(m_prompts->questions().at(1).prompt.contains(QStringLiteral("Store locked")),
                 qPrintable(m_prompts->questions().at(1).prompt));
        QVERIFY(m_window->isEnabled());
        QVERIFY(grid()->isEnabled());
    }

    // Clicking four pixels from the right edge of the catalog's Organizations cell opens the
    // organizations view modally. The handler reads each top-level item and its children, then
    // closes the view. Organizations appear as "description - OrgId: n - UOId: m", profiles are
    // sorted although published Zeta, Alpha, Mid, and South has no children. Afterwards focus is
    // back on the grid.
    void theOrganizationsButtonShowsTheCatalogsOrganizations()
    {
        openWindow();
        chooseKind("CATALOG");
        refresh();
        QStringList shown;
        whenModal<frmDisplayProfilesOrgs>(this, [&](frmDisplayProfilesOrgs *view) {
            auto *tree = view->findChild<QTreeWidget *>(QStringLiteral("treeOrg"));
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem *organization = tree->topLevelItem(i);
                shown.append(organization->text(0));
                for (int j = 0; j < organization->childCount(); ++j)
                    shown.append(QStringLiteral("  ") + organization->child(j)->text(0));
            }
            QVERIFY(TestSupport::saveScreenshot(view, QStringLiteral("designer-frmDisplayProfilesOrgs")));
            QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("cmdClose")), Qt::LeftButton);
        });
        const QRect cellRect = grid()->visualRect(rows()->index(0, 5));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(cellRect.right() - 4, cellRect.center().y()));
        QCOMPARE(shown, QStringList({QStringLiteral("North Sales - OrgId: 10 - UOId: 7"), QStringLiteral("  Alpha"),
                                     QStringLiteral("  Mid"), QStringLiteral("  Zeta"),
                                     QStringLiteral("South - OrgId: 20 - UOId: 8")}));
        QCOMPARE(m_window->focusWidget(), grid());

        // A click on the cell's text opens nothing; Enter on the row does.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(cellRect.left() + 4, cellRect.center().y()));
        // A click on the cell's text leaves no modal window other than the manage window.
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == m_window.get());
        shown.clear();
        // The handler is armed before Enter is pressed, since the view opens modally on the key
        // press.
        whenModal<frmDisplayProfilesOrgs>(this, [&](frmDisplayProfilesOrgs *view) {
            shown.append(view->windowTitle());
            QTest::keyClick(view, Qt::Key_Escape);
        });
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(shown, QStringList{QStringLiteral(" Organizations")});
        // The only request is the refresh's catalog listing, so opening the view twice called
        // nothing on the server.
        QVERIFY(m_service->requests().size() == 1);
    }

    // Clicking with nothing checked raises only the "copy" message. With row 1 checked (job 3,
    // "Boiler pressure"), one Save dialog is raised, titled with the description. The window then
    // sends JobGetOne for id 3 and writes the returned definition to the chosen path, and the test
    // reads that file back as XML.
    void localCopySavesTheCheckedJobInTheChosenFile()
    {
        openWindow();
        refresh();
        QTest::mouseClick(child<QPushButton>("cmdLocalCopy"), Qt::LeftButton);
        QCOMPARE(boxes(), QStringList{QStringLiteral("Check at least one entry to copy.")});

        m_prompts->clear();
        m_service->clearRecords();
        checkRows({1});
        const QString path = m_home->filePath(QStringLiteral("boiler.mjf"));
        m_prompts->answerSave(path);
        QTest::mouseClick(child<QPushButton>("cmdLocalCopy"), Qt::LeftButton);
        QCOMPARE(m_prompts->questions().size(), 1);
        QCOMPARE(m_prompts->questions().first().kind, AnsweringPrompts::Kind::Save);
        QCOMPARE(m_prompts->questions().first().dialog.title, QStringLiteral("Save Job 'Boiler pressure' As"));
        QCOMPARE(operations(), QStringList{QStringLiteral("JobGetOne")});
        QCOMPARE(argument(0, "pJobId"), QStringLiteral("3"));
        Xml::Document saved;
        QVERIFY(saved.load(path));
        QCOMPARE(saved.documentElement().nodeName(), QStringLiteral("JobDefinition"));
        QCOMPARE(saved.documentElement()
                     .selectSingleNode(QStringLiteral("Definition/Properties/Description/Languages/Language/Description"))
                     .text(),
                 QStringLiteral("Boiler pressure"));
        QVERIFY(m_window->isEnabled());
    }

    // A description too long to lay out is listed cut after the note; the local copy's Save dialog
    // names it by one short line without the note and proposes no name; the copy keeps it whole.
    void aLongDescriptionIsListedCutAndCopiedWhole()
    {
        // 1 << 18 gives a description of 262144 characters.
        const QString whole(1 << 18, QLatin1Char('w'));
        m_service->addJob(9, QStringLiteral("SENSOR"), whole, jobDefinition(whole), User);
        openWindow();
        refresh();
        // The row is looked up by id, because sorting places job 9 after 1, 3 and 7.
        const int row = int(ids().indexOf(QStringLiteral("9")));
        QVERIFY(row >= 0);
        const QString shown = cell(row, 2);
        QVERIFY2(shown.size() < 20000, qPrintable(QString::number(shown.size())));
        // The listed text is under 20000 characters and starts with a note giving the full length,
        // 262144, formatted by the default locale.
        QVERIFY(shown.startsWith(QStringLiteral("[The text has ") + QLocale().toString(whole.size())));
        QVERIFY(TestSupport::saveScreenshot(m_window.get(), QStringLiteral("designer-frmManage-long-description")));

        checkRows({row});
        const QString path = m_home->filePath(QStringLiteral("long.mjf"));
        m_prompts->clear();
        m_prompts->answerSave(path);
        QTest::mouseClick(child<QPushButton>("cmdLocalCopy"), Qt::LeftButton);
        QCOMPARE(m_prompts->questions().size(), 1);
        // The title keeps Com::CaptionLimit characters of the description followed by a single
        // ellipsis character, and the dialog proposes no file name.
        QCOMPARE(m_prompts->questions().first().dialog.title,
                 QStringLiteral("Save Job '") + QString(Com::CaptionLimit, QLatin1Char('w')) + QChar(0x2026)
                     + QStringLiteral("' As"));
        QCOMPARE(m_prompts->questions().first().dialog.fileName, QString());
        Xml::Document saved;
        QVERIFY(saved.load(path));
        // The saved file keeps all 262144 characters of the description.
        QVERIFY(saved.documentElement()
                    .selectSingleNode(QStringLiteral("Definition/Properties/Description/Languages/Language/Description"))
                    .text()
                == whole);
    }

    void spanishTexts()
    {
        // The language is set before the window is built. The organizations view created
        // afterwards takes the Spanish texts too.
        Ilbrand::cSettings().SetCurrentLanguage(QStringLiteral("ESP"));
        openWindow();
        QCOMPARE(m_window->windowTitle(), QStringLiteral(" Administrar trabajos y catálogos"));
        QCOMPARE(child<QComboBox>("cmbItems")->itemText(1), QStringLiteral("Catálogos"));
        QCOMPARE(rows()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Última actualización"));
        QCOMPARE(m_window->texts().MsgDocSaveFileExist,
                 QStringLiteral("Este archivo está abierto en el diseñador. Elija otro nombre."));
        frmDisplayProfilesOrgs view;
        QCOMPARE(view.windowTitle(), QStringLiteral(" Organizaciones"));
        QCOMPARE(view.findChild<QPushButton *>(QStringLiteral("cmdClose"))->text(), QStringLiteral("&Cerrar"));
    }

    // Escape alone hides the window, without any button.
    void escapeCloses()
    {
        openWindow();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(ManageTest)
#include "ManageTest.moc"
