/*
 * Tests LocalCopies, which fetches checked jobs or catalogs from the sync service and saves each
 * one to a local file through Save dialogs. Each test gets a temporary system folder, a running
 * service, an output folder and a connected sync object; the LocalCopies under test is given that
 * object, its texts, a check that reads the `open` list and a callback that counts `idles`.
 * Helpers build job and catalog XML from the installed templates, and shown flattens the recorded
 * questions into ordered lines. The tests check the order of dialogs and boxes, the requests sent,
 * the files written, reported failures, long descriptions and writes by another program during a
 * copy.
 */
#include "designer/server/LocalCopies.h"
#include "platform/com/ShownText.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "model/cCatalog.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "sync/client/Registration.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/ChildCode.h"
#include "tests/support/PausedSave.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::SyncFault;

namespace {

// The messages given to LocalCopies below, kept as constants so the expected boxes can be built
// from them.
const QString NotThere = QStringLiteral("no longer exists on the server.");
const QString OpenInDesigner = QStringLiteral("This file is open in the designer. Choose another name.");
const QString Caption = QStringLiteral(" Manage Jobs and Catalogs");
// The filter expected on a job's Save dialog, in "description|pattern" form.
const QString JobFilter = QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf");

// A job definition from the installed template, with its description and a mark of its own.
QString jobDefinition(const QString &description)
{
    // qFatal aborts the whole run if the installed template does not load, because no test could
    // mean anything without it.
    Xml::Document document;
    if (!document.loadXML(Ilbrand::cSettings().GetPattern(QStringLiteral("JobDefinition")).xml()))
        qFatal("the job template does not load");
    const Xml::Node root = document.documentElement();
    root.selectSingleNode(QStringLiteral("Definition/Properties/Description/Languages/Language/Description"))
        .setText(description);
    // The "mark of" text lets a saved file be traced back to the definition the service returned.
    root.selectSingleNode(QStringLiteral("FreeDefinition")).setText(QStringLiteral("mark of ") + description);
    return root.xml();
}

// The chained arg calls fill the placeholders in turn: arg(id) fills %1, the three strings fill
// %2, %3 and %4 (description, path, server), and arg(jobId) fills %5. Path, description and server
// sit in CDATA sections, so they are taken as written.
QString reference(qint32 id, const QString &description, const QString &path, const QString &serverId,
                  qint32 jobId)
{
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%3]]></JobPath>"
                          "<JobIconPath/><Description><Languages><Language><LanguageId>ENG</LanguageId>"
                          "<Default>1</Default><Description><![CDATA[%2]]></Description></Language></Languages>"
                          "</Description><Servers><Server><ServerId><![CDATA[%4]]></ServerId><JobId>%5</JobId>"
                          "<LastUpdate><DateValue>1</DateValue><TimeValue>5</TimeValue></LastUpdate><User/>"
                          "</Server></Servers></JobCatalog>")
        .arg(id)
        .arg(description, path, serverId)
        .arg(jobId);
}

// Each job id becomes a reference with the path "/j" plus the id, so {1, 2} gives /j1 and /j2;
// children are nested under MenuItems, and every item starts with type MenuJob.
QString menuItem(const QString &key, const QList<qint32> &jobs, const QString &children = {})
{
    QString references;
    for (qint32 id : jobs)
        references += QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath>/j%1</JobPath></JobCatalog>").arg(id);
    return QStringLiteral("<MenuItem><MenuItemId>1</MenuItemId><Key><![CDATA[%1]]></Key><Type><![CDATA[MenuJob]]>"
                          "</Type><Description><Languages/></Description><BusinessProcessProperties/>"
                          "<MenuItems>%3</MenuItems><JobsCatalog>%2</JobsCatalog></MenuItem>")
        .arg(key, references, children);
}

QString profile(const QString &id, const QString &items)
{
    return QStringLiteral("<Profile><PrfId><![CDATA[%1]]></PrfId><Documentation><Languages/></Documentation>"
                          "<MenuItems>%2</MenuItems></Profile>")
        .arg(id, items);
}

