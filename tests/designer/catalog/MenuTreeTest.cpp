/*
 * Opens catalog files written to a temporary folder in the catalog editor window and checks its
 * menu tree: the "level-id" key rule, how items and jobs are filled and relabelled per language,
 * cut display of very long descriptions, recovery after a failed refill, naming jobs by the
 * catalog's references, adding, editing and deleting items, and dropping grid jobs on items. The
 * free helpers write one-profile catalog XML. Window bundles the catalog, the shown editor and its
 * modified-signal spy with lookups by node text. answerEditor replaces how the description editor
 * runs, so a test scripts its reply before the tool that opens it. Message-box answers are
 * likewise queued on the installed prompt object before the action that raises them.
 */
#include "CatalogFixture.h"
#include "ShownEditor.h"

#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/catalog/MenuKeys.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/catalog/frmEditText.h"
#include "designer/shell/AppTitle.h"
#include "model/cCatalog.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/ComError.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace Halvane;

namespace {

QString language(const char *id, const char *mark, const char *text)
{
    // Only the description text goes through fromUtf8; the identifier and the default flag must be
    // Latin-1.
    return QStringLiteral("<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default>"
                          "<Description><![CDATA[%3]]></Description></Language>")
        .arg(QLatin1String(id), QLatin1String(mark), QString::fromUtf8(text));
}

QString menuItem(int id, const QString &key, const char *type, const char *text, const QString &children = {},
                 const QString &jobs = {})
{
    // Each item carries one ENG description marked default. Children are nested inside MenuItems,
    // and the job references on the item inside JobsCatalog.
    return QStringLiteral("<MenuItem><MenuItemId>%1</MenuItemId><Key><![CDATA[%2]]></Key><Type><![CDATA[%3]]></Type>"
                          "<Description><Languages>%4</Languages></Description><BusinessProcessProperties/>"
                          "<MenuItems>%5</MenuItems><JobsCatalog>%6</JobsCatalog></MenuItem>")
        .arg(QString::number(id), key, QLatin1String(type), language("ENG", "1", text), children, jobs);
}

QString jobReference(const QString &id, const char *description)
{
    // The job path is built from the id, so id 7 gives "/jobs/7.mjf". The description is a single
    // ENG entry.
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[/jobs/%1.mjf]]></JobPath>"
                          "<JobIconPath><![CDATA[]]></JobIconPath><Description><Languages>%2</Languages></Description>"
                          "<Servers/></JobCatalog>")
        .arg(id, language("ENG", "1", description));
}

QString jobReference(int id, const char *description)
{
    // Lets tests pass ids as numbers, while the QString overload can write ids such as "08".
    return jobReference(QString::number(id), description);
}

