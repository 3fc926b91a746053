// A catalog published with its jobs, and a job published alone, stopped by a kill at each of
// their steps, in a process of their own, against the real synchronization service: wherever a
// publication stops, every job and catalog the server holds is recorded in its file or in a
// pending file beside it, the files a stopped save left are never listed, and publishing again
// removes them and creates nothing twice.
#include "designer/server/Publishing.h"
#include "designer/server/PublishingJournal.h"
#include "designer/shell/ErrorReport.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "platform/com/ComError.h"
#include "platform/fs/PendingFile.h"
#include "platform/outside/ErrorLogger.h"
#include "model/cCatalog.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StagedFile.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/designer/server/CatalogPass.h"
#include "tests/designer/server/FileDocument.h"
#include "tests/designer/server/RecordHolder.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/syscall.h>
#include <thread>
#include <utility>

namespace {

constexpr int Jobs = 3;

struct KillPoint {
    const char *when;
    const char *fileStep;  // the pass's own step on the folder's files ("rename"), or none
    const char *operation; // the service's operation, killed once carried out and before its answer
    int count;             // which of those steps or operations
    bool publishedBefore;  // the files and the catalog (or the job alone) were published once already
    bool alone = false;    // Job1.mjf is published alone, as from its window
};

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The job files Job1.mjf … of a folder, written, and marked in that order.
struct MarkedFiles {
    QStringList paths;
    QList<Halvane::MarkedJob> marked;
};

MarkedFiles writeJobs(const QDir &folder)
{
    MarkedFiles files;
    for (int i = 1; i <= Jobs; ++i) {
        files.paths.append(folder.filePath(QStringLiteral("Job%1.mjf").arg(i)));
        files.marked.append({i, files.paths.last()});
        writeText(files.paths.last(), CatalogPass::jobText(i));
    }
    return files;
}

// The ids the folder's job and catalog files record, with (`pending`) or without their pending files.
struct Recorded {
    QList<qint32> jobs;
    QList<qint32> catalogs;
};

// Adds the id a job or catalog file records for the server, when it records one.
void addRecorded(Recorded &recorded, const QString &path, const QString &url)
{
    Xml::Document file;
    if (!file.load(path))
        return;
    if (file.documentElement().nodeName() == QLatin1String("Catalog")) {
        Castowe::cCatalog catalog;
        catalog.SetCatalogXml(file.documentElement());
        if (const std::shared_ptr<Castowe::cCatalogServer> record = catalog.oCatalogServers()->GetServer(url))
            recorded.catalogs.append(record->GetCatalogId());
        return;
    }
    Castowe::cJob job;
    job.SetJobNodeXML(file.documentElement());
    if (const std::shared_ptr<Castowe::cJobServer> record = job.oJobServers()->GetServer(url))
        recorded.jobs.append(record->GetJobId());
}

Recorded recordedIn(const QDir &folder, const QString &url, bool pending)
{
    Recorded recorded;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (Fs::isStagedFile(name) && !(pending && Fs::isPendingFile(name)))
            continue;
        addRecorded(recorded, folder.filePath(name), url);
    }
    std::sort(recorded.jobs.begin(), recorded.jobs.end());
    std::sort(recorded.catalogs.begin(), recorded.catalogs.end());
    return recorded;
}

QStringList stagedFiles(const QDir &folder)
{
    QStringList staged = folder.entryList(QDir::Files | QDir::Hidden);
    staged.removeIf([](const QString &name) { return !Fs::isStagedFile(name); });
    return staged;
}

std::shared_ptr<Gorstel::cSynchronize> connected(const TestSupport::SyncService &service)
{
    auto sync = std::make_shared<Gorstel::cSynchronize>();
    sync->setUrl(service.baseUrl());
    sync->setUsrId(QStringLiteral("demo"));
    sync->setPassword(QStringLiteral("demo"));
    return sync->Connect() ? sync : nullptr;
}

// A folder of marked job files and the catalog Plant.mcf that marks them; `publish` publishes
// the catalog with them, or Job1.mjf alone, in this process, once already when `publishedBefore`.
struct PassFolder {
    PassFolder(std::shared_ptr<Gorstel::cSynchronize> connection, bool jobAlone, bool publishedBefore = false)
        : sync(std::move(connection)), alone(jobAlone)
    {
        writeText(catalog, CatalogPass::catalogText(files.paths));
        if (publishedBefore)
            publish();
    }
    void publish() const
    {
        if (alone)
            CatalogPass::publishJob(sync, files.paths.first());
        else
            CatalogPass::publish(sync, catalog, files.marked);
    }

    std::shared_ptr<Gorstel::cSynchronize> sync;
    bool alone;
    QTemporaryDir dir;
    QDir folder{dir.path()};
    MarkedFiles files = writeJobs(folder);
    QString catalog = folder.filePath(QStringLiteral("Plant.mcf"));
};