// A catalog definition from the installed template, with these profiles and job references.
QString catalogDefinition(const QString &description, const QString &profiles, const QString &references)
{
    Xml::Document document;
    if (!document.loadXML(Ilbrand::cSettings().GetPattern(QStringLiteral("Catalog")).xml()))
        qFatal("the catalog template does not load");
    Xml::Node root = document.documentElement();
    root.selectSingleNode(QStringLiteral("Properties/Description/Languages/Language/Description")).setText(description);
    Xml::Document parts;
    if (!parts.loadXML(QStringLiteral("<Parts><Profiles>%1</Profiles><JobsCatalog>%2</JobsCatalog></Parts>")
                           .arg(profiles, references)))
        qFatal("the catalog parts do not load");
    for (const QString &name : {QStringLiteral("Profiles"), QStringLiteral("JobsCatalog")})
        root.replaceChild(parts.documentElement().selectSingleNode(name), root.selectSingleNode(name));
    return root.xml();
}

// What the user was shown, in order: the title of each Save dialog, the text of each box.
QStringList shown(const AnsweringPrompts &prompts)
{
    // Save dialogs are shown by their title and every other question by its prompt, which is what
    // tells the two apart in the expectations.
    QStringList lines;
    for (const AnsweringPrompts::Question &question : prompts.questions())
        lines.append(question.kind == AnsweringPrompts::Kind::Save ? QStringLiteral("Save: ") + question.title
                                                                    : QStringLiteral("Box: ") + question.prompt);
    return lines;
}

