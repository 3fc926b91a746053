/*
 * Tests CatalogEdits against a catalog held in memory. Profile ids collide when they match after
 * trimming and ignoring letter case. A duplicated profile gets a menu tree of its own. Job files
 * become references under the catalog's type rule. References are refreshed, re-pointed and
 * removed by id. Jobs dropped on a menu item follow the item's kind. The Catalog struct builds the
 * XML from the description, reference, item and profile helpers and hands the catalog's profiles
 * and jobs to a CatalogEdits. The fixture writes job files into a temporary folder, and every
 * table case builds a fresh Catalog so that no edit carries over into the next case.
 */
#include "designer/catalog/CatalogEdits.h"
#include "model/cCatalog.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/FileProbe.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using Halvane::CatalogEdits;
using Halvane::JobFile;

namespace {

// A single ENG description marked as default. The text goes into CDATA so that it is never
// escaped.
QString description(const char *text)
{
    return QStringLiteral("<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
                          "<Description><![CDATA[%1]]></Description></Language></Languages></Description>")
        .arg(QLatin1String(text));
}

// The path fills both JobPath and JobIconPath. Without a path, it defaults to /nowhere/<id>.mjf,
// so job 7 shows as "7.mjf" in references(), and refreshJob cannot read it.
QString reference(int id, const char *text, const QString &path = {})
{
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
                          "<JobIconPath><![CDATA[%2]]></JobIconPath>%3<Servers/></JobCatalog>")
        .arg(QString::number(id), path.isEmpty() ? QStringLiteral("/nowhere/%1.mjf").arg(id) : path, description(text));
}

// The type is "MenuItem" or "MenuJob". Sub-items go inside MenuItems, and job references go inside
// JobsCatalog.
QString item(int id, const char *key, const char *type, const char *text, const QString &children,
             const QString &jobs = {})
{
    return QStringLiteral("<MenuItem><MenuItemId>%1</MenuItemId><Key><![CDATA[%2]]></Key><Type>%3</Type>%4"
                          "<BusinessProcessProperties/><MenuItems>%5</MenuItems><JobsCatalog>%6</JobsCatalog>"
                          "</MenuItem>")
        .arg(QString::number(id), QLatin1String(key), QLatin1String(type), description(text), children, jobs);
}

QString profile(const char *id, const QString &items)
{
    // The id is kept in CDATA exactly as given, so " SALES " keeps its leading and trailing
    // spaces.
    return QStringLiteral("<Profile><PrfId><![CDATA[%1]]></PrfId><Documentation><Languages/></Documentation>"
                          "<MenuItems>%2</MenuItems></Profile>")
        .arg(QLatin1String(id), items);
}

// A catalog of that type. " SALES " holds "Sales" (0-1) with "Reports" (0-1|1-1) on the job 7
// below it, the empty "Empty" (0-2) and "Both" (0-3) on the jobs 7 and 8; "Admin" holds "Admin"
// (0-1) on the job 7. The catalog lists the jobs 7, 8 and 9 (`jobs` in their place, when given).
struct Catalog {
    // The edits are given the catalog's own profile and job collections, so anything done through
    // them shows when the catalog is read.
    std::shared_ptr<Castowe::cCatalog> catalog = std::make_shared<Castowe::cCatalog>();
    CatalogEdits edits;

    explicit Catalog(const QString &type = QStringLiteral("GENERAL"), const QString &jobs = {})
    {
        const QString profiles =
            profile(" SALES ", item(1, "0-1", "MenuItem", "Sales",
                                    item(1, "0-1|1-1", "MenuJob", "Reports", {}, reference(7, "Daily")))
                                   + item(2, "0-2", "MenuItem", "Empty", {})
                                   + item(3, "0-3", "MenuJob", "Both", {}, reference(7, "Daily") + reference(8, "Weekly")))
            + profile("Admin", item(1, "0-1", "MenuJob", "Admin", {}, reference(7, "Daily")));
        const QString references =
            jobs.isEmpty() ? reference(7, "Daily") + reference(8, "Weekly") + reference(9, "Stock") : jobs;
        Xml::Document document;
        EXPECT_TRUE(document.loadXML(QStringLiteral("<Catalog><Type/><FileName/><Properties/><Documentation>"
                                                    "<Languages/></Documentation><Profiles>%1</Profiles><JobsCatalog>"
                                                    "%2</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>")
                                         .arg(profiles, references)));
        // The XML is loaded before the setters, which take the collections the catalog built from
        // it.
        catalog->SetCatalogXml(document.documentElement());
        // The type decides which job files addJobFile accepts.
        edits.setCatalogType(type);
        edits.setProfiles(catalog->oProfiles());
        edits.setJobs(catalog->oJobsCatalog());
    }

