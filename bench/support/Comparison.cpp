/*
 * Keeps the comparisons registered through compareTime and comparePeakMemory in two function-local
 * lists and runs them from run(). Peak-memory comparisons run first: in each round each side is
 * called once in a forked child, which sends its resident-set growth back over a pipe, and the
 * first failed call ends that comparison. Time comparisons are then registered with Google
 * Benchmark as one benchmark per side and round, named "<name> [side round]". A Collector reporter
 * maps each run back to its comparison by that name and gathers milliseconds per iteration or the
 * first error. run() reduces both sides to medians and prints them as ReportLines, optionally also
 * writing them to a file.
 */
#include "bench/support/Comparison.h"

#include "bench/support/ReportLine.h"
#include "platform/com/ProgramStart.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace Bench {

namespace {

// Filled in by the Collector while the benchmarks run: ms[i] gets one time per finished round of
// sides[i], and failure keeps only the first error, prefixed by the failing side's name.
struct TimeComparison {
    std::string name;
    std::optional<double> target;
    Side sides[2];
    std::vector<double> ms[2];
    std::string failure;
};

struct MemoryComparison {
    std::string name;
    std::optional<double> target;
    std::function<bool()> sides[2];
};

// Held through unique_ptr so each TimeComparison keeps its address while the list grows, since the
// Collector stores raw pointers to them.
std::vector<std::unique_ptr<TimeComparison>> &timeComparisons()
{
    static std::vector<std::unique_ptr<TimeComparison>> list;
    return list;
}

std::vector<MemoryComparison> &memoryComparisons()
{
    static std::vector<MemoryComparison> list;
    return list;
}

// Indexed by side in every two-element array here: 0 is ours, 1 the baseline.
const char *const SideNames[2] = {"ours", "baseline"};

// An unset or empty variable gives the fallback; any other text goes through atof, so text that is
// not a number reads as 0.
double envNumber(const char *name, double fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

// Passed to MinTime for every registered side.
double minTime()
{
    return envNumber("ILB_BENCH_MIN_TIME", 0.05);
}

// Takes the values by copy so sorting leaves the caller's list alone. An even count averages the
// two middle values: {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5. Empty gives
// 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each run of a registered side goes to its comparison, by the name it was registered under.
class Collector : public benchmark::ConsoleReporter {
public:
    // Runs whose name was not registered through add, and runs that are not plain iterations such
    // as aggregates, reach the console without being collected.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto it = m_sides.find(run.run_name.function_name);
            if (it == m_sides.end() || run.run_type != Run::RT_Iteration)
                continue;
            TimeComparison &comparison = *it->second.first;
            const int side = it->second.second;
            if (run.error_occurred) {
                if (comparison.failure.empty())
                    comparison.failure = std::string(SideNames[side]) + ": " + run.error_message;
                continue;
            }
            // Clamped to at least one iteration so the division cannot be by zero; seconds become
            // milliseconds per iteration.
            const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(run.iterations, 1));
            comparison.ms[side].push_back(1000.0 * run.real_accumulated_time / iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void add(const std::string &registered, TimeComparison *comparison, int side)
    {
        m_sides[registered] = {comparison, side};
    }

private:
    std::map<std::string, std::pair<TimeComparison *, int>> m_sides;
};

// Rounds form the outer loop and sides the inner one, so registration alternates ours and
// baseline: with 5 rounds, "X [ours 1]", "X [baseline 1]", … "X [baseline 5]". Two comparisons
// with the same name would share these names, and the later add would take over the Collector's
// entry.
void registerRounds(Collector &collector)
{
    for (const auto &comparison : timeComparisons()) {
        for (int round = 1; round <= rounds(); ++round) {
            for (int side = 0; side < 2; ++side) {
                const std::string registered = comparison->name + " [" + SideNames[side] + " " + std::to_string(round) + "]";
                benchmark::internal::Benchmark *b =
                    benchmark::RegisterBenchmark(registered.c_str(), comparison->sides[side].body)
                        ->Unit(benchmark::kMillisecond)
                        ->MinTime(minTime());
                if (comparison->sides[side].manual)
                    b->UseManualTime();
                collector.add(registered, comparison.get(), side);
            }
        }
    }
}

// Returns the number after the first line of /proc/self/status that starts with field: "VmRSS:
// 2048 kB" gives 2048, since atol skips the blanks and stops at " kB". Returns -1 when no line
// matches or the file cannot be read.
long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length);
    }
    return -1;
}