class LocalCopiesTest : public ::testing::Test {
protected:
    // Connects as the service's demo user before each test; a failed ASSERT here stops that test
    // before its body runs.
    void SetUp() override
    {
        Gorstel::registerAll();
        Outside::Prompts::install(prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
        sync->setUrl(service.baseUrl());
        sync->setUsrId(QStringLiteral("demo"));
        sync->setPassword(QStringLiteral("demo"));
        ASSERT_TRUE(sync->Connect());
    }
    // Removes the prompts installed for the test.
    void TearDown() override { Outside::Prompts::install(nullptr); }

    // Catalog 7, "Menu", that references job 11, "Report", on this server.
    void addMenuOfOneJob()
    {
        // The catalog's single reference points at this service's URL and at job 11, so a copy
        // fetches and saves that job.
        service.addJob(11, QStringLiteral("SENSOR"), QStringLiteral("Report"), jobDefinition(QStringLiteral("Report")));
        sync->NewCatalog(7, QStringLiteral("GENERAL"), QStringLiteral("Menu"),
                         catalogDefinition(QStringLiteral("Menu"), {},
                                           reference(1, QStringLiteral("Report"), QStringLiteral("/server/report.mjf"),
                                                     service.baseUrl(), 11)));
        ASSERT_FALSE(sync->ExistsErrors());
    }
    QString out(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // File names only, sorted by name, so that expectations do not depend on the order of writes.
    QStringList written() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
    // The operation of each request the service received since clearRecords, in order.
    QStringList operations() const
    {
        QStringList names;
        for (const TestSupport::SyncRequest &request : service.requests())
            names.append(request.operation);
        return names;
    }
    // Null when the file does not load, so a missing or unreadable catalog fails the following
    // ASSERT.
    std::shared_ptr<Castowe::cCatalog> readCatalog(const QString &path)
    {
        Xml::Document document;
        if (!document.load(path))
            return nullptr;
        auto catalog = std::make_shared<Castowe::cCatalog>();
        catalog->SetCatalogXml(document.documentElement());
        return catalog;
    }

    // Members are built in this order, so the sync object already exists when copies is built;
    // SetUp then points it at the running service.
    TestSupport::TempSystemFolder home;
    TestSupport::SyncService service;
    QTemporaryDir folder;
    std::shared_ptr<AnsweringPrompts> prompts = std::make_shared<AnsweringPrompts>();
    std::shared_ptr<Gorstel::cSynchronize> sync = std::make_shared<Gorstel::cSynchronize>();
    QStringList open;
    int idles = 0;
    // Besides the sync object, copies gets four texts (the first shown when nothing is checked), a
    // check that a path is open in the designer, and a callback counted in idles.
    LocalCopies copies{sync,
                       {QStringLiteral("Check at least one entry to copy."), NotThere, OpenInDesigner, Caption},
                       [this](const QString &path) { return open.contains(path); },
                       [this] { ++idles; }};
};

// Each checked row is fetched anew and gets its own dialog; a row gone from the server is named
// between them, a cancel writes nothing, and another extension gets the job files' one.
TEST_F(LocalCopiesTest, CheckedJobsAreSavedOneDialogEach)
{
    // Jobs 1 and 3 exist and 2 does not, so the middle row is the one gone from the server.
    service.addJob(1, QStringLiteral("SENSOR"), QStringLiteral("Alpha"), jobDefinition(QStringLiteral("Alpha")));
    service.addJob(3, QStringLiteral("SENSOR"), QStringLiteral("Gamma"), jobDefinition(QStringLiteral("Gamma")));
    // Forgets the requests made so far, so operations() counts only the copy's fetches.
    service.clearRecords();
    // Alpha's dialog gets this path; the empty answer cancels Gamma's dialog.
    prompts->answerSave(out(QStringLiteral("alpha.txt")));
    prompts->answerSave(QString());

    copies.LocalCopy(QStringLiteral("JOB"), {{1, QStringLiteral("Alpha")}, {2, QStringLiteral("Beta")}, {3, QStringLiteral("Gamma")}});

    EXPECT_EQ(shown(*prompts), (QStringList{QStringLiteral("Save: Save Job 'Alpha' As"),
                                            QStringLiteral("Box: 'Beta' ") + NotThere,
                                            QStringLiteral("Save: Save Job 'Gamma' As")}));
    // All three rows are fetched, the missing one included, before any dialog for them appears.
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetOne"), QStringLiteral("JobGetOne"), QStringLiteral("JobGetOne")}));
    const AnsweringPrompts::Question &dialog = prompts->questions().at(0);
    EXPECT_EQ(dialog.dialog.filter, JobFilter);
    EXPECT_EQ(dialog.dialog.defaultSuffix, QStringLiteral("mjf"));
    EXPECT_TRUE(dialog.dialog.confirmOverwrite);
    EXPECT_EQ(dialog.dialog.fileName, QString());
    // Dialogs open in the application folder and propose no file name.
    EXPECT_EQ(dialog.dialog.initialFolder, Ilbrand::cSettings().GetPathApplication());
    EXPECT_EQ(prompts->questions().at(1).buttons, Outside::vbInformation);
    EXPECT_EQ(prompts->questions().at(1).title, QStringLiteral("Halvane"));

    // "alpha.txt" does not end in the job extension, so ".mjf" is appended, giving
    // "alpha.txt.mjf".
    EXPECT_EQ(written(), QStringList{QStringLiteral("alpha.txt.mjf")});
    Xml::Document saved;
    ASSERT_TRUE(saved.load(out(QStringLiteral("alpha.txt.mjf"))));
    Castowe::cJob job;
    job.SetJobNodeXML(saved.documentElement());
    EXPECT_EQ(job.GetDefaultDescription(), QStringLiteral("Alpha"));
    EXPECT_EQ(saved.documentElement().selectSingleNode(QStringLiteral("FreeDefinition")).text(),
              QStringLiteral("mark of Alpha"));
    // Nothing failed, so the idle callback never ran.
    EXPECT_EQ(idles, 0);
}

// A file open in the designer is refused and the dialog comes back proposing it; a name typed
// without a folder lands in the application folder.
TEST_F(LocalCopiesTest, APathOpenInTheDesignerIsAskedForAgain)
{
    service.addJob(1, QStringLiteral("SENSOR"), QStringLiteral("Alpha"), jobDefinition(QStringLiteral("Alpha")));
    // Fetched beforehand, so SaveJob can be called directly.
    const std::shared_ptr<Gorstel::cSyncJob> job = sync->GetJobOne(1);
    ASSERT_TRUE(job);
    // The path that a bare "open" becomes: the application folder, with the job extension added.
    const QString refused = QDir(Ilbrand::cSettings().GetPathApplication()).filePath(QStringLiteral("open.mjf"));
    open = {refused};
    // A name with no folder is refused because it resolves to the open file; the second answer is
    // accepted.
    prompts->answerSave(QStringLiteral("open"));
    prompts->answerSave(out(QStringLiteral("other.MJF")));

    // SaveJob returns the path it wrote; the upper-case "MJF" counts as the job extension, so
    // nothing is appended.
    EXPECT_EQ(copies.SaveJob(job), out(QStringLiteral("other.MJF")));

    EXPECT_EQ(shown(*prompts), (QStringList{QStringLiteral("Save: Save Job 'Alpha' As"), QStringLiteral("Box: ") + OpenInDesigner,
                                            QStringLiteral("Save: Save Job 'Alpha' As")}));
    EXPECT_EQ(prompts->questions().at(1).buttons, Outside::vbInformation);
    // The repeated dialog proposes the refused path.
    EXPECT_EQ(prompts->questions().at(2).dialog.fileName, refused);
    EXPECT_EQ(written(), QStringList{QStringLiteral("other.MJF")});
    EXPECT_FALSE(QFile::exists(refused));
}

// The catalog's name comes first, then each job it references with its own dialog, then the
// catalog file, which keeps only the references fetched from this server.
TEST_F(LocalCopiesTest, ACatalogIsSavedWithItsJobs)
{
    const QString url = service.baseUrl();
    service.addJob(11, QStringLiteral("SENSOR"), QStringLiteral("Report"), jobDefinition(QStringLiteral("Report")));
    service.addJob(12, QStringLiteral("SENSOR"), QStringLiteral("Cleanup"), jobDefinition(QStringLiteral("Cleanup")));
    // References 1 and 5 point at this server's jobs 11 and 12; 2 names another server; 3 uses
    // this URL in upper case; 4 names job 99, which the service lacks.
    const QString references = reference(1, QStringLiteral("Report"), QStringLiteral("/server/report.mjf"), url, 11)
        + reference(2, QStringLiteral("Elsewhere"), QStringLiteral("/server/elsewhere.mjf"),
                    QStringLiteral("http://other.example"), 11)
        + reference(3, QStringLiteral("Upper"), QStringLiteral("/server/upper.mjf"), url.toUpper(), 12)
        + reference(4, QStringLiteral("Gone"), QStringLiteral("/server/gone.mjf"), url, 99)
        + reference(5, QStringLiteral("Cleanup"), QStringLiteral("/server/cleanup.mjf"), url, 12);
    // P1 has "both" referencing 1 and 2, with child "gone" referencing 4, plus "elsewhere"
    // referencing 2; P2 has "upper" referencing 3 and 5.
    const QString profiles =
        profile(QStringLiteral("P1"), menuItem(QStringLiteral("both"), {1, 2}, menuItem(QStringLiteral("gone"), {4}))
                                          + menuItem(QStringLiteral("elsewhere"), {2}))
        + profile(QStringLiteral("P2"), menuItem(QStringLiteral("upper"), {3, 5}));
    sync->NewCatalog(7, QStringLiteral("GENERAL"), QStringLiteral("Menu"),
                     catalogDefinition(QStringLiteral("Menu"), profiles, references));
    ASSERT_FALSE(sync->ExistsErrors()) << qPrintable(sync->GetErrorDescription());

    // Cancelling the catalog's dialog fetches no job and writes nothing.
    service.clearRecords();
    // No answer is queued, so the catalog dialog is cancelled: only the catalog was fetched and no
    // job request followed.
    copies.LocalCopy(QStringLiteral("CATALOG"), {{7, QStringLiteral("Menu")}});
    EXPECT_EQ(shown(*prompts), QStringList{QStringLiteral("Save: Save Catalog 'Menu' As")});
    EXPECT_EQ(prompts->questions().at(0).dialog.filter, QStringLiteral("MORVEX Catalog Files (*.mcf)|*.mcf"));
    EXPECT_EQ(prompts->questions().at(0).dialog.defaultSuffix, QStringLiteral("mcf"));
    EXPECT_EQ(operations(), QStringList{QStringLiteral("CatalogGetOne")});
    EXPECT_TRUE(written().isEmpty());

    prompts->clear();
    service.clearRecords();
    // The catalog goes to "menu", Report to "report", and the empty answer cancels Cleanup's
    // dialog.
    prompts->answerSave(out(QStringLiteral("menu")));
    prompts->answerSave(out(QStringLiteral("report")));
    prompts->answerSave(QString());
    copies.LocalCopy(QStringLiteral("CATALOG"), {{7, QStringLiteral("Menu")}});

    EXPECT_EQ(shown(*prompts), (QStringList{QStringLiteral("Save: Save Catalog 'Menu' As"),
                                            QStringLiteral("Save: Save Job 'Report' As"),
                                            QStringLiteral("Box: 'Elsewhere' ") + NotThere,
                                            QStringLiteral("Box: 'Upper' ") + NotThere,
                                            QStringLiteral("Box: 'Gone' ") + NotThere,
                                            QStringLiteral("Save: Save Job 'Cleanup' As")}));
    // Only references 1, 4 and 5 are fetched. The other server and the upper-case URL are not this
    // server, so Elsewhere and Upper are named without a request, and Gone is named after its
    // fetch finds nothing.
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("CatalogGetOne"), QStringLiteral("JobGetOne"),
                                         QStringLiteral("JobGetOne"), QStringLiteral("JobGetOne")}));
    // Both names got their extensions appended; the cancelled Cleanup wrote nothing.
    EXPECT_EQ(written(), (QStringList{QStringLiteral("menu.mcf"), QStringLiteral("report.mjf")}));

    const auto catalog = readCatalog(out(QStringLiteral("menu.mcf")));
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->GetDefaultDescription(), QStringLiteral("Menu"));
    QStringList paths;
    for (const auto &kept : catalog->oJobsCatalog()->GetJobsAsCollection())
        paths.append(QString::number(kept->GetJobCatalogId()) + QLatin1Char(' ') + kept->GetPath());
    // A cancelled job keeps the path the server's catalog had.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("1 ") + out(QStringLiteral("report.mjf")),
                                  QStringLiteral("5 /server/cleanup.mjf")}));

    // After dropping references, "both" keeps only /j1 and "upper" only /j5, while "gone" and
    // "elsewhere" lose their only job and their type becomes MenuItem.
    const struct {
        QString profile;
        QString key;
        QString type;
        QStringList jobs;
    } items[] = {
        {QStringLiteral("P1"), QStringLiteral("both"), QStringLiteral("MenuJob"), {QStringLiteral("/j1")}},
        {QStringLiteral("P1"), QStringLiteral("gone"), QStringLiteral("MenuItem"), {}},
        {QStringLiteral("P1"), QStringLiteral("elsewhere"), QStringLiteral("MenuItem"), {}},
        {QStringLiteral("P2"), QStringLiteral("upper"), QStringLiteral("MenuJob"), {QStringLiteral("/j5")}},
    };
    for (const auto &item : items) {
        const auto menu = catalog->oProfiles()->GetProfile(item.profile)->GetMenuItemFromTree(item.key);
        EXPECT_EQ(menu->GetType(), item.type) << qPrintable(item.key);
        QStringList jobs;
        for (const auto &entry : menu->oJobs()->GetJobsAsCollection())
            jobs.append(entry->GetPath());
        EXPECT_EQ(jobs, item.jobs) << qPrintable(item.key);
    }

    Xml::Document job;
    ASSERT_TRUE(job.load(out(QStringLiteral("report.mjf"))));
    EXPECT_EQ(job.documentElement().selectSingleNode(QStringLiteral("FreeDefinition")).text(),
              QStringLiteral("mark of Report"));
}

