// Refreshing the server contents window against listing the same jobs bare: the window asks the
// server for all its jobs, reads each record into a row and draws the grid; the baseline makes
// the same call and walks the records reading the same getters.
#include "bench/support/Comparison.h"
#include "designer/server/frmManage.h"
#include "platform/outside/AnsweringPrompts.h"
#include "sync/client/Registration.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncJobs.h"
#include "sync/client/cSyncUser.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Builds the definition text for job `id`: a sensor whose description and script both carry the
// id, so each job added to the service differs from the others.
QString definition(int id)
{
    return QStringLiteral("<JobDefinition><Type>SENSOR</Type><Definition><Properties><Description><Languages>"
                          "<Language><LanguageId>ENG</LanguageId><Default>1</Default><Description>Sensor %1"
                          "</Description></Language></Languages></Description></Properties><Schedule><Active>1"
                          "</Active><Interval>15</Interval></Schedule><Synchronize><Servers/></Synchronize>"
                          "</Definition><FreeDefinition><Sensor><General><Script>Function Main()\nMain = %1\n"
                          "End Function</Script></General></Sensor></FreeDefinition></JobDefinition>")
        .arg(id);
}

// The getters the window reads of each record, without a window.
bool listBare(Gorstel::cSynchronize &sync, int jobs)
{
    // The window's refresh makes this same call, so both sides pay the same server round trip; an
    // error flagged on `sync` or a null list makes the iteration count as a wrong result.
    const std::shared_ptr<Gorstel::cSyncJobs> list = sync.GetAllJobs();
    if (sync.ExistsErrors() || !list)
        return false;
    int read = 0;
    for (const auto &job : list->GetJobsAsCollection()) {
        const qint32 id = job->GetJobId();
        const QString description = job->GetDefaultDescription();
        const QString date = job->GetLastUpdate();
        const QString time = job->GetLastUpdateTime();
        const QString user = job->GetUserProperties()->GetCompleteUserName();
        // A record counts only when every field the grid shows is filled, so an id of 0 or any
        // empty getter leaves `read` short of `jobs` and fails the iteration.
        if (id > 0 && !description.isEmpty() && !date.isEmpty() && !time.isEmpty() && !user.isEmpty())
            ++read;
    }
    return read == jobs;
}

// Each iteration runs `work` once; the first false result marks the run with SkipWithError and
// leaves the loop, so no timing is reported from a broken refresh or listing.
Bench::Body side(std::function<bool()> work)
{
    return [work](benchmark::State &state) {
        for (auto _ : state) {
            if (!work()) {
                state.SkipWithError("wrong result");
                break;
            }
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestSupport::TempSystemFolder home;
    Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    Gorstel::registerAll();
    // The same count feeds the service, the window's row check and listBare's expected total.
    const int jobs = Bench::fullSize() ? 5000 : 1000;
    TestSupport::SyncService service(0, std::chrono::hours(2));
    for (int id = 1; id <= jobs; ++id)
        service.addJob(id, QStringLiteral("SENSOR"), QStringLiteral("Sensor %1").arg(id), definition(id));
    auto sync = std::make_shared<Gorstel::cSynchronize>();
    sync->setUrl(service.baseUrl());
    sync->setUsrId(QStringLiteral("demo"));
    sync->setPassword(QStringLiteral("demo"));
    // Every iteration of both sides needs a live login, so a failed Connect ends the program with
    // status 1 before anything is timed.
    if (!sync->Connect())
        return 1;

    Halvane::frmManage window(sync);
    window.show();
    // Lets the events queued by show() run now, so the window's first layout and paint happen
    // outside the timed refreshes.
    QApplication::processEvents();
    auto *refresh = window.findChild<QPushButton *>(QStringLiteral("cmdRefresh"));
    auto *grid = window.findChild<QTableView *>(QStringLiteral("dtData"));
    const auto ours = [&] {
        refresh->click();
        // repaint() draws the viewport at once, so the grid's painting is inside the timed
        // iteration rather than left to a later pass of the event loop.
        grid->viewport()->repaint();
        // The refresh passes only with one row per job, the grid enabled again, and column 1 of
        // the last row holding the last id: with 1000 jobs, row 999 must read 1000, so rows must
        // come back in id order.
        return grid->model()->rowCount() == jobs && grid->isEnabled()
            && grid->model()->index(jobs - 1, 1).data().toInt() == jobs;
    };
    // The window's side comes first and the bare listing second; the name carries the job count,
    // for example "frmManage: refresh 1000 jobs".
    Bench::compareTime(QStringLiteral("frmManage: refresh %1 jobs").arg(jobs).toStdString(), 1.5, side(ours),
                       side([&] { return listBare(*sync, jobs); }));
    const int status = Bench::run(argc, argv);
    // The service is stopped only after Bench::run returns, because every iteration of both sides
    // talks to it.
    service.stop();
    return status;
}
