/*
 * Drives the organizations choice dialog, frmSyncOrganizations, through Qt Test against a local
 * synchronization service. Each test opens the dialog over a connected cSynchronize, a set of
 * catalog profiles and the caller's organizations list. The dialog then asks the service for its
 * organizations once and shows each one as a parent node with the catalog's profiles as checkable
 * children. OK writes the choice into the caller's own list, while Cancel, Escape, server errors,
 * garbled answers and failed writes leave that list as it was. Faults injected before open() shape
 * the service's answer, and AnsweringPrompts records every message box.
 */
#include "designer/server/frmSyncOrganizations.h"
#include "designer/shell/AppTitle.h"
#include "model/cCatalogOrganizations.h"
#include "model/cProfiles.h"
#include "platform/outside/AnsweringPrompts.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/QueuedWork.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Halvane;
using TestSupport::SyncFault;

namespace {

// Test XML that cannot be read stops the whole run with qFatal rather than producing a null node
// that later checks would trip over.
Xml::Node parse(const QString &text)
{
    Xml::Document document;
    if (!document.loadXML(text))
        qFatal("unreadable test XML");
    return document.documentElement();
}

// A catalog server record's organizations: organization 1/10 gets SALES and a profile the
// catalog no longer has, an organization the server no longer lists gets SALES.
const QString CurrentChoice = QStringLiteral(
    "<Organizations>"
    "<Organization><OrgId>1</OrgId><UOId>10</UOId><OrgDescription>Head office</OrgDescription>"
    "<Profiles><Profile><PrfId>SALES</PrfId></Profile><Profile><PrfId>GONE</PrfId></Profile></Profiles></Organization>"
    "<Organization><OrgId>7</OrgId><UOId>70</UOId><OrgDescription>Closed</OrgDescription>"
    "<Profiles><Profile><PrfId>SALES</PrfId></Profile></Profiles></Organization>"
    "</Organizations>");

// The server's list, with texts that hold the tree's key separator.
const QString ServerList = QStringLiteral(
    "<Organizations>"
    "<Organization><OrgId>5</OrgId><OrgDescription>North|||South</OrgDescription><UOId>5|||1</UOId></Organization>"
    "</Organizations>");

// A list as the service's answer carries it.
SyncFault listAnswer(const QString &organizations)
{
    // rawResult hands this text back as the service's answer, wrapped in a return envelope with an
    // empty Errors element, so the dialog sees it as a successful call.
    return SyncFault::rawResult(QStringLiteral("<FncReturn><ReturnValue>") + organizations
                                + QStringLiteral("</ReturnValue><Errors></Errors></FncReturn>"));
}

} // namespace

// Each test gets fresh members from init(). cleanup() destroys the dialog before the service and
// the temporary folder it depends on.
class SyncOrganizationsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::unique_ptr<TestSupport::SyncService> m_service;
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;
    std::shared_ptr<Gorstel::cSynchronize> m_sync;
    // The whole Server record. m_current wraps its Organizations child, so the element OK writes
    // into stays reachable from the record.
    Xml::Node m_record;
    std::shared_ptr<Castowe::cCatalogOrganizations> m_current;
    std::unique_ptr<frmSyncOrganizations> m_dialog;

    // Controls are found by object name on every call, because each open() builds a new dialog.
    QTreeWidget *tree() const { return m_dialog->findChild<QTreeWidget *>(QStringLiteral("treeOrgs")); }
    QPushButton *button(const char *name) const { return m_dialog->findChild<QPushButton *>(QLatin1String(name)); }
    QString currentXml() const { return m_current->GetXMLNode().xml(); }

    // Opens the dialog over the catalog's profiles and the current choice.
    void open(const QStringList &profileIds)
    {
        QString profiles = QStringLiteral("<Profiles>");
        for (const QString &id : profileIds)
            profiles += QStringLiteral("<Profile><PrfId>%1</PrfId><MenuItems/></Profile>").arg(id);
        auto catalogProfiles = std::make_shared<Castowe::cProfiles>();
        catalogProfiles->SetProfilesXML(parse(profiles + QStringLiteral("</Profiles>")));
        // The synchronizer, profiles and current choice are set before show(), because the dialog
        // asks the server once it is shown and activated, as the error sources in later tests
        // show.
        m_dialog = std::make_unique<frmSyncOrganizations>();
        m_dialog->setOSyncro(m_sync);
        m_dialog->setOProfiles(catalogProfiles);
        m_dialog->setOServerOrganizations(m_current);
        m_dialog->show();
    }
    void waitFilled()
    {
        // Filling happens from the event loop, so QTRY polls for it. It waits both for nodes and
        // for the dialog to be enabled again, which means a server with no organizations never
        // passes this wait.
        QTRY_VERIFY(tree()->topLevelItemCount() > 0 && m_dialog->isEnabled());
    }
    // Each node as "text [key] mark", in tree order.
    QStringList nodes() const
    {
        // An organization's key in Qt::UserRole is "OrgId|||UOId", and a profile adds "|||PrfId".
        // Only profiles get the trailing 1 or 0 check mark, because organizations are not
        // checkable.
        QStringList shown;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *node = tree()->topLevelItem(i);
            shown.append(node->text(0) + QStringLiteral(" [") + node->data(0, Qt::UserRole).toString()
                         + QLatin1Char(']'));
            for (int j = 0; j < node->childCount(); ++j) {
                const QTreeWidgetItem *child = node->child(j);
                shown.append(QStringLiteral("  ") + child->text(0) + QStringLiteral(" [")
                             + child->data(0, Qt::UserRole).toString() + QStringLiteral("] ")
                             + (child->checkState(0) == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0')));
            }
        }
        return shown;
    }
    void rightClick(QTreeWidgetItem *node)
    {
        // The event is posted to the viewport at the centre of the item's rectangle, given both in
        // viewport and in global coordinates. sendEvent delivers it before returning.
        const QPoint at = tree()->visualItemRect(node).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree()->viewport(), &event);
    }