// A failed fetch is reported with the server's error under the window's caption and the copy
// goes on; a definition that is no job, or a checked entry gone from the server, is named.
TEST_F(LocalCopiesTest, FailuresAreReportedAndTheCopyGoesOn)
{
    service.addJob(1, QStringLiteral("SENSOR"), QStringLiteral("Alpha"), jobDefinition(QStringLiteral("Alpha")));
    service.addJob(2, QStringLiteral("SENSOR"), QStringLiteral("Odd"), QStringLiteral("<Other/>"));

    // An empty selection shows only the first text given to copies, and fetches nothing.
    copies.LocalCopy(QStringLiteral("JOB"), {});
    EXPECT_EQ(shown(*prompts), QStringList{QStringLiteral("Box: Check at least one entry to copy.")});

    prompts->clear();
    // Catalog 40 is not on the server, so it is named in a box.
    copies.LocalCopy(QStringLiteral("CATALOG"), {{40, QStringLiteral("Old menu")}});
    EXPECT_EQ(shown(*prompts), QStringList{QStringLiteral("Box: 'Old menu' ") + NotThere});

    prompts->clear();
    // The definition of job 2 has no JobDefinition root, so saving it fails with a critical box
    // that ends with the method that failed.
    copies.LocalCopy(QStringLiteral("JOB"), {{2, QStringLiteral("Odd")}});
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_EQ(prompts->questions().at(0).buttons, Outside::vbCritical);
    EXPECT_TRUE(prompts->questions().at(0).prompt.contains(QStringLiteral("'Odd' has no JobDefinition element")))
        << qPrintable(prompts->questions().at(0).prompt);
    EXPECT_TRUE(prompts->questions().at(0).prompt.endsWith(QStringLiteral(" frmManage.SaveJob() ")));

    prompts->clear();
    // Every JobGetOne now returns an error reply; checking id 1 twice makes two fetches fail.
    service.injectFault(QStringLiteral("JobGetOne"),
                        SyncFault::errorEnvelope(1009, QStringLiteral("The store is busy"), QString()));
    prompts->answerSave(out(QStringLiteral("never")));
    copies.LocalCopy(QStringLiteral("JOB"), {{1, QStringLiteral("Alpha")}, {1, QStringLiteral("Alpha again")}});
    ASSERT_EQ(prompts->questions().size(), 2);
    for (const AnsweringPrompts::Question &box : prompts->questions()) {
        EXPECT_EQ(box.title, Caption);
        EXPECT_EQ(box.buttons, Outside::vbCritical);
        // The prompt starts with the error number and description separated by a carriage return,
        // and ends with the method in which the error was reported.
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Error: 0\rDescription: ") + sync->GetErrorDescription()))
            << qPrintable(box.prompt);
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("The store is busy")));
        EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" frmManage.LocalCopy() "))) << qPrintable(box.prompt);
    }
    // Two failed fetches, two idle calls.
    EXPECT_EQ(idles, 2);
    // The queued Save answer is never used, since no Save dialog appeared.
    EXPECT_EQ(prompts->pending(), 1);
    EXPECT_TRUE(written().isEmpty());
}