    // Ids come back in collection order, which the tests use to show where a new profile lands.
    QStringList profileIds() const
    {
        QStringList ids;
        for (const auto &each : catalog->oProfiles()->GetProfilesAsCollection())
            ids.append(each->GetProfileId());
        return ids;
    }
    std::shared_ptr<Castowe::cMenuItem> menuItem(const char *profileId, const char *key) const
    {
        // The key names a place in the tree, as in "0-1|1-1" for the first child of item "0-1".
        return edits.profile(QLatin1String(profileId))->GetMenuItemFromTree(QLatin1String(key));
    }
    // An item's type and the ids of its jobs, as "MenuJob:7,8".
    QString jobsOn(const char *profileId, const char *key) const
    {
        const auto found = menuItem(profileId, key);
        QStringList ids;
        for (const auto &job : found->oJobs()->GetJobsAsCollection())
            ids.append(QString::number(job->GetJobCatalogId()));
        // A plain item with no jobs gives "MenuItem:", with nothing after the colon.
        return found->GetType() + QLatin1Char(':') + ids.join(u',');
    }
    // Each reference of the catalog as "id|file|description".
    QStringList references() const
    {
        QStringList list;
        for (const auto &job : catalog->oJobsCatalog()->GetJobsAsCollection())
            list.append(QString::number(job->GetJobCatalogId()) + QLatin1Char('|') + QFileInfo(job->GetPath()).fileName()
                        + QLatin1Char('|') + job->GetDefaultDescription());
        return list;
    }
};

class CatalogEditsTest : public ::testing::Test {
protected:
    TestSupport::TempSystemFolder home;
    // The jobs folder under the temporary home. SetUp creates it before any job file is written.
    QString folder = home.filePath(QStringLiteral("jobs"));

    void SetUp() override
    {
        QDir().mkpath(folder);
        // Sales.mjf and Sales.mjf.mjf have the same type and server but different descriptions.
        // Panel.mjf is VISTREL, to test the type rule.
        writeJob("Sales.mjf", "ANALYZE", "Sales cube", "S1");
        writeJob("Sales.mjf.mjf", "ANALYZE", "Sales copy", "S1");
        writeJob("Stock.mjf", "ANALYZE", "Stock cube", "S2");
        writeJob("Panel.mjf", "VISTREL", "Control panel", "S3");
        // What a save that never ended leaves beside its target.
        writeJob(".2a9c569143186017.0123456789.ilbsave", "ANALYZE", "Stock cube", "S2");
        // Broken.mjf is unclosed XML. NoServers.mjf parses but has no description text and no
        // Synchronize servers.
        write("Broken.mjf", QStringLiteral("<JobDefinition><Definition>"));
        write("NoServers.mjf", QStringLiteral("<JobDefinition><Definition><Type>ANALYZE</Type><Properties>"
                                              "<Description><Languages/></Description></Properties></Definition>"
                                              "</JobDefinition>"));
    }

