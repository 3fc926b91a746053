#pragma once

#include <optional>
#include <string>

namespace Bench {

// One side-by-side comparison as one line of the benchmark table, the same in every benchmark:
//   name | ours 77.90 ms | baseline 41.70 ms | ratio 1.87 | target 1.50 | OVER
// Ratio and target are written to two decimals and the verdict is read from those written
// figures: "within" when the ratio is at most the target, else "OVER". A comparison kept for
// information has neither target nor verdict:
//   name | ours 77.90 ms | baseline 41.70 ms | ratio 1.87
struct ReportLine {
    std::string name; // holds no '|'
    double ours = 0;
    double baseline = 0;
    std::string unit; // of both sides: "ms", "MiB"
    std::optional<double> target; // none: for information

    double ratio() const;
    bool within() const; // always, without a target
    std::string format() const;
    // The line read back; nothing for a line of another shape or with a verdict that does not
    // follow from its ratio and target.
    static std::optional<ReportLine> parse(const std::string &line);
};

} // namespace Bench