// A file that cannot be written is reported and counts as not saved: the job gives back no path,
// so its reference keeps the server's path, and the catalog written after it says so.
TEST_F(LocalCopiesTest, AFileThatCannotBeWrittenIsReported)
{
    addMenuOfOneJob();
    // The "missing" folder does not exist, so writing the job fails.
    const QString nowhere = out(QStringLiteral("missing/report.mjf"));
    prompts->answerSave(out(QStringLiteral("menu.mcf")));
    prompts->answerSave(nowhere);
    copies.LocalCopy(QStringLiteral("CATALOG"), {{7, QStringLiteral("Menu")}});

    // The catalog dialog, the job dialog, then the error box; the catalog is still written after
    // its jobs.
    ASSERT_EQ(prompts->questions().size(), 3);
    const AnsweringPrompts::Question &box = prompts->questions().at(2);
    EXPECT_EQ(box.buttons, Outside::vbCritical);
    EXPECT_EQ(box.title, QStringLiteral("Halvane"));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("missing"))) << qPrintable(box.prompt);
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" cJob.Save()  frmManage.SaveJob() "))) << qPrintable(box.prompt);
    EXPECT_FALSE(QFile::exists(nowhere));
    const auto catalog = readCatalog(out(QStringLiteral("menu.mcf")));
    ASSERT_TRUE(catalog);
    // The failed job returned no path, so its reference keeps the server's path.
    EXPECT_EQ(catalog->oJobsCatalog()->GetJob(1)->GetPath(), QStringLiteral("/server/report.mjf"));

    // The catalog file itself.
    prompts->clear();
    // This time the catalog's own write fails; the empty answer cancels the job's dialog first, so
    // the catalog error is again the third question.
    prompts->answerSave(out(QStringLiteral("missing/menu.mcf")));
    prompts->answerSave(QString());
    copies.LocalCopy(QStringLiteral("CATALOG"), {{7, QStringLiteral("Menu")}});
    ASSERT_EQ(prompts->questions().size(), 3);
    EXPECT_TRUE(prompts->questions().at(2).prompt.endsWith(QStringLiteral(" cCatalog.Save()  frmManage.SaveCatalog() ")))
        << qPrintable(prompts->questions().at(2).prompt);
    // Only the menu.mcf from the first run exists.
    EXPECT_EQ(written(), QStringList{QStringLiteral("menu.mcf")});
}

