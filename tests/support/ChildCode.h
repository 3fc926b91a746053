#pragma once

#include <functional>

namespace TestSupport {

// What a forked child that runs `work` exits with: work's result, or `threw` when it raises. The
// error must stop in the child: unwinding on into the parent's test, whose frames the child still
// holds, would run the rest of that test twice.
inline int childCode(const std::function<int()> &work, int threw = 125)
{
    try {
        return work();
    } catch (...) {
        return threw;
    }
}

} // namespace TestSupport
