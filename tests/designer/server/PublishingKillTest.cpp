// A catalog published with its jobs, and a job published alone, stopped by a kill at each of
// their steps, in a process of their own, against the real synchronization service: wherever a
// publication stops, every job and catalog the server holds is recorded in its file or in a
// pending file beside it, the files a stopped save left are never listed, and publishing again
// removes them and creates nothing twice.
#include "designer/server/Publishing.h"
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
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <signal.h>
#include <thread>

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
        if (Fs::IsStagedFile(name) && !(pending && Fs::IsPendingFile(name)))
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
    staged.removeIf([](const QString &name) { return !Fs::IsStagedFile(name); });
    return staged;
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
        auto sync = std::make_shared<Gorstel::cSynchronize>();
        sync->setUrl(service.baseUrl());
        sync->setUsrId(QStringLiteral("demo"));
        sync->setPassword(QStringLiteral("demo"));
        ASSERT_TRUE(sync->Connect()) << qPrintable(sync->GetErrorDescription());
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QStringList paths;
        QList<Halvane::MarkedJob> marked;
        for (int i = 1; i <= Jobs; ++i) {
            paths.append(folder.filePath(QStringLiteral("Job%1.mjf").arg(i)));
            marked.append({i, paths.last()});
            writeText(paths.last(), CatalogPass::jobText(i));
        }
        const QString catalog = folder.filePath(QStringLiteral("Plant.mcf"));
        writeText(catalog, CatalogPass::catalogText(paths));
        const auto publish = [&] {
            if (point.alone)
                CatalogPass::publishJob(sync, paths.first());
            else
                CatalogPass::publish(sync, catalog, marked);
        };
        if (point.publishedBefore)
            publish();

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
        QProcess pass;
        pass.setProcessChannelMode(QProcess::MergedChannels);
        pass.start(QStringLiteral(PUBLISHING_PASS),
                   {service.baseUrl(), folder.path(), point.alone ? QStringLiteral("job") : QString::number(Jobs),
                    point.fileStep ? QStringLiteral("%1:%2").arg(QLatin1String(point.fileStep)).arg(point.count)
                                   : QStringLiteral("-")});
        ASSERT_TRUE(pass.waitForStarted());
        child = pass.processId();
        ASSERT_TRUE(pass.waitForFinished(60000));
        service.setAnswering({});
        ASSERT_EQ(pass.exitStatus(), QProcess::CrashExit) << "not stopped: " << pass.readAll().toStdString();

        const Recorded stopped = recordedIn(folder, sync->Url(), true);
        for (const qint32 id : service.jobIds())
            EXPECT_TRUE(stopped.jobs.contains(id)) << "job " << id << " is recorded in no file";
        for (const qint32 id : service.catalogIds())
            EXPECT_TRUE(stopped.catalogs.contains(id)) << "catalog " << id << " is recorded in no file";
        EXPECT_EQ(Fs::FolderFiles(folder.path()),
                  (QStringList{QStringLiteral("Job1.mjf"), QStringLiteral("Job2.mjf"), QStringLiteral("Job3.mjf"),
                               QStringLiteral("Plant.mcf")}));

        publish();
        EXPECT_EQ(stagedFiles(folder), QStringList());
        const Recorded republished = recordedIn(folder, sync->Url(), false);
        EXPECT_EQ(service.jobIds(), republished.jobs);
        EXPECT_EQ(service.jobCount(), point.alone ? 1 : Jobs);
        EXPECT_EQ(service.catalogIds(), republished.catalogs);
        EXPECT_EQ(service.catalogCount(), point.alone ? 0 : 1);
    }
}

} // namespace