// A description too long to lay out is named by one short line in the Save dialog's title, which
// proposes no name, and by its start after the note in a box; the copy keeps it whole.
TEST_F(LocalCopiesTest, ALongDescriptionIsNamedByItsStart)
{
    // A tab inside the text, followed by four times the line limit of w characters.
    const QString longText = QStringLiteral("Boiler\tpressure ") + QString(Com::LineLimit * 4, QLatin1Char('w'));
    service.addJob(1, QStringLiteral("SENSOR"), longText, jobDefinition(longText));
    prompts->answerSave(out(QStringLiteral("long.mjf")));

    // Id 2 is not on the server, so the second line is the box naming that entry by its shortened
    // text.
    copies.LocalCopy(QStringLiteral("JOB"), {{1, longText}, {2, longText}});

    const QStringList lines = shown(*prompts);
    ASSERT_EQ(lines.size(), 2);
    // The tab is shown as a space. "Boiler pressure " has 16 characters, so CaptionLimit - 16 w's
    // bring the description to CaptionLimit characters before the ellipsis.
    const QString title = QStringLiteral("Save: Save Job 'Boiler pressure ")
                          + QString(Com::CaptionLimit - 16, QLatin1Char('w')) + QChar(0x2026) + QStringLiteral("' As");
    EXPECT_EQ(lines.at(0), title);
    EXPECT_TRUE(prompts->questions().at(0).dialog.fileName.isEmpty());
    EXPECT_LT(lines.at(1).size(), Com::LineLimit * 2);
    EXPECT_TRUE(lines.at(1).contains(Com::shownLine(longText, Com::defaultCutNote()))) << qPrintable(lines.at(1).left(80));
    Xml::Document saved;
    ASSERT_TRUE(saved.load(out(QStringLiteral("long.mjf"))));
    Castowe::cJob job;
    job.SetJobNodeXML(saved.documentElement());
    // The saved job keeps the full description, tab included.
    EXPECT_EQ(job.GetDefaultDescription(), longText);
}