// One call of `side` in a child process: the growth of its resident set at the peak, in
// bytes, or -1 when the side failed. The child first hands its free heap back to the system,
// so that what the parent freed earlier does not hide the side's own needs.
double childPeak(const std::function<bool()> &side)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    // Flushes stdio buffers before forking so the child cannot write the parent's pending output a
    // second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::malloc_trim(0);
        // Measured after malloc_trim has handed free heap back, so the start is as low as the
        // child can make it.
        const long start = statusKiB("VmRSS:");
        std::FILE *reset = std::fopen("/proc/self/clear_refs", "w");
        // resettable records whether the write to clear_refs was accepted; if it was not, or VmRSS
        // could not be read, the child reports -1.
        const bool resettable = reset && std::fputs("5", reset) >= 0 && std::fclose(reset) == 0;
        const bool ok = side();
        // KiB to bytes: a peak of 51200 KiB over a start of 30720 KiB gives 1024 × 20480 =
        // 20971520 bytes.
        const double grown = 1024.0 * static_cast<double>(statusKiB("VmHWM:") - start);
        const double result = ok && resettable && start >= 0 ? grown : -1;
        // The child ends with _exit, so it runs none of the program's atexit handlers or static
        // destructors.
        const bool sent = ::write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    double result = -1;
    // A failed fork, a child that died before writing, or a short read all give -1.
    if (child < 0 || ::read(channel[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result))
        result = -1;
    ::close(channel[0]);
    int status = 0;
    // Reaps the child; its exit status is not used.
    if (child > 0)
        ::waitpid(child, &status, 0);
    return result;
}

// The last path component of argv[0]: "/opt/b/xml_bench" gives "xml_bench".
std::string programName(const char *argv0)
{
    const char *slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

} // namespace

void compareTime(const std::string &name, std::optional<double> target, Side ours, Side baseline)
{
    timeComparisons().push_back(std::unique_ptr<TimeComparison>(
        new TimeComparison{name, target, {std::move(ours), std::move(baseline)}, {}, {}}));
}

void comparePeakMemory(const std::string &name, std::optional<double> target, std::function<bool()> ours,
                       std::function<bool()> baseline)
{
    memoryComparisons().push_back({name, target, {std::move(ours), std::move(baseline)}});
}

// Values below 5, including the 0 from text atof cannot read, are raised to 5; fractions are
// truncated, so "7.9" gives 7.
int rounds()
{
    return std::max(5, static_cast<int>(envNumber("ILB_BENCH_ROUNDS", 5)));
}

bool fullSize()
{
    return envNumber("ILB_BENCH_FULL", 0) != 0;
}

// Com::startProgram runs before benchmark::Initialize, which takes the benchmark flags out of argc
// and argv.
int run(int argc, char **argv)
{
    Com::startProgram();
    benchmark::Initialize(&argc, argv);
    bool failed = false;
    std::vector<std::string> memoryLines;
    for (const MemoryComparison &comparison : memoryComparisons()) {
        std::vector<double> peaks[2];
        bool sideFailed = false;
        // Each round calls ours, then the baseline, each in a fresh child; the first negative peak
        // stops the loops and leaves the comparison out of the table.
        for (int round = 0; round < rounds() && !sideFailed; ++round) {
            for (int side = 0; side < 2 && !sideFailed; ++side) {
                const double peak = childPeak(comparison.sides[side]);
                sideFailed = peak < 0;
                if (sideFailed)
                    std::fprintf(stderr, "%s: FAILED (%s side)\n", comparison.name.c_str(), SideNames[side]);
                else
                    peaks[side].push_back(peak / (1024.0 * 1024.0));
            }
        }
        failed = failed || sideFailed;
        if (!sideFailed)
            memoryLines.push_back(
                ReportLine{comparison.name, median(peaks[0]), median(peaks[1]), "MiB", comparison.target}.format());
    }

    // The collector must outlive RunSpecifiedBenchmarks, which reports every run to it, and
    // registerRounds must fill it first.
    Collector collector;
    registerRounds(collector);
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::vector<std::string> lines;
    for (const auto &comparison : timeComparisons()) {
        if (!comparison->failure.empty()) {
            std::fprintf(stderr, "%s: FAILED (%s)\n", comparison->name.c_str(), comparison->failure.c_str());
            failed = true;
            continue;
        }
        if (comparison->ms[0].empty() || comparison->ms[1].empty())
            continue; // filtered out
        lines.push_back(
            ReportLine{comparison->name, median(comparison->ms[0]), median(comparison->ms[1]), "ms", comparison->target}
                .format());
    }
    // Memory lines follow the time lines in both the printed table and the report file.
    lines.insert(lines.end(), memoryLines.begin(), memoryLines.end());

    std::printf("\nSide by side, medians of %d alternating rounds (ours / baseline):\n", rounds());
    for (const std::string &line : lines)
        std::printf("%s\n", line.c_str());
    // Errors creating the folder are ignored; if it still does not exist, the ofstream does not
    // open and nothing is written.
    if (const char *folder = std::getenv("ILB_BENCH_REPORT_DIR"); folder && *folder) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::ofstream report(std::filesystem::path(folder) / (programName(argv[0]) + ".txt"), std::ios::trunc);
        for (const std::string &line : lines)
            report << line << '\n';
    }
    benchmark::Shutdown();
    // Only failed sides set the exit status; a ratio over its target is printed as OVER but still
    // returns 0.
    return failed ? 1 : 0;
}

} // namespace Bench