// After a stop: every entry the service holds is recorded in its file or in a pending file.
void expectEveryEntryRecorded(const TestSupport::SyncService &service, const PassFolder &pass)
{
    const Recorded stopped = recordedIn(pass.folder, pass.sync->Url(), true);
    for (const qint32 id : service.jobIds())
        EXPECT_TRUE(stopped.jobs.contains(id)) << "job " << id << " is recorded in no file";
    for (const qint32 id : service.catalogIds())
        EXPECT_TRUE(stopped.catalogs.contains(id)) << "catalog " << id << " is recorded in no file";
}

// One more publication after a stop: every entry recorded once, in its own file, nothing staged.
void expectRecordedOnceAfterRepublishing(const TestSupport::SyncService &service, const PassFolder &pass)
{
    pass.publish();
    EXPECT_EQ(stagedFiles(pass.folder), QStringList());
    const Recorded republished = recordedIn(pass.folder, pass.sync->Url(), false);
    EXPECT_EQ(service.jobIds(), republished.jobs);
    EXPECT_EQ(service.jobCount(), pass.alone ? 1 : Jobs);
    EXPECT_EQ(service.catalogIds(), republished.catalogs);
    EXPECT_EQ(service.catalogCount(), pass.alone ? 0 : 1);
}

class PublishingKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gorstel::registerAll();
        Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    }

    TestSupport::TempSystemFolder m_home;
};

TEST_F(PublishingKillTest, EveryEntryTheServerHoldsIsRecordedInItsFileWhereverAPublicationStops)
{
    // The pass first reserves the jobs' pending files, empty, and syncs their folder (fsync); then
    // each job: its new id, its pending file written (fdatasync), the upload and the pending file
    // put in place (rename); then the folder synced (fsync). The catalog after them, and a job
    // alone, the same way but for a pending file of its own: the new id, the pending file written
    // (fdatasync) and its folder synced (fsync), the upload, the pending file put in place and the
    // folder synced; then the document's own save.
    const KillPoint points[] = {
        {"the first new id is answered", nullptr, "JobGetNewJobId", 1, false},
        {"the pending files are reserved, their folder not synced", "fsync", nullptr, 1, false},
        {"the first job's pending file is written", "fdatasync", nullptr, 1, false},
        {"the second job's pending file is written", "fdatasync", nullptr, 2, false},
        {"the first upload is carried out", nullptr, "JobAdd", 1, false},
        {"the first upload is answered, its pending file not in place", "rename", nullptr, 1, false},
        {"every job file is in place, the folder not synced", "fsync", nullptr, 2, false},
        {"the second job's pending file is not in place", "rename", nullptr, 2, false},
        {"the last upload is carried out", nullptr, "JobAdd", Jobs, false},
        {"the catalog's pending file is written", "fdatasync", nullptr, Jobs + 1, false},
        {"the catalog's pending file is synced, its folder not", "fsync", nullptr, 3, false},
        {"the catalog's upload is carried out", nullptr, "CatalogAdd", 1, false},
        {"the catalog's upload is answered, its pending file not in place", "rename", nullptr, Jobs + 1, false},
        {"the catalog is in place, its folder not synced", "fsync", nullptr, 4, false},
        {"a second publication's pending files are reserved", "fsync", nullptr, 1, true},
        {"a second publication's second upload is carried out", nullptr, "JobUpdate", 2, true},
        {"a second publication's second job is not in place", "rename", nullptr, 2, true},
        {"a second publication's catalog upload is carried out", nullptr, "CatalogUpdate", 1, true},
        {"a second publication's catalog is not in place", "rename", nullptr, Jobs + 1, true},
        {"a job alone: its pending file is written", "fdatasync", nullptr, 1, false, true},
        {"a job alone: its upload is carried out", nullptr, "JobAdd", 1, false, true},
        {"a job alone: its upload is answered, its pending file not in place", "rename", nullptr, 1, false, true},
        {"a job alone: in place, its folder not synced", "fsync", nullptr, 2, false, true},
        {"a job alone again: its upload is carried out", nullptr, "JobUpdate", 1, true, true},
        {"a job alone again: its pending file not in place", "rename", nullptr, 1, true, true},
    };
    for (const KillPoint &point : points) {
        SCOPED_TRACE(point.when);
        TestSupport::SyncService service;
        const auto sync = connected(service);
        ASSERT_TRUE(sync);
        const PassFolder pass(sync, point.alone, point.publishedBefore);

        std::atomic<qint64> child = 0;
        std::atomic<int> answered = 0;
        if (point.operation) {
            service.setAnswering([&](const QString &operation) {
                if (operation != QLatin1String(point.operation) || ++answered != point.count)
                    return;
                while (child == 0)
                    std::this_thread::yield();
                ::kill(pid_t(child.load()), SIGKILL);
            });
        }
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(PUBLISHING_PASS),
                      {service.baseUrl(), pass.folder.path(), point.alone ? QStringLiteral("job") : QString::number(Jobs),
                       point.fileStep ? QStringLiteral("%1:%2").arg(QLatin1String(point.fileStep)).arg(point.count)
                                      : QStringLiteral("-")});
        ASSERT_TRUE(program.waitForStarted());
        child = program.processId();
        ASSERT_TRUE(program.waitForFinished(60000));
        service.setAnswering({});
        ASSERT_EQ(program.exitStatus(), QProcess::CrashExit) << "not stopped: " << program.readAll().toStdString();

        expectEveryEntryRecorded(service, pass);
        EXPECT_EQ(Fs::FolderFiles(pass.folder.path()),
                  (QStringList{QStringLiteral("Job1.mjf"), QStringLiteral("Job2.mjf"), QStringLiteral("Job3.mjf"),
                               QStringLiteral("Plant.mcf")}));
        expectRecordedOnceAfterRepublishing(service, pass);
    }
}

} // namespace