// Prompts that run, once the user chose a file in the next Save dialog, what another program does
// meanwhile: the first work queued at the first Save dialog, and so on.
class PromptsWhileChoosing : public AnsweringPrompts {
public:
    // One action per Save dialog, taken in order; once the list is empty, later dialogs run
    // nothing.
    QList<std::function<void(const QString &chosen)>> whileChoosing;

protected:
    QString chooseSaveFile(const Outside::FileDialog &dialog) override
    {
        // The queued answer is taken first, so each action receives the path the user chose.
        const QString chosen = AnsweringPrompts::chooseSaveFile(dialog);
        if (!whileChoosing.isEmpty())
            whileChoosing.takeFirst()(chosen);
        return chosen;
    }
};

// A copy writes its file only as it was when the user chose it, held like every save: another
// program's save of it under way when the copy writes refuses the copy (that program's text
// kept, nothing reported saved); a file another program made at the catalog's name during its job
// walk is asked about, No leaving it as that program made it, Yes writing the catalog.
TEST_F(LocalCopiesTest, ACopyWritesItsFileOnlyAsItWasWhenChosen)
{
    addMenuOfOneJob();
    // The other program's text; the content checks below compare the files with it byte for byte.
    const QByteArray theirs = "<JobDefinition><Definition/><FreeDefinition>theirs</FreeDefinition></JobDefinition>";
    const auto content = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto prompting = std::make_shared<PromptsWhileChoosing>();
    Outside::Prompts::install(prompting);

    // A job over a file the user agreed to replace, another program's held save of it under way.
    const QString job = out(QStringLiteral("report.mjf"));
    // The file already exists, so writing the copy means replacing it.
    QFile made(job);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write("<JobDefinition/>") > 0);
    made.close();
    std::optional<TestSupport::PausedSave> other;
    // While the job's dialog is open, another program starts saving the chosen file and is held
    // mid-save; paused() confirms that it is holding the file.
    prompting->whileChoosing.append([&](const QString &chosen) {
        other.emplace(chosen, theirs);
        ASSERT_TRUE(other->paused());
    });
    prompting->answerSave(job);
    prompting->answerMsgBox(Outside::vbYes);
    copies.LocalCopy(QStringLiteral("JOB"), {{11, QStringLiteral("Report")}});
    ASSERT_TRUE(other);
    // The held save resumes after the copy and ends with 0; the copy was refused with a critical
    // box saying another program is saving the file, and that program's text is what the file
    // holds.
    EXPECT_EQ(other->goOn(), 0);
    ASSERT_EQ(prompting->questions().size(), 3) << qPrintable(shown(*prompting).join(QLatin1Char('|')));
    EXPECT_EQ(prompting->questions().at(2).buttons, Outside::vbCritical);
    EXPECT_TRUE(prompting->questions().at(2).prompt.contains(QStringLiteral("is saving it")))
        << qPrintable(prompting->questions().at(2).prompt);
    EXPECT_EQ(content(job), theirs);

    // Runs once answering No and once answering Yes to the box about the catalog file.
    for (const qint32 answer : {Outside::vbNo, Outside::vbYes}) {
        SCOPED_TRACE(answer == Outside::vbYes ? "Yes" : "No");
        const QString name = answer == Outside::vbYes ? QStringLiteral("yes") : QStringLiteral("no");
        const QString catalog = out(name + QStringLiteral(".mcf"));
        const QString walked = out(name + QStringLiteral(".mjf"));
        prompting->clear();
        // Nothing happens during the catalog dialog; during the job's dialog another process
        // creates the catalog file, so it appears after the user chose that name.
        prompting->whileChoosing = {[](const QString &) {}, [&](const QString &) {
                                        // inOtherProgram reports the child's exit code, and 0
                                        // means the file was written.
                                        ASSERT_EQ(TestSupport::inOtherProgram([&] {
                                                      QFile file(catalog);
                                                      return file.open(QIODevice::WriteOnly) && file.write(theirs) > 0 ? 0 : 1;
                                                  }),
                                                  0);
                                    }};
        prompting->answerSave(catalog);
        prompting->answerSave(walked);
        prompting->answerMsgBox(answer);
        copies.LocalCopy(QStringLiteral("CATALOG"), {{7, QStringLiteral("Menu")}});

        const QStringList lines = shown(*prompting);
        ASSERT_EQ(lines.size(), 3) << qPrintable(lines.join(QLatin1Char('|')));
        EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Box: Another program made \"%1\" after you chose it.").arg(catalog)))
            << qPrintable(lines.at(2));
        // No leaves the other program's bytes in place; Yes writes the catalog, whose reference
        // points at the job just saved.
        if (answer == Outside::vbNo) {
            EXPECT_EQ(content(catalog), theirs);
        } else {
            const auto written = readCatalog(catalog);
            ASSERT_TRUE(written);
            EXPECT_EQ(written->oJobsCatalog()->GetJob(1)->GetPath(), walked);
        }
    }
}

} // namespace
