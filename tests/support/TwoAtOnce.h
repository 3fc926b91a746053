#pragma once

#include <QString>

#include <functional>

namespace TestSupport {

// Two programs running one piece of work at once, interleaved at the step where they meet: two
// children forked from the test each stop at their first opening of the file at `path` (by that
// path, through open or open64, as QFile opens) until the other has stopped there too or ended,
// at most 30 s. The second starts only once the first stopped there or ended, so that all its
// steps up to that opening run while the first waits just before it. Every opening of a test
// program linked with this library (ilb_test_two_at_once) passes through it; outside the
// children it is only passed on.
struct TwoRuns {
    // Each child's exit code: its work's result, or -1 when it did not end normally.
    int first = -1;
    int second = -1;
    // Whether the first stopped at the meeting: else the interleaving was never tried.
    bool firstStopped = false;
};
TwoRuns runTwoMeetingAt(const QString &path, const std::function<int()> &work);

} // namespace TestSupport