namespace {

// Runs the publishing-pass program over `folder`, stopped by a kill at `kill` ("rename:1") or
// never ("-"); `jobs` as the program takes it. Whether it was killed.
bool runPass(const TestSupport::SyncService &service, const QDir &folder, const QString &jobs, const QString &kill,
             const QString &catalog = QStringLiteral("Plant.mcf"))
{
    QProcess pass;
    pass.setProcessChannelMode(QProcess::MergedChannels);
    pass.start(QStringLiteral(PUBLISHING_PASS), {service.baseUrl(), folder.path(), jobs, kill, catalog});
    if (!pass.waitForStarted() || !pass.waitForFinished(60000))
        return false;
    return pass.exitStatus() == QProcess::CrashExit;
}

QByteArray errorLog(const QString &program = QString())
{
    QString base = Halvane::General::logBasePath();
    if (!program.isEmpty())
        base = base.left(base.lastIndexOf(QLatin1Char('\\')) + 1) + program;
    QFile log(Outside::ErrorLogger::logPath(base));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// How many lines of this program's error log and the publishing-pass program's name job 1 on the
// server as recorded in no file.
int namingsOfJob1(const QString &url)
{
    const QByteArray logs = errorLog() + errorLog(QStringLiteral("publishing-pass"));
    const QByteArray name = QStringLiteral("job 1 on %1 ").arg(url).toUtf8();
    return int(logs.count(name));
}

QStringList keptFiles(const QDir &folder)
{
    QStringList kept = folder.entryList(QDir::Files | QDir::Hidden);
    kept.removeIf([](const QString &name) { return !name.endsWith(QLatin1String(".ilbkept")); });
    return kept;
}

// A folder whose Job1.mjf, laid by `prepare`, was published alone against a service of its own
// and stopped after its upload went through, before its record was in place.
struct StoppedJob {
    explicit StoppedJob(const std::function<void(const QDir &folder)> &prepare)
    {
        if (!sync)
            return;
        prepare(folder);
        killed = runPass(service, folder, QStringLiteral("job"), QStringLiteral("rename:1"));
    }

    TestSupport::SyncService service;
    std::shared_ptr<Gorstel::cSynchronize> sync = connected(service);
    QTemporaryDir dir;
    QDir folder{dir.path()};
    bool killed = false;
};

// A job publication stopped after its upload went through, before its record was in place; then
// what a user does, and the checks on what the next publications leave.
struct Stop {
    const char *when;
    // Before the stopped publication: the job file as it is published (Job1.mjf, or a link).
    std::function<void(const QDir &folder)> prepare;
    // After it: what the user does, and what the next publications leave.
    std::function<void(const QDir &folder, const TestSupport::SyncService &service,
                       const std::shared_ptr<Gorstel::cSynchronize> &sync)>
        then;
};

} // namespace

TEST_F(PublishingKillTest, ALeftRecordIsGivenOnlyToThePublicationOfItsOwnServerAndJob)
{
    const auto plain = [](const QDir &folder) { writeText(folder.filePath(QStringLiteral("Job1.mjf")), CatalogPass::jobText(1)); };
    const Stop stops[] = {
        {"another server's publishing is opened, then this one's again", plain,
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             TestSupport::SyncService other;
             const auto otherSync = connected(other);
             ASSERT_TRUE(otherSync);
             const QString job = folder.filePath(QStringLiteral("Job1.mjf"));
             CatalogPass::openPublishing(otherSync, job);
             CatalogPass::publishJob(otherSync, job);
             CatalogPass::publishJob(sync, job);
             EXPECT_EQ(service.jobIds(), QList<qint32>{1});
             EXPECT_EQ(recordedIn(folder, sync->Url(), false).jobs, QList<qint32>{1});
             EXPECT_EQ(recordedIn(folder, otherSync->Url(), false).jobs, QList<qint32>{1});
         }},
        {"the job file is a link to a file in another folder",
         [](const QDir &folder) {
             ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("shared"))));
             writeText(folder.filePath(QStringLiteral("shared/Pump.mjf")), CatalogPass::jobText(1));
             ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("shared/Pump.mjf")),
                                     folder.filePath(QStringLiteral("Job1.mjf"))));
         },
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job1.mjf")));
             EXPECT_EQ(service.jobIds(), QList<qint32>{1});
             EXPECT_EQ(recordedIn(QDir(folder.filePath(QStringLiteral("shared"))), sync->Url(), false).jobs,
                       QList<qint32>{1});
             EXPECT_EQ(stagedFiles(QDir(folder.filePath(QStringLiteral("shared")))), QStringList());
             EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Job1.mjf"))).isSymLink());
         }},
        {"the job is renamed", plain,
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("Job1.mjf")), folder.filePath(QStringLiteral("Job9.mjf"))));
             const QByteArray logged = errorLog();
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job9.mjf")));
             // Not guessed: the renamed job gets an entry of its own, and the log names the one left.
             const QString log = QString::fromUtf8(errorLog().mid(logged.size()));
             EXPECT_TRUE(log.contains(QStringLiteral("job 1 on %1 (\"Job 1\"").arg(sync->Url()))) << qPrintable(log);
             EXPECT_TRUE(log.contains(QStringLiteral("renamed"))) << qPrintable(log);
             // Its record is kept where the log says, and no publication takes it again.
             EXPECT_EQ(recordedIn(folder, sync->Url(), true).jobs, QList<qint32>{2});
             EXPECT_EQ(keptFiles(folder).size(), 1);
             EXPECT_TRUE(service.jobDefinition(1).contains(QStringLiteral("Job 1")));
         }},
        {"the job is deleted and another saved under its name", plain,
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             const QString job = folder.filePath(QStringLiteral("Job1.mjf"));
             ASSERT_TRUE(QFile::remove(job));
             writeText(job, CatalogPass::jobText(2));
             const QByteArray logged = errorLog();
             CatalogPass::publishJob(sync, job);
             const QString log = QString::fromUtf8(errorLog().mid(logged.size()));
             EXPECT_TRUE(log.contains(QStringLiteral("job 1 on %1 (\"Job 1\"").arg(sync->Url()))) << qPrintable(log);
             // The other job's entry is its own; the first one's stays as it was sent.
             EXPECT_EQ(recordedIn(folder, sync->Url(), false).jobs, QList<qint32>{2});
             EXPECT_TRUE(service.jobDefinition(1).contains(QStringLiteral("Job 1")));
             EXPECT_TRUE(service.jobDefinition(2).contains(QStringLiteral("Job 2")));
         }},
        {"another job's pending name is a link to this one's record", plain,
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             const QString other = folder.filePath(QStringLiteral("Job2.mjf"));
             writeText(other, CatalogPass::jobText(2));
             ASSERT_TRUE(QFile::link(Fs::pendingFilePath(folder.filePath(QStringLiteral("Job1.mjf")), sync->Url()),
                                     Fs::pendingFilePath(other, sync->Url())));
             // Refused before anything is sent: the link is never read.
             EXPECT_THROW(CatalogPass::publishJob(sync, other), Com::ComError);
             EXPECT_EQ(service.jobIds(), QList<qint32>{1});
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job1.mjf")));
             EXPECT_EQ(recordedIn(folder, sync->Url(), false).jobs, QList<qint32>{1});
             EXPECT_TRUE(service.jobDefinition(1).contains(QStringLiteral("Job 1")));
         }},
    };
    for (const Stop &stop : stops) {
        SCOPED_TRACE(stop.when);
        const StoppedJob stopped(stop.prepare);
        ASSERT_TRUE(stopped.sync);
        ASSERT_TRUE(stopped.killed);
        ASSERT_EQ(stopped.service.jobIds(), QList<qint32>{1});
        stop.then(stopped.folder, stopped.service, stopped.sync);
    }
}

