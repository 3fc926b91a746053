#pragma once

namespace TestSupport {

// Runs the work queued so far on the event loop (queued calls, zero timers such as a window's
// first activation) and answers whether it ran within `timeout` ms: a marker queued now runs
// after it.
[[nodiscard]] bool runQueuedWork(int timeout = 5000);

} // namespace TestSupport
