#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace Bench {

// Prints to the console as usual and keeps each run's real time per iteration, in milliseconds,
// under its full name ("BM_x", "BM_x/repeats:3_min", "BM_x/manual_time"), so that a benchmark
// can print its side-by-side comparison once everything has run.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                m_ms[run.benchmark_name()] =
                    1000.0 * run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of the named run, or 0 when it did not run.
    double ms(const std::string &name) const
    {
        const auto it = m_ms.find(name);
        return it == m_ms.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_ms;
};

} // namespace Bench
