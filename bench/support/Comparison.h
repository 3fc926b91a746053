#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

// Side-by-side comparisons of our code with the bare library work beneath it. The two sides of
// a comparison run alternately (ours, baseline, ours, baseline …) for rounds() rounds, so that
// both meet the same machine load; each side's figure is its median over the rounds, and the
// comparison is one ReportLine. A side checks its own result and calls SkipWithError when it is
// wrong, which fails the run: a side that failed must not look fast. Ratios over their target
// are reported, never failed on (shared machines are noisy).
namespace Bench {

using Body = std::function<void(benchmark::State &)>;

struct Side {
    template <class Run>
        requires std::is_invocable_v<Run &, benchmark::State &>
    Side(Run run) : body(std::move(run))
    {
    }
    // A side that times each iteration itself (State::SetIterationTime), e.g. a child process
    // reporting its own work without its start-up.
    static Side manualTime(Body run)
    {
        Side side(std::move(run));
        side.manual = true;
        return side;
    }

    Body body;
    bool manual = false;
};

// Median wall-clock time per iteration of each side. Without a target (std::nullopt) the
// comparison is shown for information and has no verdict.
void compareTime(const std::string &name, std::optional<double> target, Side ours, Side baseline);

// Median peak memory of one call of each side: the growth of the resident set of a child
// process of its own, forked for each call. A side returns whether its result was right.
void comparePeakMemory(const std::string &name, std::optional<double> target, std::function<bool()> ours,
                       std::function<bool()> baseline);

// Rounds per comparison: ILB_BENCH_ROUNDS, at least (and by default) 5.
int rounds();
// Whether ILB_BENCH_FULL asks for the full sizes (scripts/bench) rather than the brief ones.
bool fullSize();

// Runs every comparison registered (peak memory first, then time), with the allocator's settings
// as the programs have them, prints the console report and the comparison lines, and writes the
// lines to ILB_BENCH_REPORT_DIR/<program>.txt when that is set. Returns the exit status: 1 when a
// side failed.
int run(int argc, char **argv);

} // namespace Bench