// A catalog whose record a stop left pending gives its references the job ids the same upload
// sent when it is settled, as the dialog opens.
TEST_F(PublishingKillTest, ASettledCatalogRecordGivesItsReferencesTheirJobIds)
{
    TestSupport::SyncService service;
    const auto sync = connected(service);
    ASSERT_TRUE(sync);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QStringList paths = writeJobs(folder).paths;
    const QString catalog = folder.filePath(QStringLiteral("Plant.mcf"));
    writeText(catalog, CatalogPass::catalogText(paths));
    ASSERT_TRUE(runPass(service, folder, QString::number(Jobs), QStringLiteral("rename:%1").arg(Jobs + 1)));
    CatalogPass::openPublishing(sync, catalog);
    Xml::Document file;
    ASSERT_TRUE(file.load(catalog));
    Castowe::cCatalog saved;
    saved.SetCatalogXml(file.documentElement());
    ASSERT_TRUE(saved.oCatalogServers()->ExistServer(sync->Url()));
    QList<qint32> referenced;
    for (const auto &reference : saved.oJobsCatalog()->GetJobsAsCollection()) {
        const auto record = reference->oJobServers()->GetServer(sync->Url());
        referenced.append(record ? record->GetJobId() : 0);
    }
    std::sort(referenced.begin(), referenced.end());
    EXPECT_EQ(referenced, service.jobIds());
    EXPECT_EQ(stagedFiles(folder), QStringList());
}