private slots:
    void initTestCase()
    {
        // The client types are registered once before any cSynchronize is made. The application
        // title set here is the title expected on error boxes.
        Gorstel::registerAll();
        General::SetAppTitle(QStringLiteral("Halvane"));
    }

    void init()
    {
        // Everything is rebuilt for each test, including the prompts recorder, which is installed
        // before any dialog can show a box.
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_service = std::make_unique<TestSupport::SyncService>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        m_sync = std::make_shared<Gorstel::cSynchronize>();
        m_sync->setUrl(m_service->baseUrl());
        m_sync->setUsrId(QStringLiteral("demo"));
        m_sync->setPassword(QStringLiteral("demo"));
        // The requests of the connection itself are cleared afterwards, so each test counts only
        // what the dialog asks for.
        QVERIFY(m_sync->Connect());
        m_service->clearRecords();
        m_record = parse(QStringLiteral("<Server>") + CurrentChoice + QStringLiteral("</Server>"));
        m_current = std::make_shared<Castowe::cCatalogOrganizations>();
        // m_current reads the Organizations node of m_record; the dialog's OK is expected to
        // change this same node.
        m_current->SetOrganizationsXML(m_record.selectSingleNode(QStringLiteral("Organizations")));
    }

    void cleanup()
    {
        m_dialog.reset();
        m_service.reset();
        m_home.reset();
    }

    // Without a mouse: Tab reaches every control of the filled organizations dialog, and no two captions share a mnemonic, in either
    // language.
    void theDialogIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    // Runs once for each interface language. keyboardFaults returns one line per control that Tab
    // cannot reach or per shared mnemonic, and an empty list passes.
    void theDialogIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        Ilbrand::cSettings().SetCurrentLanguage(language);
        open({QStringLiteral("SALES"), QStringLiteral("STOCK")});
        waitFilled();
        const QStringList faults = TestSupport::keyboardFaults(m_dialog.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theServersOrganizationsCarryTheCatalogsProfiles()
    {
        open({QStringLiteral("SALES"), QStringLiteral("STOCK")});
        waitFilled();
        // Exactly one request is expected, the organizations list, so filling does not ask again
        // for anything else.
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_service->requests().first().operation, QStringLiteral("OrganizationsGetAll"));
        // The service's default answer, as these rows show, lists 1/10 and 2/20. SALES of 1/10
        // comes checked from the current choice. GONE is not shown because the catalog has no such
        // profile, and organization 7 is not shown because the server does not list it. STOCK
        // starts unchecked everywhere.
        QCOMPARE(nodes(), QStringList({
                              QStringLiteral("Head office - ID: 1 - UOId: 10 [1|||10]"),
                              QStringLiteral("  SALES [1|||10|||SALES] 1"),
                              QStringLiteral("  STOCK [1|||10|||STOCK] 0"),
                              QStringLiteral("Plant Süd - ID: 2 - UOId: 20 [2|||20]"),
                              QStringLiteral("  SALES [2|||20|||SALES] 0"),
                              QStringLiteral("  STOCK [2|||20|||STOCK] 0"),
                          }));
        // The first organization starts as the current item, and it has no check box.
        QCOMPARE(tree()->currentItem(), tree()->topLevelItem(0));
        QVERIFY(!(tree()->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(m_dialog->findChild<QWidget *>(QStringLiteral("panelProgress"))->isHidden());
        // The expected title begins with a space, so it is compared with the exact text.
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral(" Organizations"));
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("designer-frmSyncOrganizations")));

        // Space toggles a profile, never an organization.
        tree()->setFocus();
        // Space on the current organization changes nothing. Space on a profile toggles it, and a
        // second press restores it.
        QTest::keyClick(tree(), Qt::Key_Space);
        QCOMPARE(nodes().at(0), QStringLiteral("Head office - ID: 1 - UOId: 10 [1|||10]"));
        tree()->setCurrentItem(tree()->topLevelItem(0)->child(0));
        QTest::keyClick(tree(), Qt::Key_Space);
        QCOMPARE(nodes().at(1), QStringLiteral("  SALES [1|||10|||SALES] 0"));
        QTest::keyClick(tree(), Qt::Key_Space);
        QCOMPARE(nodes().at(1), QStringLiteral("  SALES [1|||10|||SALES] 1"));

        // The right button selects; the menu opens on organizations only.
        auto *menu = m_dialog->findChild<QMenu *>(QStringLiteral("mnuTree"));
        // A right click on a profile makes it current but opens no menu. Triggering Check All
        // while a profile is current checks nothing.
        rightClick(tree()->topLevelItem(1)->child(1));
        QCOMPARE(tree()->currentItem(), tree()->topLevelItem(1)->child(1));
        QVERIFY(!menu->isVisible());
        m_dialog->findChild<QAction *>(QStringLiteral("mnuCheckAll"))->trigger(); // on a profile: nothing
        QCOMPARE(nodes().at(4), QStringLiteral("  SALES [2|||20|||SALES] 0"));
        // A right click on an organization opens the menu with Check All and UnCheck All in that
        // order. Check All marks every profile of that organization.
        rightClick(tree()->topLevelItem(1));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Check All"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("UnCheck All"));
        menu->actions().at(0)->trigger();
        menu->hide();
        QCOMPARE(nodes().mid(4), QStringList({QStringLiteral("  SALES [2|||20|||SALES] 1"),
                                              QStringLiteral("  STOCK [2|||20|||STOCK] 1")}));
        // UnCheck All acts on the current organization only: organization 1 loses SALES, and
        // organization 2 keeps its marks.
        tree()->setCurrentItem(tree()->topLevelItem(0));
        m_dialog->findChild<QAction *>(QStringLiteral("mnuUnCheckAll"))->trigger();
        QCOMPARE(nodes().at(1), QStringLiteral("  SALES [1|||10|||SALES] 0"));

        // Enter is OK: the caller's own list now holds every organization with its marked profiles.
        const Xml::Node element = m_current->GetXMLNode();
        QTest::keyClick(tree(), Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(!m_dialog->Cancelado());
        QCOMPARE(m_current->GetXMLNode(), element);
        // Both shown organizations are kept, even 1/10 with no profile left. Organization 7 and
        // the GONE profile are gone from the caller's list.
        QCOMPARE(m_current->GetOrganizationAsCollection().size(), 2);
        QVERIFY(m_current->GetOrganization(QStringLiteral("1"), QStringLiteral("10"))->GetProfilesAsCollection().isEmpty());
        const auto plant = m_current->GetOrganization(QStringLiteral("2"), QStringLiteral("20"));
        QCOMPARE(plant->GetDescription(), QStringLiteral("Plant Süd"));
        QCOMPARE(plant->GetProfilesAsCollection().size(), 2);
        // oOrgsResult has the same XML as the caller's list but is a different node, a separate
        // copy.
        QCOMPARE(m_dialog->oOrgsResult().xml(), currentXml());
        QVERIFY(m_dialog->oOrgsResult() != element);
        QCOMPARE(m_service->requests().size(), 1);
    }

    void organizationValuesComeBackAsTheServerGaveThem()
    {
        // The description and UOId contain the "|||" key separator, so the key "5|||5|||1" can be
        // split in more than one way. The values after OK must still be the server's own OrgId 5
        // and UOId "5|||1".
        m_service->injectFault(QStringLiteral("OrganizationsGetAll"), listAnswer(ServerList));
        open({QStringLiteral("SALES")});
        waitFilled();
        QCOMPARE(nodes(), QStringList({QStringLiteral("North|||South - ID: 5 - UOId: 5|||1 [5|||5|||1]"),
                                       QStringLiteral("  SALES [5|||5|||1|||SALES] 0")}));
        tree()->setCurrentItem(tree()->topLevelItem(0)->child(0));
        QTest::keyClick(tree(), Qt::Key_Space);
        QTest::mouseClick(button("cmdOk"), Qt::LeftButton);
        const auto organizations = m_current->GetOrganizationAsCollection();
        QCOMPARE(organizations.size(), 1);
        QCOMPARE(organizations[0]->GetDescription(), QStringLiteral("North|||South"));
        QCOMPARE(organizations[0]->GetOrgId(), QStringLiteral("5"));
        QCOMPARE(organizations[0]->GetUoId(), QStringLiteral("5|||1"));
        QCOMPARE(organizations[0]->GetProfilesAsCollection().size(), 1);
    }

    // The server's description too long to lay out is shown cut after the note; OK keeps it whole.
    void aLongDescriptionIsShownCutAndChosenWhole()
    {
        // 1 << 18 is 262144 characters. The node text starts with the note giving that count in
        // the current locale's number format, ends with the organization's ID and UOId, and stays
        // under 20000 characters.
        const QString whole(1 << 18, QLatin1Char('s'));
        m_service->injectFault(QStringLiteral("OrganizationsGetAll"),
                               listAnswer(QStringLiteral("<Organizations><Organization><OrgId>5</OrgId><OrgDescription>")
                                          + whole + QStringLiteral("</OrgDescription><UOId>6</UOId></Organization>"
                                                                   "</Organizations>")));
        open({QStringLiteral("SALES")});
        waitFilled();
        const QString shown = tree()->topLevelItem(0)->text(0);
        QVERIFY2(shown.size() < 20000, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.startsWith(QStringLiteral("[The text has ") + QLocale().toString(whole.size())));
        QVERIFY(shown.endsWith(QStringLiteral("s - ID: 5 - UOId: 6")));
        QVERIFY(TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("designer-frmSyncOrganizations-long")));
        QTest::mouseClick(button("cmdOk"), Qt::LeftButton);
        const auto organizations = m_current->GetOrganizationAsCollection();
        QCOMPARE(organizations.size(), 1);
        // The cut is for display only: the caller's list receives all 262144 characters.
        QVERIFY(organizations[0]->GetDescription() == whole);
    }

    void aServerWithoutOrganizationsGivesAnEmptyList()
    {
        m_service->injectFault(QStringLiteral("OrganizationsGetAll"), listAnswer(QStringLiteral("<Organizations/>")));
        open({QStringLiteral("SALES")});
        // waitFilled would never pass on an empty list, so this test waits for the single request
        // and for the dialog to be enabled again.
        QTRY_VERIFY(m_service->requests().size() == 1 && m_dialog->isEnabled());
        QCOMPARE(tree()->topLevelItemCount(), 0);
        QTest::mouseClick(button("cmdOk"), Qt::LeftButton);
        QVERIFY(!m_dialog->Cancelado());
        // OK with nothing listed empties the caller's list, and the result matches it.
        QCOMPARE(currentXml(), QStringLiteral("<Organizations/>"));
        QCOMPARE(m_dialog->oOrgsResult().xml(), QStringLiteral("<Organizations/>"));
    }

    void cancelAndEscapeKeepTheCurrentChoice()
    {
        // Each pass builds a new dialog over the same unchanged m_current, so the second pass
        // starts from the original choice again.
        for (const bool escape : {false, true}) {
            open({QStringLiteral("SALES")});
            waitFilled();
            // SALES of organization 2 is marked before leaving, so a leak of that mark into the
            // caller's list would show in the comparison.
            tree()->setCurrentItem(tree()->topLevelItem(1)->child(0));
            QTest::keyClick(tree(), Qt::Key_Space);
            if (escape)
                QTest::keyClick(tree(), Qt::Key_Escape);
            else
                QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
            QVERIFY(!m_dialog->isVisible());
            QVERIFY(m_dialog->Cancelado());
            QVERIFY(m_dialog->oOrgsResult().isNull());
            QCOMPARE(currentXml(), parse(CurrentChoice).xml());
        }
    }

    void aServerFailureEndsTheDialogCancelled()
    {
        // The service answers with an error envelope. The dialog then closes itself as cancelled
        // after exactly one critical box titled with the application title. The box's source chain
        // ends with the client call and then the dialog's FillData.
        m_service->injectFault(QStringLiteral("OrganizationsGetAll"),
                               SyncFault::errorEnvelope(1003, QStringLiteral("No organizations today"), QStringLiteral("OrgService")));
        open({QStringLiteral("SALES")});
        QTRY_VERIFY(!m_dialog->isVisible());
        QVERIFY(m_dialog->Cancelado());
        QCOMPARE(tree()->topLevelItemCount(), 0);
        QCOMPARE(m_prompts->questions().size(), 1);
        const auto &box = m_prompts->questions().first();
        QCOMPARE(box.buttons, Outside::vbCritical);
        QCOMPARE(box.title, QStringLiteral("Halvane"));
        QVERIFY2(box.prompt.startsWith(QLatin1String("Error: 0\rDescription: No organizations today")),
                 qPrintable(box.prompt));
        QVERIFY2(box.prompt.endsWith(QLatin1String(" cSynchronize.GetAllOrganizations()  frmSyncOrganizations.FillData() ")),
                 qPrintable(box.prompt));
        QCOMPARE(currentXml(), parse(CurrentChoice).xml());
        // Even after the failure, the dialog is left enabled and no override cursor remains
        // pushed.
        QVERIFY(m_dialog->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void aGarbledListLeavesOnlyCancel()
    {
        // An answer cut off mid-tag cannot be read. The box's source ends at Form_Activate, and
        // the dialog stays open and enabled, already marked cancelled, with OK disabled so that
        // only Cancel is left.
        m_service->injectFault(QStringLiteral("OrganizationsGetAll"), SyncFault::rawResult(QStringLiteral("<Organizations")));
        open({QStringLiteral("SALES")});
        QTRY_COMPARE(m_prompts->questions().size(), 1);
        QVERIFY2(m_prompts->questions().first().prompt.endsWith(QLatin1String(" frmSyncOrganizations.Form_Activate() ")),
                 qPrintable(m_prompts->questions().first().prompt));
        QVERIFY(m_dialog->isVisible());
        QVERIFY(m_dialog->isEnabled());
        QVERIFY(m_dialog->Cancelado());
        QVERIFY(!button("cmdOk")->isEnabled());
        QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(currentXml(), parse(CurrentChoice).xml());
    }

    void aFailedOkLeavesTheCallersListAndCancels()
    {
        open({QStringLiteral("SALES")});
        waitFilled();
        // The new organizations cannot be made without their template.
        QVERIFY(QFile::remove(m_home->filePath(QStringLiteral("Templates/Organization.xml"))));
        tree()->setCurrentItem(tree()->topLevelItem(1)->child(0));
        QTest::keyClick(tree(), Qt::Key_Space);
        QTest::mouseClick(button("cmdOk"), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_dialog->Cancelado());
        QVERIFY(m_dialog->oOrgsResult().isNull());
        QCOMPARE(currentXml(), parse(CurrentChoice).xml());
        QCOMPARE(m_prompts->questions().size(), 1);
        QVERIFY2(m_prompts->questions().first().prompt.endsWith(QLatin1String(" frmSyncOrganizations.cmdOk_Click() ")),
                 qPrintable(m_prompts->questions().first().prompt));
    }

    void aSecondActivationAsksTheServerNoMore()
    {
        open({QStringLiteral("SALES")});
        waitFilled();
        // Hiding and showing activates the dialog a second time. runQueuedWork lets any queued
        // fill run, yet the request count stays at one and the tree keeps its two organizations.
        m_dialog->hide();
        m_dialog->show();
        QVERIFY(TestSupport::runQueuedWork());
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(tree()->topLevelItemCount(), 2);
    }
};

QTEST_MAIN(SyncOrganizationsTest)
#include "SyncOrganizationsTest.moc"
