// Showing a Vistrel job whose process holds 5,000 activities, all of them stored with flags
// (SetData and ShowData), side by side with the landed DOM alone loading the same exchange text
// and process and running the same activity selection.
#include "bench/support/Comparison.h"
#include "platform/jobcontrol/FormEventNotifier.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Both sides check their result against this count: the control's grid must have this many rows,
// and the baseline's selection must return this many nodes.
constexpr int Activities = 5000;

// Matches activities whose Type is not 'I' and whose ExecutionType is not 'A'. process() writes
// Types only from "NRA" and always ExecutionType M, so all 5,000 match.
const QString selection = QStringLiteral("BPDefinition/MorvexBPEngine/BusinessProcess/Activities/Activity[Type!='I' and ExecutionType!='A']");

// Activity i gets ActId i and the letter at i % 3 of "NRA" as its Type: 1 gives R, 2 gives A, 3
// gives N.
QString process()
{
    QString activities;
    for (int i = 1; i <= Activities; ++i) {
        activities += QStringLiteral("<Activity><ActId>%1</ActId><Type>%2</Type><ExecutionType>M</ExecutionType>"
                                     "<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
                                     "<Description><![CDATA[Activity %1]]></Description></Language></Languages></Description>"
                                     "<Vistrel><Screen><Field>%1</Field></Screen></Vistrel></Activity>")
                          .arg(i)
                          .arg(QStringLiteral("NRA").at(i % 3));
    }
    return QStringLiteral("<BPDefinition><Properties><Version>2.001.104</Version></Properties><MorvexBPGraph><Nets><Net>"
                          "<NetId>1</NetId><Description>Large</Description></Net></Nets></MorvexBPGraph><MorvexBPEngine>"
                          "<BusinessProcess><Activities>")
        + activities + QStringLiteral("</Activities></BusinessProcess></MorvexBPEngine></BPDefinition>");
}

// Embeds the process as the panel's definition and adds one stored entry per activity, with
// ActivityTime alternating as i % 2, so odd ActIds store 1 and even ones 0.
QString exchange(const QString &bp)
{
    QString stored;
    for (int i = 1; i <= Activities; ++i) {
        stored += QStringLiteral("<Activity><ActId>%1</ActId><ActType>N</ActType><ActDescription><![CDATA[Activity %1]]>"
                                 "</ActDescription><Control><TraceTime>1</TraceTime><ActivityTime>%2</ActivityTime>"
                                 "<CountInstanceActivity>0</CountInstanceActivity></Control></Activity>")
                      .arg(i)
                      .arg(i % 2);
    }
    const QString panel = QStringLiteral("<VistrelControlPanel><General><Active>0</Active><UpdateOnLine>0</UpdateOnLine>"
                                         "</General><BusinessProcess><Definition>")
        + bp + QStringLiteral("</Definition><Activities>") + stored
        + QStringLiteral("</Activities><AllControl><TraceTime>0</TraceTime><ActivityTime>0</ActivityTime>"
                         "<CountInstanceActivity>0</CountInstanceActivity></AllControl></BusinessProcess>"
                         "</VistrelControlPanel>");
    return QStringLiteral("<DataExchange><JobFromFile>1</JobFromFile><Language>ENG</Language><PathData>/tmp</PathData>"
                          "<FreeDefinition><JobDefinition><Definition><Type/><SubType/><ExecutionEngine/><Properties/>"
                          "</Definition><Schedule/><FreeDefinition>")
        + panel + QStringLiteral("</FreeDefinition></JobDefinition></FreeDefinition></DataExchange>");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSupport::TempSystemFolder system;
    QTemporaryDir plugins;
    // Any setup failure ends the program with status 1 before a comparison is registered.
    if (!QFile::copy(QStringLiteral(WRENFAL_PLUGIN), plugins.filePath(QStringLiteral("libwrenfal.so"))))
        return 1;
    static JobControl::PluginRegistry registry(plugins.path());
    const QString jobType = system.filePath(QStringLiteral("Jobs/Vistrel"));
    // Both texts are built once, outside the timed loops, and used by both sides.
    const QString bp = process();
    const QString text = exchange(bp);
    Xml::Document languages;
    if (!languages.loadXML(QStringLiteral("<Languages/>")))
        return 1;

    // With target 3.0, the line reads OVER only when ours takes more than three times the
    // baseline's median, compared at two decimals.
    Bench::compareTime(
        "Vistrel ShowData, 5,000 stored activities", 3.0,
        // The job's data handed over and shown; making and dropping the control's widgets is no part of it.
        Bench::Side::manualTime([&](benchmark::State &state) {
            // Each iteration builds a fresh control; only the time between timer.start() and
            // SetIterationTime is reported.
            for (auto _ : state) {
                JobControl::FormEventNotifier notifier;
                const JobControl::HostedControl control = registry.create(QStringLiteral("Wrenfal.UCVistrelCP"));
                // owner deletes the control's widget at the end of each iteration, after the
                // checks below have used it.
                const std::unique_ptr<QWidget> owner(control.widget);
                control.engine->SetPathData(jobType);
                control.engine->InitControl(&notifier, languages.documentElement(), nullptr);
                QElapsedTimer timer;
                timer.start();
                control.engine->SetData(text);
                control.engine->ShowData();
                // Nanoseconds to the seconds SetIterationTime takes.
                state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
                const auto *grid = control.widget->findChild<QTableWidget *>(QStringLiteral("dtActivities"));
                // The grid must have one row per activity, and the last row's item at column index
                // 3 must be checked; any mismatch fails the comparison and so the run.
                if (!grid || grid->rowCount() != Activities || grid->item(Activities - 1, 3)->checkState() != Qt::Checked) {
                    state.SkipWithError("the grid does not show every stored activity");
                    break;
                }
            }
        }),
        [&](benchmark::State &state) {
            // The baseline parses both texts and runs the selection in each iteration, with no
            // control involved.
            for (auto _ : state) {
                Xml::Document data;
                Xml::Document file;
                if (!data.loadXML(text) || !file.loadXML(bp) || file.selectNodes(selection).length() != Activities) {
                    state.SkipWithError("the process was not read whole");
                    break;
                }
            }
        });
    // The comparison runs with the benchmark flags of the command line; the exit status is 1 when
    // either side failed.
    return Bench::run(argc, argv);
}