namespace {

int roundsFrom(const char *variable, int fallback)
{
    const int rounds = qEnvironmentVariableIntValue(variable);
    return rounds > 0 ? rounds : fallback;
}

} // namespace

// Two passes at once over two catalogs that share their job files, the second's uploads slow in
// some rounds: after one more publication of each catalog, every entry the server holds is
// recorded in its file once, each job once, nothing is left staged and the journal is empty;
// in every other round the second pass has a system folder of its own. PUBLISHING_ROUNDS sets
// the rounds (100 for the full run).
TEST_F(PublishingKillTest, TwoPassesOverCatalogsSharingTheirJobsRecordEveryEntryOnce)
{
    const int rounds = roundsFrom("PUBLISHING_ROUNDS", 6);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        TestSupport::SyncService service;
        const auto sync = connected(service);
        ASSERT_TRUE(sync);
        if (round % 3 == 1)
            service.injectFault(QStringLiteral("JobAdd"), TestSupport::SyncFault::delay(100));
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const MarkedFiles files = writeJobs(folder);
        const QStringList &paths = files.paths;
        const QList<Halvane::MarkedJob> &marked = files.marked;
        const QStringList catalogs = {QStringLiteral("North.mcf"), QStringLiteral("South.mcf")};
        for (const QString &catalog : catalogs)
            writeText(folder.filePath(catalog), CatalogPass::catalogText(paths));
        QList<QProcess *> passes;
        // In some rounds the second pass is another user's, with a system folder of its own.
        std::optional<TestSupport::TempSystemFolder> otherHome;
        for (const QString &catalog : catalogs) {
            if (catalog != catalogs.first() && round % 2 == 1)
                otherHome.emplace();
            auto *pass = new QProcess;
            pass->setProcessChannelMode(QProcess::MergedChannels);
            pass->start(QStringLiteral(PUBLISHING_PASS),
                        {service.baseUrl(), folder.path(), QString::number(Jobs), QStringLiteral("-"), catalog});
            passes.append(pass);
        }
        for (QProcess *pass : passes) {
            EXPECT_TRUE(pass->waitForFinished(60000));
            EXPECT_EQ(pass->exitCode(), 0) << pass->readAll().toStdString();
            delete pass;
        }
        service.clearFaults();
        for (const QString &catalog : catalogs)
            CatalogPass::publish(sync, folder.filePath(catalog), marked);
        const Recorded recorded = recordedIn(folder, sync->Url(), false);
        EXPECT_EQ(service.jobCount(), Jobs);
        EXPECT_EQ(recorded.jobs, service.jobIds());
        EXPECT_EQ(recorded.catalogs, service.catalogIds());
        EXPECT_EQ(service.catalogCount(), 2);
        EXPECT_EQ(stagedFiles(folder), QStringList());
        EXPECT_TRUE(Halvane::PublishingJournal(sync->Url()).openEntries()->isEmpty());
    }
}

// Publications stopped by a kill at random steps (PUBLISHING_KILLS of them; 100 for the full
// run), some in another system folder: every entry the server holds is recorded in a file or a
// pending record, and one more publication records each once and leaves nothing staged and its
// journal empty.
TEST_F(PublishingKillTest, RandomKillsLoseNoEntryAndMakeNoneTwice)
{
    const int kills = roundsFrom("PUBLISHING_KILLS", 8);
    const char *steps[] = {"fdatasync", "fsync", "rename"};
    QRandomGenerator random(quint32(qEnvironmentVariableIntValue("PUBLISHING_SEED")));
    for (int kill = 0; kill < kills; ++kill) {
        const bool alone = random.bounded(4) == 0;
        const bool before = random.bounded(2) == 0;
        const QString step = QStringLiteral("%1:%2").arg(QLatin1String(steps[random.bounded(3)])).arg(random.bounded(1, Jobs + 3));
        // The stopped pass another user's, with a system folder of its own, in some rounds.
        const bool elsewhere = random.bounded(2) == 0;
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(step).arg(alone).arg(before).arg(elsewhere).toStdString());
        TestSupport::SyncService service;
        const auto sync = connected(service);
        ASSERT_TRUE(sync);
        const PassFolder pass(sync, alone);
        if (before)
            pass.publish();
        {
            std::optional<TestSupport::TempSystemFolder> otherHome;
            if (elsewhere)
                otherHome.emplace();
            runPass(service, pass.folder, alone ? QStringLiteral("job") : QString::number(Jobs), step);
        }
        expectEveryEntryRecorded(service, pass);
        expectRecordedOnceAfterRepublishing(service, pass);
        EXPECT_TRUE(Halvane::PublishingJournal(sync->Url()).openEntries()->isEmpty());
    }
}

namespace {

// Job1.mjf published alone, stopped after its upload of job 1, before its record took its place;
// then what a user does; `namings` is how many log lines name job 1 afterwards.
struct Unrecorded {
    const char *when;
    std::function<void(const QDir &folder, const TestSupport::SyncService &service,
                       const std::shared_ptr<Gorstel::cSynchronize> &sync)>
        then;
    int namings;
};

void editJob(const QString &path, int round)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    writeText(path, QString(text).replace(QRegularExpression(QStringLiteral("Main = [0-9]+")),
                                          QStringLiteral("Main = %1").arg(100 + round)));
}

