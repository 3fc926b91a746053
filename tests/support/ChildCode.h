#pragma once

#include <cerrno>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs `work` in a forked child, another program on the same files, and waits for it: its exit
// code (childCode), -1 when it did not end by itself (within 30 s).
inline int inOtherProgram(const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30);
        // _exit: the child leaves the parent's buffers, handlers and leak checks alone.
        ::_exit(childCode(work));
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace TestSupport