    QString job(const char *name) const { return QDir(folder).filePath(QLatin1String(name)); }
    void write(const char *name, const QString &text) const
    {
        QFile file(job(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    void writeJob(const char *name, const char *type, const char *text, const char *server) const
    {
        // A job definition with the given type, a one-language description and a single server id.
        write(name, QStringLiteral("<JobDefinition><Definition><Type>%1</Type><Properties>%2</Properties><Synchronize>"
                                   "<Servers><Server><ServerId>%3</ServerId></Server></Servers></Synchronize>"
                                   "</Definition></JobDefinition>")
                        .arg(QLatin1String(type), description(text), QLatin1String(server)));
    }
};

} // namespace

TEST_F(CatalogEditsTest, AProfileIdTakenInAnyLetterCaseIsRefused)
{
    using Rename = CatalogEdits::Rename;
    // The fixture's profiles, in order.
    const QStringList before = {QStringLiteral(" SALES "), QStringLiteral("Admin")};
    struct Case {
        const char *name;
        std::function<bool(CatalogEdits &)> edit;
        bool done;
        QStringList after;
    };
    // "sales" is refused because it matches " SALES " once trimmed and compared without case.
    // Renaming Admin to ADMIN counts as Changed because the only match is itself, and renaming it
    // to Admin returns SameId and changes nothing.
    const Case cases[] = {
        {"a new profile goes last", [](CatalogEdits &e) { return e.addProfile(QStringLiteral("New")); }, true,
         before + QStringList{QStringLiteral("New")}},
        {"a new id taken once trimmed", [](CatalogEdits &e) { return e.addProfile(QStringLiteral("sales")); }, false,
         before},
        {"a duplicate goes last",
         [](CatalogEdits &e) { return e.duplicateProfile(QStringLiteral("Admin"), QStringLiteral("Admin2")); }, true,
         before + QStringList{QStringLiteral("Admin2")}},
        {"a duplicate onto a taken id",
         [](CatalogEdits &e) { return e.duplicateProfile(QStringLiteral("Admin"), QStringLiteral("ADMIN")); }, false,
         before},
        {"a rename onto another's id",
         [](CatalogEdits &e) { return e.renameProfile(QStringLiteral("Admin"), QStringLiteral("sales")) != Rename::Refused; },
         false, before},
        {"a rename of the letter case alone",
         [](CatalogEdits &e) { return e.renameProfile(QStringLiteral("Admin"), QStringLiteral("ADMIN")) == Rename::Changed; },
         true, {QStringLiteral(" SALES "), QStringLiteral("ADMIN")}},
        {"a rename to the same id",
         [](CatalogEdits &e) { return e.renameProfile(QStringLiteral("Admin"), QStringLiteral("Admin")) == Rename::SameId; },
         true, before},
        {"a delete",
         [](CatalogEdits &e) {
             e.deleteProfile(QStringLiteral("Admin"));
             return true;
         },
         true, {QStringLiteral(" SALES ")}},
    };
    // Each case builds its own catalog, so one case's edit cannot affect the next.
    for (const Case &c : cases) {
        Catalog opened;
        EXPECT_EQ(c.edit(opened.edits), c.done) << c.name;
        EXPECT_EQ(opened.profileIds(), c.after) << c.name;
    }
}

TEST_F(CatalogEditsTest, ADuplicateCarriesTheMenuTreeOfItsOwn)
{
    Catalog opened;
    // Taking job 7 off the copy's item returns true because it was that item's last job, yet the
    // source item still holds job 7, so the trees are separate.
    ASSERT_TRUE(opened.edits.duplicateProfile(QStringLiteral(" SALES "), QStringLiteral("Copy")));
    EXPECT_EQ(opened.jobsOn("Copy", "0-1|1-1"), QStringLiteral("MenuJob:7"));
    EXPECT_EQ(opened.jobsOn("Copy", "0-3"), QStringLiteral("MenuJob:7,8"));
    EXPECT_TRUE(CatalogEdits::takeJobOffItem(*opened.menuItem("Copy", "0-1|1-1"), 7));
    EXPECT_EQ(opened.jobsOn(" SALES ", "0-1|1-1"), QStringLiteral("MenuJob:7"));

    // A source that is not there fails before anything is added.
    const Com::ComError missing =
        TestSupport::errorOf([&] { opened.edits.duplicateProfile(QStringLiteral("SALES"), QStringLiteral("Other")); });
    EXPECT_EQ(missing.number(), Com::ErrObjectNotSet);
    EXPECT_EQ(missing.description(), QStringLiteral("The catalog has no profile 'SALES'."));
    // Three profiles remain: the two originals and Copy. The failed call added nothing.
    EXPECT_EQ(opened.profileIds().size(), 3);
}

TEST_F(CatalogEditsTest, AddingJobFilesKeepsTheTypeRuleAndSkipsListedPaths)
{
    struct Case {
        const char *name;
        QString type;
        QStringList chosen;
        QStringList added;
    };
    // Paths that are already listed, handed to addJobFile so it can skip them.
    const QStringList listed = {job("Sales.mjf.mjf")};
    // Case one: Sales.mjf.mjf is listed and Panel.mjf is VISTREL, so only Sales.mjf is added, as
    // id 10, one past the highest id 9. Being a prefix of a listed path does not block it. Case
    // two: " general " counts as general and takes both files as 10 and 11. Case three: "analyze"
    // does not match ANALYZE.
    const Case cases[] = {
        {"listed, inside a listed path, another type", QStringLiteral("ANALYZE"),
         {job("Sales.mjf.mjf"), job("Panel.mjf"), job("Sales.mjf")}, {QStringLiteral("10|Sales.mjf|Sales cube")}},
        {"a general catalog takes every type", QStringLiteral(" general "), {job("Panel.mjf"), job("Stock.mjf")},
         {QStringLiteral("10|Panel.mjf|Control panel"), QStringLiteral("11|Stock.mjf|Stock cube")}},
        {"the type's letter case counts", QStringLiteral("analyze"), {job("Stock.mjf")}, {}},
    };
    for (const Case &c : cases) {
        Catalog opened(c.type);
        const QStringList before = opened.references();
        QStringList returned;
        for (const QString &chosen : c.chosen) {
            // An empty result means the file was skipped. Otherwise it carries the new id and the
            // job file.
            if (const auto added = opened.edits.addJobFile(chosen, listed))
                returned.append(QString::number(added->id) + QLatin1Char('|') + QFileInfo(added->file.path()).fileName()
                                + QLatin1Char('|') + added->file.defaultDescription());
        }
        EXPECT_EQ(returned, c.added) << c.name;
        // New references are added after the existing ones.
        EXPECT_EQ(opened.references(), before + c.added) << c.name;
    }

    // The reference copies the file's full path twice, its description and its server records.
    Catalog opened;
    // The ".." is resolved, so the stored path and icon path are the clean path of Stock.mjf.
    const auto added = opened.edits.addJobFile(QDir(folder).filePath(QStringLiteral("../jobs/Stock.mjf")), {});
    ASSERT_TRUE(added);
    const auto stored = opened.edits.job(added->id);
    EXPECT_EQ(stored->GetPath(), job("Stock.mjf"));
    EXPECT_EQ(stored->GetPathIcon(), job("Stock.mjf"));
    // The Servers element is copied from the job file's Synchronize section.
    EXPECT_EQ(stored->GetXMLNode().selectSingleNode(QStringLiteral("Servers")).xml(),
              QStringLiteral("<Servers><Server><ServerId>S2</ServerId></Server></Servers>"));
}

TEST_F(CatalogEditsTest, AJobFileThatCannotBeReadFailsNamingIt)
{
    struct Case {
        const char *file;
        qint32 number;
        const char *says;
    };
    // The leftover save file exists on disk but is reported as not found, like a missing file.
    // Broken and NoServers both give ErrObjectNotSet, each with its own text.
    const Case cases[] = {
        {"Missing.mjf", Com::ErrFileNotFound, "File not found"},
        {".2a9c569143186017.0123456789.ilbsave", Com::ErrFileNotFound, "File not found"},
        {"Broken.mjf", Com::ErrObjectNotSet, "could not be read"},
        {"NoServers.mjf", Com::ErrObjectNotSet, "lacks its description or its servers"},
    };
    for (const Case &c : cases) {
        Catalog opened;
        const Com::ComError error = TestSupport::errorOf([&] { opened.edits.addJobFile(job(c.file), {}); });
        EXPECT_EQ(error.number(), c.number) << c.file;
        EXPECT_TRUE(error.description().contains(job(c.file))) << c.file;
        EXPECT_TRUE(error.description().contains(QLatin1String(c.says))) << c.file;
        // A failed add leaves the fixture's three references untouched.
        EXPECT_EQ(opened.references().size(), 3) << c.file;
    }
}

TEST_F(CatalogEditsTest, RePointingAndRefreshingKeepTheIdAndItsPlacesOnMenus)
{
    // Job 7 points at Sales.mjf with a stale description, and job 8 at a file that does not exist.
    Catalog opened(QStringLiteral("ANALYZE"),
                   reference(7, "stale", job("Sales.mjf")) + reference(8, "Gone") + reference(9, "Stock"));
    Fs::FileProbe probe;
    // A readable file refreshes the description to "Sales cube" and returns true. A missing file
    // returns false and leaves the reference as it was.
    EXPECT_TRUE(CatalogEdits::refreshJob(*opened.edits.job(7), probe));
    EXPECT_FALSE(CatalogEdits::refreshJob(*opened.edits.job(8), probe));
    EXPECT_EQ(opened.references(), QStringList({QStringLiteral("7|Sales.mjf|Sales cube"),
                                                QStringLiteral("8|8.mjf|Gone"), QStringLiteral("9|9.mjf|Stock")}));

    // Id 8 keeps its place but takes its path, icon path, description and servers from Stock.mjf.
    // Menu item 0-3 still lists 7 and 8 because menus refer to jobs by id.
    opened.edits.repointJob(8, JobFile(job("Stock.mjf")));
    const auto repointed = opened.edits.job(8);
    EXPECT_EQ(opened.references().at(1), QStringLiteral("8|Stock.mjf|Stock cube"));
    EXPECT_EQ(repointed->GetPathIcon(), job("Stock.mjf"));
    EXPECT_EQ(repointed->GetXMLNode().selectSingleNode(QStringLiteral("Servers/Server/ServerId")).text(),
              QStringLiteral("S2"));
    EXPECT_EQ(opened.jobsOn(" SALES ", "0-3"), QStringLiteral("MenuJob:7,8"));

    const Com::ComError missing =
        TestSupport::errorOf([&] { opened.edits.repointJob(42, JobFile(job("Stock.mjf"))); });
    EXPECT_EQ(missing.number(), Com::ErrObjectNotSet);
    EXPECT_EQ(missing.description(), QStringLiteral("The catalog has no job with the id 42."));
}

TEST_F(CatalogEditsTest, RemovingAJobTakesItOffTheMenusOfEveryProfile)
{
    Catalog opened;
    // Removing job 7 clears it from every profile. Items that held only job 7 become plain items,
    // and 0-3 keeps job 8.
    opened.edits.removeJob(7);
    EXPECT_EQ(opened.references(), QStringList({QStringLiteral("8|8.mjf|Weekly"), QStringLiteral("9|9.mjf|Stock")}));
    EXPECT_EQ(opened.jobsOn(" SALES ", "0-1|1-1"), QStringLiteral("MenuItem:"));
    EXPECT_EQ(opened.jobsOn(" SALES ", "0-3"), QStringLiteral("MenuJob:8"));
    EXPECT_EQ(opened.jobsOn("Admin", "0-1"), QStringLiteral("MenuItem:"));
}

TEST_F(CatalogEditsTest, DroppedJobsFollowTheItem)
{
    struct Case {
        const char *name;
        const char *key;
        QList<qint32> ids;
        QString after;
        qint32 error;
    };
    // The drop of the window: an item without jobs is readied first, then skips nothing.
    const Case cases[] = {
        {"a job item takes the jobs it lacks, in order", "0-3", {9, 7, 8}, QStringLiteral("MenuJob:7,8,9"), 0},
        {"a childless item becomes a job item", "0-2", {9, 8}, QStringLiteral("MenuJob:9,8"), 0},
        {"an item with sub-items takes nothing", "0-1", {9}, QStringLiteral("MenuItem:"), 0},
        {"an unknown id ends it, keeping what came before", "0-2", {9, 42, 8}, QStringLiteral("MenuJob:9"),
         Com::ErrObjectNotSet},
    };
    for (const Case &c : cases) {
        Catalog opened;
        const auto target = opened.menuItem(" SALES ", c.key);
        const bool holdsJobs = target->GetType() == QLatin1String("MenuJob");
        // An error number of 0 stands for a run that threw nothing.
        const Com::ComError error = TestSupport::errorIfAny([&] {
            // makeJobItem runs only for a plain item, and a false result stops the drop before
            // placeJobs is called.
            if (holdsJobs || CatalogEdits::makeJobItem(*target))
                opened.edits.placeJobs(*target, c.ids, holdsJobs);
        });
        EXPECT_EQ(error.number(), c.error) << c.name;
        EXPECT_EQ(opened.jobsOn(" SALES ", c.key), c.after) << c.name;
    }

    // What lands on the item is a copy of the catalog's reference; the last job taken off makes
    // it a plain item again.
    Catalog opened;
    const auto both = opened.menuItem(" SALES ", "0-3");
    // The placed job is a copy of the catalog's reference 9, so it carries the description
    // "Stock".
    opened.edits.placeJobs(*both, {9}, true);
    EXPECT_EQ(both->oJobs()->GetJob(9)->GetDefaultDescription(), QStringLiteral("Stock"));
    // takeJobOffItem returns false while jobs remain. It returns true when the last one is taken,
    // and the item then becomes a plain MenuItem.
    EXPECT_FALSE(CatalogEdits::takeJobOffItem(*both, 7));
    EXPECT_FALSE(CatalogEdits::takeJobOffItem(*both, 8));
    EXPECT_TRUE(CatalogEdits::takeJobOffItem(*both, 9));
    EXPECT_EQ(opened.jobsOn(" SALES ", "0-3"), QStringLiteral("MenuItem:"));
    // Taking jobs off a menu item leaves the catalog's own references alone.
    EXPECT_EQ(opened.references().size(), 3);
}