// How another program holding a record ends: by each way a publication ends, exiting or living
// on after it, or killed.
struct OtherProgramEnd {
    QString name;
    std::optional<RecordHolder::Ending> how; // none when killed
    RecordHolder::Afterwards afterwards = RecordHolder::Afterwards::Exits;
};

// Whether the process `pid` is blocked in the system call of a lock or of a sleep: waiting.
bool blockedWaiting(qint64 pid)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    const long called = call.readLine().split(' ').value(0).toLong(&number);
    return number && (called == SYS_flock || called == SYS_nanosleep || called == SYS_clock_nanosleep);
}

QList<OtherProgramEnd> otherProgramEnds()
{
    QList<OtherProgramEnd> ends;
    for (const auto &ending : RecordHolder::Endings) {
        ends.append({QLatin1String(ending.name), ending.how, RecordHolder::Afterwards::Exits});
        ends.append({QLatin1String(ending.name) + QStringLiteral(", and lives on"), ending.how,
                     RecordHolder::Afterwards::LivesOn});
    }
    ends.append({QStringLiteral("is killed"), std::nullopt});
    return ends;
}

// A publication without a window, of a job alone or of a catalog whose job pass meets the job,
// waits while another program holds the job's pending record, says once what for, and goes on
// by itself as soon as that program lets the record's name go, by each way a publication ends:
// it lets go and leaves its file, renames its file over the job (its upload went through, for the
// same entry) or removes it, whether it exits then or lives on (its lock kept on the file it
// renamed or removed); or it is killed. Every entry is then recorded once, in its own file.
TEST_F(PublishingKillTest, AWindowlessPublicationGoesOnByItselfWhenTheOtherProgramEnds)
{
    for (const bool alone : {true, false}) {
        for (const OtherProgramEnd &ending : otherProgramEnds()) {
            SCOPED_TRACE(QStringLiteral("%1, the other program %2")
                             .arg(alone ? QStringLiteral("a job alone") : QStringLiteral("a catalog's job pass"),
                                  ending.name)
                             .toStdString());
            TestSupport::SyncService service;
            const auto sync = connected(service);
            ASSERT_TRUE(sync);
            const PassFolder pass(sync, alone);
            pass.publish();
            const QString job = pass.files.paths.first();
            const QString pending = Fs::pendingFilePath(job, sync->Url());
            RecordHolder other(pending);
            ASSERT_TRUE(other.holding());
            if (ending.how == RecordHolder::Ending::RenameOver) {
                QFile published(job);
                ASSERT_TRUE(published.open(QIODevice::ReadOnly));
                writeText(pending, QString::fromUtf8(published.readAll()));
            }
            QProcess program;
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QStringLiteral(PUBLISHING_PASS),
                          {service.baseUrl(), pass.folder.path(), alone ? QStringLiteral("job") : QString::number(Jobs),
                           QStringLiteral("-")});
            ASSERT_TRUE(program.waitForStarted());
            QByteArray said;
            const QDeadlineTimer deadline(10000);
            while (!said.contains("Waiting for another program's publication") && !deadline.hasExpired()
                   && program.state() == QProcess::Running) {
                program.waitForReadyRead(100);
                said += program.readAll();
            }
            EXPECT_TRUE(said.contains(QFile::encodeName(job))) << said.toStdString();
            // Ended once the publication waits, not before it begins to.
            while (!blockedWaiting(program.processId()) && !deadline.hasExpired())
                program.waitForReadyRead(10);
            if (ending.how) {
                EXPECT_TRUE(other.end(*ending.how, job, ending.afterwards));
            } else {
                other.release();
            }
            // Well within the 30 s that the other program may live on.
            if (!program.waitForFinished(5000)) {
                ADD_FAILURE() << "still waiting";
                continue;
            }
            said += program.readAll();
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
            EXPECT_EQ(said.count("Waiting for another program's publication"), 1) << said.toStdString();
            EXPECT_EQ(service.jobCount(), alone ? 1 : Jobs);
            EXPECT_EQ(service.catalogCount(), alone ? 0 : 1);
            EXPECT_EQ(stagedFiles(pass.folder), QStringList());
            const Recorded recorded = recordedIn(pass.folder, sync->Url(), false);
            EXPECT_EQ(recorded.jobs, service.jobIds());
            EXPECT_EQ(recorded.catalogs, service.catalogIds());
        }
    }
}

} // namespace

