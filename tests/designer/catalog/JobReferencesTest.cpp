/*
 * Tests the catalog editor's job references grid, dtJobs: how frmCatalog fills it from the
 * catalog's JobsCatalog, and how adding, refreshing, removing and re-pointing references behave.
 * init writes job files of known types and descriptions into a temporary jobs folder, plus two
 * files that fail to load. Each test builds a catalog from XML text with open(), which wraps it in
 * a Window exposing the grid, the toolbar actions and text dumps of rows and references. File
 * dialogs and message boxes are answered by AnsweringPrompts entries queued before the action
 * runs.
 */
#include "ShownEditor.h"

#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/catalog/JobPathDelegate.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/shell/AppTitle.h"
#include "model/cCatalog.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/widgets/ToolBarView.h"
#include "settings/cSettings.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace Halvane;

namespace {

// A job file of that type and description in the folder; returns its path.
QString writeJob(const QString &folder, const QString &name, const char *type, const char *description)
{
    // Starts from the JobDefinition pattern in the settings, so the file has the layout the editor
    // expects; a pattern that fails to load stops the run, since every test relies on these files.
    Xml::Document document;
    if (!document.loadXML(Ilbrand::cSettings().GetPattern(QStringLiteral("JobDefinition")).xml()))
        qFatal("the job template does not load");
    const Xml::Node root = document.documentElement();
    // Sets the job's type and the description of its first language, which the grid shows after a
    // fill.
    root.selectSingleNode(QStringLiteral("Definition/Type")).firstChild().setText(QLatin1String(type));
    root.selectSingleNode(QStringLiteral("Definition/Properties/Description/Languages/Language/Description"))
        .firstChild()
        .setText(QLatin1String(description));
    const QString path = QDir(folder).filePath(name);
    document.save(path);
    return path;
}

// Writes raw bytes unchanged, for job files that must fail to load.
QString writeText(const QString &folder, const QString &name, const QByteArray &text)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
    return path;
}

// One JobCatalog entry whose icon path equals its path and whose only description is the default
// ENG one; the id gives the order and the numbering the tests compare.
QString reference(int id, const QString &path, const char *description)
{
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
                          "<JobIconPath><![CDATA[%2]]></JobIconPath><Description><Languages><Language>"
                          "<LanguageId>ENG</LanguageId><Default>1</Default><Description><![CDATA[%3]]></Description>"
                          "</Language></Languages></Description><Servers/></JobCatalog>")
        .arg(QString::number(id), path, QLatin1String(description));
}

// A profile whose one top-level item holds the job 7.
QString profileHoldingSeven(const char *id)
{
    // The item is a MenuJob with key 0-1 holding reference 7 with path "x". The catalog's
    // reference 7 points elsewhere, yet removing it still clears this copy.
    return QStringLiteral("<Profile><PrfId><![CDATA[%1]]></PrfId><Documentation><Languages/></Documentation>"
                          "<MenuItems><MenuItem><MenuItemId>1</MenuItemId><Key>0-1</Key><Type>MenuJob</Type>"
                          "<Description><Languages/></Description><BusinessProcessProperties/><MenuItems/>"
                          "<JobsCatalog>%2</JobsCatalog></MenuItem></MenuItems></Profile>")
        .arg(QLatin1String(id), reference(7, QStringLiteral("x"), "x"));
}

// shown is declared before window and modified, so their default initialisers read a fully
// constructed editor; reordering these members would read it before construction.
struct Window {
    std::shared_ptr<Castowe::cCatalog> catalog;
    CatalogFixture::ShownEditor shown;
    frmCatalog *window = shown.editor;
    QSignalSpy *modified = shown.modified.get();

    QTableWidget *grid() const { return window->findChild<QTableWidget *>(QStringLiteral("dtJobs")); }
    void run(const char *tool) const { window->ssToolCatalog()->action(QLatin1String(tool))->trigger(); }
    // Each row as "status|description|id|path".
    QStringList rows() const
    {
        QStringList list;
        for (int row = 0; row < grid()->rowCount(); ++row) {
            // A red description cell marks a reference whose file could not be found, reported as
            // NOOK; the path column is cut to its file name.
            const bool red = grid()->item(row, 1)->foreground().color() == QColor(255, 0, 0);
            list.append(QStringList({red ? QStringLiteral("NOOK") : QStringLiteral("OK"), grid()->item(row, 1)->text(),
                                     grid()->item(row, 2)->text(), QFileInfo(grid()->item(row, 3)->text()).fileName()})
                            .join(u'|'));
        }
        return list;
    }
    // Each reference of the catalog as "id|file|description".
    QStringList references() const
    {
        QStringList list;
        // Reads the catalog model rather than the grid, so the tests can see changes the fill
        // writes back, such as descriptions re-read from the files.
        for (const auto &job : catalog->oJobsCatalog()->GetJobsAsCollection())
            list.append(QString::number(job->GetJobCatalogId()) + QLatin1Char('|') + QFileInfo(job->GetPath()).fileName()
                        + QLatin1Char('|') + job->GetDefaultDescription());
        return list;
    }
};

} // namespace

class JobReferencesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;
    QString m_jobs;

    Window open(const QString &type, const QString &references, const QString &profiles = {})
    {
        // The catalog has the given type, profiles and references, and an empty server list;
        // creating the ShownEditor fills the grid.
        const QString text = QStringLiteral("<Catalog><Type><![CDATA[%1]]></Type><FileName/><Properties/>"
                                            "<Documentation><Languages/></Documentation><Profiles>%2</Profiles>"
                                            "<JobsCatalog>%3</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>")
                                 .arg(type, profiles, references);
        Xml::Document document;
        if (!document.loadXML(text))
            qFatal("the catalog fixture does not load");
        const auto catalog = std::make_shared<Castowe::cCatalog>();
        catalog->SetCatalogXml(document.documentElement());
        return Window{catalog, CatalogFixture::ShownEditor(catalog, 1, type)};
    }
    QString job(const char *name) const { return QDir(m_jobs).filePath(QLatin1String(name)); }

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
        m_jobs = m_home->filePath(QStringLiteral("jobs"));
        QDir().mkpath(m_jobs);
        writeJob(m_jobs, QStringLiteral("Sales.mjf"), "ANALYZE", "Sales cube");
        // A file whose name contains another listed file's full name, used to check that matching
        // is by whole path.
        writeJob(m_jobs, QStringLiteral("Sales.mjf.mjf"), "ANALYZE", "Sales copy");
        writeJob(m_jobs, QStringLiteral("Stock.mjf"), "ANALYZE", "Stock cube");
        // The only job of type VISTREL; every other loadable job is ANALYZE.
        writeJob(m_jobs, QStringLiteral("Panel.mjf"), "VISTREL", "Control panel");
        writeText(m_jobs, QStringLiteral("Broken.mjf"), "<JobDefinition><Definition>");
        // Declares an external entity pointing at a system file; adding it must fail, and the
        // error box must not quote that file.
        writeText(m_jobs, QStringLiteral("Entity.mjf"),
                  "<!DOCTYPE JobDefinition [<!ENTITY leak SYSTEM \"file:///etc/passwd\">]>"
                  "<JobDefinition><Definition><Type>&leak;</Type></Definition></JobDefinition>");
    }

    void cleanup() { m_home.reset(); }

    // The fill re-reads each job file: stale descriptions are replaced in both grid and catalog,
    // while the missing file keeps its stored "Gone" in red. Opening does not mark the catalog
    // modified.
    void theFillReadsEveryJobFileAgain()
    {
        Window opened = open(QStringLiteral("ANALYZE"), reference(1, job("Sales.mjf"), "stale") +
                                                            reference(2, job("Missing.mjf"), "Gone") +
                                                            reference(3, job("Stock.mjf"), "stale"));
        QCOMPARE(opened.rows(), QStringList({QStringLiteral("OK|Sales cube|1|Sales.mjf"),
                                              QStringLiteral("NOOK|Gone|2|Missing.mjf"),
                                              QStringLiteral("OK|Stock cube|3|Stock.mjf")}));
        QCOMPARE(opened.references().first(), QStringLiteral("1|Sales.mjf|Sales cube"));
        QCOMPARE(opened.modified->count(), 0);
        opened.grid()->selectRow(0);
        QVERIFY(TestSupport::saveScreenshot(opened.window, QStringLiteral("designer-frmCatalog-jobs")));

        // A double click asks for the job, also a missing one.
        QSignalSpy openJob(opened.shown.window, &CatalogWindow::OpenJob);
        // A double click emits OpenJob with the row's path, even for the missing file.
        Q_EMIT opened.grid()->cellDoubleClicked(1, 1);
        QCOMPARE(openJob.count(), 1);
        QCOMPARE(openJob.first().first().toString(), job("Missing.mjf"));

        // Refreshing marks the catalog modified even when no file changed.
        opened.run("ID_RefreshJobs");
        QCOMPARE(opened.modified->count(), 1);
    }

    // Every catalog starts with reference 5 to Sales.mjf.mjf, so new references are numbered from
    // 6.
    void addingKeepsTheTypeRuleAndSkipsListedFiles()
    {
        struct Case {
            const char *name;
            QString type;
            QStringList chosen;
            QStringList added;
        };
        const QList<Case> cases = {
            {"listed, inside a listed path, another type", QStringLiteral("ANALYZE"),
             {job("Sales.mjf.mjf"), job("Panel.mjf"), job("Sales.mjf")}, {QStringLiteral("6|Sales.mjf|Sales cube")}},
            {"a general catalog takes every type", QStringLiteral(" general "), {job("Panel.mjf"), job("Stock.mjf")},
             {QStringLiteral("6|Panel.mjf|Control panel"), QStringLiteral("7|Stock.mjf|Stock cube")}},
            {"the type's letter case counts", QStringLiteral("analyze"), {job("Stock.mjf")}, {}},
            {"cancelled", QStringLiteral("ANALYZE"), {}, {}},
        };
        for (const Case &c : cases) {
            Window opened = open(c.type, reference(5, job("Sales.mjf.mjf"), "x"));
            m_prompts->clear();
            m_prompts->answerOpen(c.chosen);
            opened.run("ID_AddJobs");
            QVERIFY2(opened.references() == QStringList({QStringLiteral("5|Sales.mjf.mjf|Sales copy")}) + c.added,
                     qPrintable(opened.references().join(u',')));
            QVERIFY2(opened.rows().size() == 1 + c.added.size(), c.name);
            // Even when nothing is added or the dialog is cancelled, the action marks the catalog
            // modified once.
            QVERIFY2(opened.modified->count() == 1, c.name);
            QCOMPARE(m_prompts->questions().size(), 1);
            const auto &dialog = m_prompts->questions().first().dialog;
            // The only prompt is the file dialog, with this filter and multiple selection.
            QCOMPARE(dialog.filter, QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf"));
            QVERIFY(dialog.multiSelect);
            for (const auto &job : opened.catalog->oJobsCatalog()->GetJobsAsCollection())
                QCOMPARE(job->GetPathIcon(), job->GetPath());
        }
    }

    void aFileThatDoesNotLoadEndsTheAddButKeepsEarlierOnes()
    {
        // Stock.mjf is added first as reference 1; the failing file stops the add, so Sales.mjf
        // after it is never added. Modified is not emitted here, unlike a completed add.
        for (const char *bad : {"Broken.mjf", "Entity.mjf", "Missing.mjf"}) {
            Window opened = open(QStringLiteral("GENERAL"), QString());
            m_prompts->clear();
            m_prompts->answerOpen({job("Stock.mjf"), job(bad), job("Sales.mjf")});
            m_prompts->answerMsgBox(Outside::vbOK);
            opened.run("ID_AddJobs");
            QCOMPARE(opened.references(), QStringList({QStringLiteral("1|Stock.mjf|Stock cube")}));
            QCOMPARE(opened.modified->count(), 0);
            const auto &box = m_prompts->questions().last();
            QVERIFY(box.buttons & Outside::vbCritical);
            QVERIFY2(box.prompt.contains(QLatin1String(bad)), qPrintable(box.prompt));
            QVERIFY2(box.prompt.endsWith(QStringLiteral(" frmCatalog.AddJobs()  frmCatalog.ssToolCatalog_ToolClick() ")),
                     qPrintable(box.prompt));
            // Shows that the error text carries no content pulled in from the system file through
            // the entity.
            QVERIFY(!box.prompt.contains(QLatin1String("root:")));
        }
    }

    // A reference that cannot be read ends the fill at that row. Rows before it stay and no
    // partial row is left.
    void aFillEndedByAFaultyJobFileLeavesNoHalfRow()
    {
        // A reference without a description fails the fill as a broken job file does.
        const QString undescribed =
            QStringLiteral("<JobCatalog><JobCatalogId>2</JobCatalogId><JobPath><![CDATA[/nowhere.mjf]]></JobPath>"
                           "<Servers/></JobCatalog>");
        QVERIFY(open(QStringLiteral("GENERAL"), reference(1, job("Stock.mjf"), "x") + undescribed).rows()
                == QStringList({QStringLiteral("OK|Stock cube|1|Stock.mjf")}));
        Window opened = open(QStringLiteral("GENERAL"),
                             reference(1, job("Stock.mjf"), "x") + reference(2, job("Broken.mjf"), "x"));
        QCOMPARE(opened.rows(), QStringList({QStringLiteral("OK|Stock cube|1|Stock.mjf")}));
        m_prompts->clear();
        m_prompts->answerOpen({job("Sales.mjf")});
        // The new reference gets id 3: the broken reference 2 is still in the catalog, though not
        // shown.
        opened.run("ID_AddJobs");
        QCOMPARE(opened.rows(), QStringList({QStringLiteral("OK|Stock cube|1|Stock.mjf"),
                                              QStringLiteral("OK|Sales cube|3|Sales.mjf")}));
    }

    void removingTakesTheJobOffEveryProfile()
    {
        Window opened = open(QStringLiteral("GENERAL"),
                             reference(7, job("Sales.mjf"), "x") + reference(8, job("Stock.mjf"), "x"),
                             profileHoldingSeven("ONE") + profileHoldingSeven("TWO"));
        // Without a selection nothing is asked or removed, but the catalog is marked.
        QTest::keyClick(opened.grid(), Qt::Key_Delete);
        QVERIFY(m_prompts->questions().isEmpty());
        QCOMPARE(opened.modified->count(), 1);

        opened.grid()->selectRow(0);
        QVERIFY(opened.window->ssToolCatalog()->action(QStringLiteral("ID_RemoveJobs"))->isEnabled());
        // The confirmation defaults to No, so the Yes must be queued.
        m_prompts->answerMsgBox(Outside::vbYes);
        QTest::keyClick(opened.grid(), Qt::Key_Delete);
        QCOMPARE(m_prompts->questions().first().buttons,
                 Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2);
        QCOMPARE(opened.references(), QStringList({QStringLiteral("8|Stock.mjf|Stock cube")}));
        for (const auto &profile : opened.catalog->oProfiles()->GetProfilesAsCollection()) {
            // Item 0-1 loses its job reference and becomes a plain MenuItem in both profiles.
            const auto item = profile->GetMenuItemFromTree(QStringLiteral("0-1"));
            QCOMPARE(item->GetType(), QStringLiteral("MenuItem"));
            QVERIFY(item->oJobs()->GetJobsAsCollection().isEmpty());
        }
        QCOMPARE(opened.modified->count(), 2);
    }

    // Re-pointing keeps id 4. Only an accepted file of the same type replaces the path and marks
    // the catalog modified. No, another type, or a cancelled dialog leave Sales.mjf in place.
    void rePointingKeepsTheIdAndTheTypeRule()
    {
        struct Case {
            const char *name;
            QStringList chosen;
            qint32 answer;
            QString after;
            int modified;
            QString message;
        };
        const QList<Case> cases = {
            {"fits", {job("Stock.mjf")}, Outside::vbYes, QStringLiteral("4|Stock.mjf|Stock cube"), 1,
             QStringLiteral("Do you want the job reference to point at this file?")},
            {"answered No", {job("Stock.mjf")}, Outside::vbNo, QStringLiteral("4|Sales.mjf|Sales cube"), 0,
             QStringLiteral("Do you want the job reference to point at this file?")},
            {"another type", {job("Panel.mjf")}, Outside::vbOK, QStringLiteral("4|Sales.mjf|Sales cube"), 0,
             QStringLiteral("The job file is of another type than the job it replaces. 'ANALYZE'")},
            {"cancelled", {}, 0, QStringLiteral("4|Sales.mjf|Sales cube"), 0, QString()},
        };
        for (const Case &c : cases) {
            Window opened = open(QStringLiteral("ANALYZE"), reference(4, job("Sales.mjf"), "x"));
            m_prompts->clear();
            m_prompts->answerOpen(c.chosen);
            if (c.answer)
                m_prompts->answerMsgBox(c.answer);
            // The click lands on the button that JobPathDelegate draws inside the path cell of row
            // 0, not on the cell text.
            const QRect cell = opened.grid()->visualRect(opened.grid()->model()->index(0, 3));
            QTest::mouseClick(opened.grid()->viewport(), Qt::LeftButton, {},
                              JobPathDelegate::buttonRect(cell).center());
            QVERIFY2(opened.references() == QStringList({c.after}), c.name);
            QVERIFY2(opened.modified->count() == c.modified, c.name);
            // The first prompt is always the file dialog, so a message exists only when more than
            // one prompt was recorded.
            const QString message = m_prompts->questions().size() > 1 ? m_prompts->questions().last().prompt : QString();
            QVERIFY2(message == c.message, qPrintable(message));
        }
    }
};

QTEST_MAIN(JobReferencesTest)
#include "JobReferencesTest.moc"