QString writeCatalogFile(const QString &folder, const QString &menus, const QString &references)
{
    // Every catalog holds a single profile, SALES, whose menu items and the catalog-level job
    // references are the only parts that vary.
    const QString text = QStringLiteral("<Catalog><Type><![CDATA[GENERAL]]></Type><FileName><![CDATA[]]></FileName>"
                                        "<Properties/><Documentation><Languages/></Documentation><Profiles><Profile>"
                                        "<PrfId><![CDATA[SALES]]></PrfId><Documentation><Languages/></Documentation>"
                                        "<MenuItems>%1</MenuItems></Profile></Profiles><JobsCatalog>%2</JobsCatalog>"
                                        "<Synchronize><Servers/></Synchronize></Catalog>")
                             .arg(menus, references);
    const QString path = QDir(folder).filePath(QStringLiteral("Menus.mcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the fixture");
    file.write(text.toUtf8());
    // The QFile is closed when it leaves scope here, so the text is on disk before a caller opens
    // the path.
    return path;
}

// A catalog whose profile SALES holds: "Sales" (0-1) with the child "Reports" (0-1|1-1) holding
// the job 7, "Odd" (0-2), an item of an unknown type, and "Empty" (0-3); the catalog lists the
// jobs 7, 8 and 9.
QString writeMenuCatalog(const QString &folder)
{
    // The key joins "level-id" pairs, so Reports, with id 1 at level 1 under Sales, gets "0-1|1-1"
    // even though Sales also has id 1.
    const QString menus = menuItem(1, QStringLiteral("0-1"), "MenuItem", "Sales",
                                   menuItem(1, QStringLiteral("0-1|1-1"), "MenuJob", "Reports", {},
                                            jobReference(7, "Daily report")))
        + menuItem(2, QStringLiteral("0-2"), "Other", "Odd") + menuItem(3, QStringLiteral("0-3"), "MenuItem", "Empty");
    return writeCatalogFile(folder, menus,
                            jobReference(7, "Daily report") + jobReference(8, "Weekly report")
                                + jobReference(9, "Stock"));
}

// The menu catalog's nodes in a language nobody wrote in: the items' texts are empty; job and
// untagged nodes keep theirs.
const QStringList MenuInSpanish = {QStringLiteral("[MenuItem]{0-1}"), QStringLiteral("[MenuJob]{0-1|1-1}"),
                                   QStringLiteral("Daily report[Job]{}"), QStringLiteral("Odd[]{0-2}"),
                                   QStringLiteral("[MenuItem]{0-3}")};

struct Window {
    std::shared_ptr<Castowe::cCatalog> catalog;
    CatalogFixture::ShownEditor shown;
    // Initialised from shown, which works only because shown is declared above; moving these
    // members above it would read it unconstructed.
    frmCatalog *window = shown.editor;
    QSignalSpy *modified = shown.modified.get();

    QTreeWidget *tree() const { return window->findChild<QTreeWidget *>(QStringLiteral("TreeMenues")); }
    // Triggers the tool bar's QAction by its tool name, as a click on the button does.
    void run(const char *tool) const { window->ssToolCatalog()->action(QLatin1String(tool))->trigger(); }
    bool enabled(const char *tool) const
    {
        // Enabled state is read from the tool bar's own model of the tool, not from the QAction.
        return window->ssToolCatalog()->model()->Tools().Item(QLatin1String(tool))->enabled();
    }
    // The nodes depth first as "text[tag]{key}".
    QStringList nodes() const
    {
        QStringList list;
        // The iterator walks depth first, so each child follows its parent, e.g. Sales, Reports,
        // then Daily report.
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            list.append((*it)->text(0) + QLatin1Char('[') + (*it)->data(0, TagRole).toString() + QStringLiteral("]{")
                        + (*it)->data(0, KeyRole).toString() + QLatin1Char('}'));
        return list;
    }
    // Chooses a display language in the tool bar's combo, as the user does.
    void chooseLanguage(const QString &id) const
    {
        auto *combo = window->findChild<QComboBox *>(QStringLiteral("ID_Languages"));
        combo->setCurrentIndex(combo->findText(id));
        // setCurrentIndex alone does not emit activated, which Qt raises only on user choice, so
        // the signal is emitted by hand.
        Q_EMIT combo->activated(combo->currentIndex());
    }
    QTreeWidgetItem *node(const QString &text) const
    {
        // MatchRecursive searches nested rows too, and the first match in tree order wins.
        const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            qFatal("no node %s", qPrintable(text));
        return found.first();
    }
};

Window open(const QString &path)
{
    const std::shared_ptr<Castowe::cCatalog> catalog = CatalogFixture::openCatalog(path);
    // The catalog is kept in Window beside the editor, so it stays alive for the checks on the
    // model after the window is built.
    return Window{catalog, CatalogFixture::ShownEditor(catalog, 1, QStringLiteral("GENERAL"))};
}

// The description editor answers by typing the text and OK, or cancels when there is none.
void answerEditor(std::optional<QString> text)
{
    // Replaces how frmEditText is run for every later opening until another runner, or cleanup's
    // nullptr, is installed.
    frmEditText::installRunner([text](frmEditText &dialog) {
        dialog.show();
        if (!text) {
            dialog.reject();
            return;
        }
        auto *box = dialog.findChild<QPlainTextEdit *>(QStringLiteral("txtText"));
        // Selecting all first makes the typed text replace the description instead of appending to
        // it.
        box->selectAll();
        QTest::keyClicks(box, *text);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
}

} // namespace

class MenuTreeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
    }

    void cleanup()
    {
        // Clearing the runner keeps one slot's scripted editor replies from answering dialogs in
        // the next slot.
        frmEditText::installRunner(nullptr);
        m_home.reset();
    }

    void theKeyRule()
    {
        // Level 0 with id 3 and no parent gives "0-3"; each deeper level appends "|level-id" to
        // the parent key, so level 2 with id 11 gives "0-3|1-2|2-11".
        QCOMPARE(MakeKeyMenuItem(0, 3, QString()), QStringLiteral("0-3"));
        QCOMPARE(MakeKeyMenuItem(1, 2, QStringLiteral("0-3")), QStringLiteral("0-3|1-2"));
        QCOMPARE(MakeKeyMenuItem(2, 11, QStringLiteral("0-3|1-2")), QStringLiteral("0-3|1-2|2-11"));
    }

    void theFillShowsItemsAndJobsAndTheDisplayLanguageRelabels()
    {
        Window opened = open(writeMenuCatalog(m_home->path()));
        // Odd keeps its text and key but gets an empty tag, and the job node gets the Job tag with
        // an empty key.
        QCOMPARE(opened.nodes(), QStringList({QStringLiteral("Sales[MenuItem]{0-1}"),
                                              QStringLiteral("Reports[MenuJob]{0-1|1-1}"),
                                              QStringLiteral("Daily report[Job]{}"), QStringLiteral("Odd[]{0-2}"),
                                              QStringLiteral("Empty[MenuItem]{0-3}")}));
        QVERIFY(opened.node(QStringLiteral("Reports"))->isExpanded());
        QVERIFY(opened.enabled("ID_ExpandAll"));
        QVERIFY(opened.enabled("ID_Languages"));
        QVERIFY(TestSupport::saveScreenshot(opened.window, QStringLiteral("designer-frmCatalog-menus")));

        // Switching to ESP blanks the item texts, since only ENG was written. Job and untagged
        // nodes keep theirs, and no modification is signalled.
        opened.chooseLanguage(QStringLiteral("ESP"));
        QCOMPARE(opened.nodes(), MenuInSpanish);
        QCOMPARE(opened.modified->count(), 0);
    }

    // Descriptions too long to lay out are listed cut after a note, in the tree and in the jobs
    // grid; the catalog keeps them whole.
    void longDescriptionsAreListedCut()
    {
        // The 1 MiB description of repeated 'w' appears in the item, in the item's job and in the
        // catalog reference.
        const QByteArray whole(1 << 20, 'w');
        const QString path = writeCatalogFile(
            m_home->path(),
            menuItem(1, QStringLiteral("0-1"), "MenuJob", whole.constData(), {}, jobReference(7, whole.constData())),
            jobReference(7, whole.constData()));
        Window opened = open(path);
        const auto *jobs = opened.window->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
        const QList<QString> shown{opened.tree()->topLevelItem(0)->text(0), opened.tree()->topLevelItem(0)->child(0)->text(0),
                                   jobs->item(0, 1)->text()};
        for (const QString &text : shown) {
            QVERIFY(text.size() < 20000);
            // Each cut text stays under 20000 characters and includes the full length formatted
            // for the current locale, e.g. "1,048,576" in an English locale.
            QVERIFY(text.contains(QLocale().toString(whole.size())));
        }
        // The model still holds all 1048576 characters, and nothing counts as modified.
        QCOMPARE(opened.catalog->oJobsCatalog()->GetJobsAsCollection().first()->GetDefaultDescription().size(), whole.size());
        QCOMPARE(opened.modified->count(), 0);
    }

    // A refill that fails part way, on a job reference whose id no longer reads as a number,
    // leaves the window taking the user's later choices.
    void aFailedRefillStillTakesTheNextChoice()
    {
        Window opened = open(writeMenuCatalog(m_home->path()));
        Xml::Node id = opened.catalog->GetCatalogXml().selectSingleNode(QStringLiteral("JobsCatalog/JobCatalog/JobCatalogId"));
        // Rewriting the first reference's id to "seven" makes the next refill throw ComError part
        // way through.
        id.firstChild().setText(QStringLiteral("seven"));
        QVERIFY_THROWS_EXCEPTION(Com::ComError, opened.shown.window->UpdateLanguages());

        // The language choice after the failure still relabels the whole tree, the same as in the
        // fill test.
        opened.chooseLanguage(QStringLiteral("ESP"));
        QCOMPARE(opened.nodes(), MenuInSpanish);
    }

    // A job on an item is named as the catalog's first reference whose id reads exactly so names
    // it, not as the item's copy does; an id that reads otherwise ("08") names no reference.
    void jobsOnItemsAreNamedByTheCatalogsReference()
    {
        // The item holds copies of jobs 7 and 8. The catalog lists 7 twice, then "08", which does
        // not read exactly as 8.
        const QString held = jobReference(7, "Stale copy") + jobReference(8, "Stale copy");
        const QString path = writeCatalogFile(m_home->path(),
                                              menuItem(1, QStringLiteral("0-1"), "MenuJob", "Reports", {}, held),
                                              jobReference(7, "Daily report") + jobReference(7, "Shadow")
                                                  + jobReference(QStringLiteral("08"), "Weekly report"));
        // Queued for the missing-job message that opening the window raises for job 8.
        m_prompts->answerMsgBox(Outside::vbOK);
        Window opened = open(path);
        // Job 7 takes "Daily report" from the first matching reference, not "Shadow" or its own
        // stale copy, and job 8 gets no node.
        QCOMPARE(opened.nodes(), QStringList({QStringLiteral("Reports[MenuJob]{0-1}"),
                                              QStringLiteral("Daily report[Job]{}")}));
        QCOMPARE(m_prompts->questions().size(), 1);
        QVERIFY2(m_prompts->questions().first().prompt.contains(QStringLiteral("The catalog has no job with the id 8.")),
                 qPrintable(m_prompts->questions().first().prompt));

        // Refreshing the jobs fills the tree again, reading the references themselves.
        opened.window->findChild<QTableWidget *>(QStringLiteral("dtJobs"))->selectRow(0);
        QVERIFY(opened.enabled("ID_RefreshJobs"));
        // The refill meets the same missing job 8 and asks again, so a second OK is queued and two
        // questions are recorded.
        m_prompts->answerMsgBox(Outside::vbOK);
        opened.run("ID_RefreshJobs");
        QCOMPARE(opened.nodes(), QStringList({QStringLiteral("Reports[MenuJob]{0-1}"),
                                              QStringLiteral("Daily report[Job]{}")}));
        QCOMPARE(m_prompts->questions().size(), 2);
    }

    void newItemsFollowTheKeyRuleAndReuseTheHighestId()
    {
        Window opened = open(CatalogFixture::writeCatalog(m_home->path(), QStringLiteral("GENERAL"),
                                                          {QStringLiteral("SALES")}));
        QVERIFY(opened.enabled("ID_NewRootMenuItem"));
        // ExpandAll is off while the tree has no items.
        QVERIFY(!opened.enabled("ID_ExpandAll"));
        answerEditor(QStringLiteral("One"));
        opened.run("ID_NewRootMenuItem");
        answerEditor(QStringLiteral("Two"));
        opened.run("ID_NewRootMenuItem");
        // ID_NewMenuItem adds under the current node and the new node becomes current, so
        // Grandchild lands under Child with key "0-1|1-1|2-1".
        opened.tree()->setCurrentItem(opened.node(QStringLiteral("One")));
        answerEditor(QStringLiteral("Child"));
        opened.run("ID_NewMenuItem");
        answerEditor(QStringLiteral("Grandchild"));
        opened.run("ID_NewMenuItem");
        QCOMPARE(opened.nodes(), QStringList({QStringLiteral("One[MenuItem]{0-1}"),
                                              QStringLiteral("Child[MenuItem]{0-1|1-1}"),
                                              QStringLiteral("Grandchild[MenuItem]{0-1|1-1|2-1}"),
                                              QStringLiteral("Two[MenuItem]{0-2}")}));
        // Each of the four additions signals one modification.
        QCOMPARE(opened.modified->count(), 4);
        const auto profile = opened.catalog->oProfiles()->GetProfile(QStringLiteral("SALES"));
        // Reads back through the profile model by key, proving the description was stored in ENG
        // and not only shown.
        QCOMPARE(profile->GetMenuItemFromTree(QStringLiteral("0-1|1-1|2-1"))->GetDescriptionInLanguage(QStringLiteral("ENG")),
                 QStringLiteral("Grandchild"));

        // A cancelled editor changes nothing.
        answerEditor(std::nullopt);
        // The cancelled editor leaves four nodes and no new modification.
        opened.run("ID_NewMenuItem");
        QCOMPARE(opened.nodes().size(), 4);
        QCOMPARE(opened.modified->count(), 4);

        // Deleting the last top-level item hands its id and key out again.
        opened.tree()->setCurrentItem(opened.node(QStringLiteral("Two")));
        m_prompts->answerMsgBox(Outside::vbYes);
        QTest::keyClick(opened.tree(), Qt::Key_Delete);
        // The confirmation quotes the selected node's text after a fixed question.
        QCOMPARE(m_prompts->questions().last().prompt, QStringLiteral("Do you want to remove the selected item? 'Two'?"));
        answerEditor(QStringLiteral("Again"));
        opened.run("ID_NewRootMenuItem");
        // With Two gone the highest remaining top-level id is 1, so the new root item gets id 2
        // and key "0-2" again, and the profile holds One and Again.
        QCOMPARE(opened.nodes().last(), QStringLiteral("Again[MenuItem]{0-2}"));
        QCOMPARE(profile->GetMenuItemsAsCollection().size(), 2);
    }

    void editingAndRemovingAJobFromItsItem()
    {
        Window opened = open(writeMenuCatalog(m_home->path()));
        opened.tree()->setCurrentItem(opened.node(QStringLiteral("Odd")));
        // Delete is off on Odd, the item of unknown type.
        QVERIFY(!opened.enabled("ID_DeleteMenuItem"));
        answerEditor(QStringLiteral("Even"));
        const QPoint odd = opened.tree()->visualItemRect(opened.node(QStringLiteral("Odd"))).center();
        // The click selects Odd and the double-click then opens the description editor scripted
        // with "Even"; the node keeps its empty tag.
        QTest::mouseClick(opened.tree()->viewport(), Qt::LeftButton, {}, odd);
        QTest::mouseDClick(opened.tree()->viewport(), Qt::LeftButton, {}, odd);
        QCOMPARE(opened.nodes().at(3), QStringLiteral("Even[]{0-2}"));
        QCOMPARE(opened.modified->count(), 1);

        opened.tree()->setCurrentItem(opened.node(QStringLiteral("Daily report")));
        m_prompts->answerMsgBox(Outside::vbYes);
        // Removing the only job turns Reports back into a plain MenuItem in the model and in the
        // tree tag, while the catalog keeps all three references.
        opened.run("ID_DeleteMenuItem");
        const auto item = opened.catalog->oProfiles()->GetProfile(QStringLiteral("SALES"))->GetMenuItemFromTree(
            QStringLiteral("0-1|1-1"));
        QCOMPARE(item->GetType(), QStringLiteral("MenuItem"));
        QVERIFY(item->oJobs()->GetJobsAsCollection().isEmpty());
        QCOMPARE(opened.node(QStringLiteral("Reports"))->data(0, TagRole).toString(), QStringLiteral("MenuItem"));
        QCOMPARE(opened.catalog->oJobsCatalog()->GetJobsAsCollection().size(), 3);
        QCOMPARE(opened.modified->count(), 2);
    }

    void droppingJobsFollowsTheSelectedItem()
    {
        struct Case {
            const char *name;
            const char *target;
            // Rows are matched against the job id read from column 2 of the grid.
            QStringList rows;  // the grid rows selected, by job id
            QStringList after; // the target's subtree, or the tree when the drop changes nothing
            int modified;
        };
        const QList<Case> cases = {
            {"a job item gets the jobs it lacks, in grid order", "Reports",
             {QStringLiteral("9"), QStringLiteral("7"), QStringLiteral("8")},
             {QStringLiteral("Reports[MenuJob]{0-1|1-1}"), QStringLiteral("Daily report[Job]{}"),
              QStringLiteral("Weekly report[Job]{}"), QStringLiteral("Stock[Job]{}")},
             1},
            {"a childless item becomes a job item", "Empty", {QStringLiteral("8")},
             {QStringLiteral("Empty[MenuJob]{0-3}"), QStringLiteral("Weekly report[Job]{}")}, 1},
            {"an item with children takes nothing", "Sales", {QStringLiteral("8")}, {}, 0},
            {"a job node takes nothing", "Daily report", {QStringLiteral("8")}, {}, 0},
        };
        // Each case opens a fresh window, so earlier drops never change a later case's tree.
        for (const Case &c : cases) {
            Window opened = open(writeMenuCatalog(m_home->path()));
            const QStringList before = opened.nodes();
            auto *grid = opened.window->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
            grid->clearSelection();
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (c.rows.contains(grid->item(row, 2)->text()))
                    grid->selectionModel()->select(grid->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            opened.tree()->setCurrentItem(opened.node(QLatin1String(c.target)));

            QMimeData foreign;
            foreign.setText(QStringLiteral("dtJobs"));
            // A drag carrying only plain text is refused even though its text names the grid.
            QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(opened.tree()->viewport(), &refused);
            QVERIFY(!refused.isAccepted());

            QMimeData jobs;
            // Only the catalog-jobs format is accepted on the tree.
            jobs.setData(QStringLiteral("application/x-halvane-catalog-jobs"), QByteArrayLiteral("dtJobs"));
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &jobs, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(opened.tree()->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            // Results are checked against the item made current above, not against the row under
            // point (5,5).
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &jobs, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(opened.tree()->viewport(), &drop);

            QStringList subtree;
            // An empty expected list means the drop must leave the whole tree exactly as before.
            if (c.after.isEmpty()) {
                subtree = opened.nodes();
                QVERIFY2(subtree == before, c.name);
            } else {
                QTreeWidgetItem *target = opened.node(QLatin1String(c.target));
                // The walk stops at the first node that is neither the target nor a direct child
                // of it, so deeper levels and later siblings are left out.
                for (QTreeWidgetItemIterator it(target); *it && (*it == target || (*it)->parent() == target); ++it)
                    subtree.append((*it)->text(0) + QLatin1Char('[') + (*it)->data(0, TagRole).toString()
                                   + QStringLiteral("]{") + (*it)->data(0, KeyRole).toString() + QLatin1Char('}'));
                QVERIFY2(subtree == c.after, qPrintable(subtree.join(u',')));
                // After a successful drop the target is expanded and still the current item.
                QVERIFY2(target->isExpanded() && opened.tree()->currentItem() == target, c.name);
            }
            QVERIFY2(opened.modified->count() == c.modified, c.name);
        }
        // The model follows: the empty item holds the job now.
        Window opened = open(writeMenuCatalog(m_home->path()));
        auto *grid = opened.window->findChild<QTableWidget *>(QStringLiteral("dtJobs"));
        // The third grid row holds job 9, the third reference written by writeMenuCatalog.
        grid->selectRow(2);
        opened.tree()->setCurrentItem(opened.node(QStringLiteral("Empty")));
        QMimeData jobs;
        jobs.setData(QStringLiteral("application/x-halvane-catalog-jobs"), QByteArrayLiteral("dtJobs"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &jobs, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(opened.tree()->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &jobs, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(opened.tree()->viewport(), &drop);
        const auto item = opened.catalog->oProfiles()->GetProfile(QStringLiteral("SALES"))->GetMenuItemFromTree(
            QStringLiteral("0-3"));
        // In the model the empty item becomes a MenuJob whose single job has id 9.
        QCOMPARE(item->GetType(), QStringLiteral("MenuJob"));
        QCOMPARE(item->oJobs()->GetJobsAsCollection().size(), 1);
        QCOMPARE(item->oJobs()->GetJobsAsCollection().first()->GetJobCatalogId(), 9);
    }
};

QTEST_MAIN(MenuTreeTest)
#include "MenuTreeTest.moc"