// Each server entry that a stop leaves recorded in no file is named in the error log once, with
// the file it was published from and why, whatever became of that file and however many
// publications follow, and whichever system folder meets it; an entry its file records is never
// named, every record kept aside stays, and the journal is left empty.
TEST_F(PublishingKillTest, EveryEntryNoFileRecordsIsNamedInTheLogOnce)
{
    const Unrecorded rows[] = {
        {"the job is deleted, another job is published", [](const QDir &folder, const TestSupport::SyncService &,
                                                           const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("Job1.mjf"))));
             writeText(folder.filePath(QStringLiteral("Job2.mjf")), CatalogPass::jobText(2));
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job2.mjf")));
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job2.mjf")));
             EXPECT_TRUE(errorLog().contains("Job1.mjf\") is not recorded in any file: that file is gone"));
         }, 1},
        {"the job is moved to another folder and published there", [](const QDir &folder,
                                                                      const TestSupport::SyncService &service,
                                                                      const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             ASSERT_TRUE(folder.mkdir(QStringLiteral("moved")));
             const QString moved = folder.filePath(QStringLiteral("moved/Job1.mjf"));
             ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("Job1.mjf")), moved));
             CatalogPass::publishJob(sync, moved);
             CatalogPass::publishJob(sync, moved);
             EXPECT_EQ(service.jobIds(), (QList<qint32>{1, 2}));
         }, 1},
        {"the job is renamed and edited, then published", [](const QDir &folder, const TestSupport::SyncService &service,
                                                             const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             const QString renamed = folder.filePath(QStringLiteral("Job9.mjf"));
             ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("Job1.mjf")), renamed));
             editJob(renamed, 1);
             CatalogPass::publishJob(sync, renamed);
             CatalogPass::publishJob(sync, renamed);
             EXPECT_EQ(service.jobIds(), (QList<qint32>{1, 2}));
         }, 1},
        {"the job is renamed, then published twice", [](const QDir &folder, const TestSupport::SyncService &,
                                                        const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             const QString renamed = folder.filePath(QStringLiteral("Job9.mjf"));
             ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("Job1.mjf")), renamed));
             CatalogPass::publishJob(sync, renamed);
             CatalogPass::publishJob(sync, renamed);
         }, 1},
        {"another job is saved under its name, and a kill follows the setting aside of its record",
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             writeText(folder.filePath(QStringLiteral("Job1.mjf")), CatalogPass::jobText(2));
             ASSERT_TRUE(runPass(service, folder, QStringLiteral("job"), QStringLiteral("renameat2:1")));
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job1.mjf")));
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job1.mjf")));
         }, 1},
        {"the job's folder is renamed with its hidden files, the job edited and published",
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             const QString renamed = folder.path() + QStringLiteral("-renamed");
             ASSERT_TRUE(QDir().rename(folder.path(), renamed));
             const QString job = QDir(renamed).filePath(QStringLiteral("Job1.mjf"));
             editJob(job, 1);
             CatalogPass::publishJob(sync, job);
             CatalogPass::publishJob(sync, job);
             EXPECT_EQ(service.jobIds(), (QList<qint32>{1, 2}));
             EXPECT_EQ(keptFiles(QDir(renamed)).size(), 1);
             ASSERT_TRUE(QDir().rename(renamed, folder.path()));
         }, 1},
        {"the job's folder is deleted with its pending file, another job is published",
         [](const QDir &folder, const TestSupport::SyncService &, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             ASSERT_TRUE(QDir(folder).removeRecursively());
             const QTemporaryDir other;
             const QString job = QDir(other.path()).filePath(QStringLiteral("Job2.mjf"));
             writeText(job, CatalogPass::jobText(2));
             CatalogPass::publishJob(sync, job);
             CatalogPass::publishJob(sync, job);
             EXPECT_TRUE(errorLog().contains("Job1.mjf\") is not recorded in any file: that file is gone"));
             ASSERT_TRUE(QDir().mkpath(folder.path()));
         }, 1},
        {"another system folder's publication of the job, edited, sets its record aside",
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             editJob(folder.filePath(QStringLiteral("Job1.mjf")), 1);
             {
                 // The other user's program, with a system folder of its own: it names the entry.
                 const TestSupport::TempSystemFolder otherHome;
                 EXPECT_FALSE(runPass(service, folder, QStringLiteral("job"), QStringLiteral("-")));
                 EXPECT_EQ(namingsOfJob1(sync->Url()), 1);
             }
             // This one's journal closes its entry, named already, without a line of its own.
             const QString other = folder.filePath(QStringLiteral("Job2.mjf"));
             writeText(other, CatalogPass::jobText(2));
             CatalogPass::publishJob(sync, other);
             EXPECT_EQ(service.jobIds(), (QList<qint32>{1, 2, 3}));
             EXPECT_EQ(keptFiles(folder).size(), 1);
         }, 0},
        {"rounds of another job saved under its name and published, stopped after its upload",
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             for (int round = 2; round <= 4; ++round) {
                 writeText(folder.filePath(QStringLiteral("Job1.mjf")), CatalogPass::jobText(round));
                 ASSERT_TRUE(runPass(service, folder, QStringLiteral("job"), QStringLiteral("rename:1")));
             }
             CatalogPass::publishJob(sync, folder.filePath(QStringLiteral("Job1.mjf")));
             // Every record set aside stays, each named where it is kept.
             EXPECT_EQ(keptFiles(folder).size(), 3);
             EXPECT_EQ(recordedIn(folder, sync->Url(), false).jobs, QList<qint32>{4});
         }, 1},
        {"rounds of an update stopped after its upload, then an edit, end in an update",
         [](const QDir &folder, const TestSupport::SyncService &service, const std::shared_ptr<Gorstel::cSynchronize> &sync) {
             const QString job = folder.filePath(QStringLiteral("Job1.mjf"));
             CatalogPass::publishJob(sync, job);
             for (int round = 0; round < 5; ++round) {
                 ASSERT_TRUE(runPass(service, folder, QStringLiteral("job"), QStringLiteral("rename:1")));
                 editJob(job, round);
             }
             CatalogPass::publishJob(sync, job);
             EXPECT_EQ(service.jobIds(), QList<qint32>{1});
             EXPECT_EQ(recordedIn(folder, sync->Url(), false).jobs, QList<qint32>{1});
         }, 0},
    };
    for (const Unrecorded &row : rows) {
        SCOPED_TRACE(row.when);
        const StoppedJob stopped([](const QDir &folder) {
            writeText(folder.filePath(QStringLiteral("Job1.mjf")), CatalogPass::jobText(1));
        });
        ASSERT_TRUE(stopped.sync);
        ASSERT_TRUE(stopped.killed);
        ASSERT_EQ(stopped.service.jobIds(), QList<qint32>{1});
        row.then(stopped.folder, stopped.service, stopped.sync);
        EXPECT_EQ(namingsOfJob1(stopped.sync->Url()), row.namings);
        // Each record kept is named in this system folder's logs (a row naming none here names it
        // in another's), and every entry is closed.
        const QByteArray logs = errorLog() + errorLog(QStringLiteral("publishing-pass"));
        for (const QString &kept : row.namings > 0 ? keptFiles(stopped.folder) : QStringList()) {
            Recorded recorded;
            addRecorded(recorded, stopped.folder.filePath(kept), stopped.sync->Url());
            ASSERT_EQ(recorded.jobs.size(), 1) << qPrintable(kept);
            EXPECT_TRUE(logs.contains(QStringLiteral("job %1 on %2 ").arg(recorded.jobs.first()).arg(stopped.sync->Url()).toUtf8()))
                << "kept unnamed: " << recorded.jobs.first();
        }
        EXPECT_TRUE(Halvane::PublishingJournal(stopped.sync->Url()).openEntries()->isEmpty());
    }
}

// Another program saves a file while the publishing-pass program uploads it (a job alone, new or
// an update, a catalog, a job of a catalog's pass): the file keeps that program's text and
// records its entry, since the program's own save after its publication does not write over it,
// and every entry the server holds is recorded once in its own file.
TEST_F(PublishingKillTest, AFileSavedElsewhereDuringAWindowlessUploadKeepsThatTextAndItsEntry)
{
    const struct {
        const char *when;
        bool alone;
        bool publishedBefore;
        const char *operation; // the upload during which the other program saves
        int count;             // which of them
        const char *file;
        const char *from; // what that program's save changes
        const char *to;
    } rows[] = {
        {"a job alone", true, false, "JobAdd", 1, "Job1.mjf", "Main = 1", "Main = 101"},
        {"a job alone, again", true, true, "JobUpdate", 1, "Job1.mjf", "Main = 1", "Main = 101"},
        {"a catalog", false, false, "CatalogAdd", 1, "Plant.mcf", "<Description>Plant<", "<Description>Plant, saved<"},
        {"a catalog's second job", false, false, "JobAdd", 2, "Job2.mjf", "Main = 2", "Main = 102"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.when);
        TestSupport::SyncService service;
        const auto sync = connected(service);
        ASSERT_TRUE(sync);
        const PassFolder pass(sync, row.alone, row.publishedBefore);
        const QString file = pass.folder.filePath(QLatin1String(row.file));
        std::atomic<int> answered = 0;
        std::atomic<bool> saved = false;
        service.setAnswering([&](const QString &operation) {
            if (operation == QLatin1String(row.operation) && ++answered == row.count)
                saved = TestSupport::SaveEdited(file, [&](QString text) {
                    return text.replace(QLatin1String(row.from), QLatin1String(row.to));
                });
        });
        EXPECT_FALSE(runPass(service, pass.folder, row.alone ? QStringLiteral("job") : QString::number(Jobs),
                             QStringLiteral("-")));
        service.setAnswering({});
        EXPECT_TRUE(saved);
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll().contains(row.to));
        const Recorded recorded = recordedIn(pass.folder, sync->Url(), false);
        EXPECT_EQ(recorded.jobs, service.jobIds());
        EXPECT_EQ(service.jobCount(), row.alone ? 1 : Jobs);
        EXPECT_EQ(recorded.catalogs, service.catalogIds());
        EXPECT_EQ(service.catalogCount(), row.alone ? 0 : 1);
        EXPECT_EQ(stagedFiles(pass.folder), QStringList());
        EXPECT_TRUE(Halvane::PublishingJournal(sync->Url()).openEntries()->isEmpty());
    }
}
