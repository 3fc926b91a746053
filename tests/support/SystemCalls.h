#pragma once

#include <functional>

namespace TestSupport {

// The system calls of the file layer that a test stands between: what a file system that lacks
// them does, or what another program does just before them. Every such call of a test program
// linked with this library (ilb_test_system_calls) passes through it: while a SystemCallsTaken
// lives (one at a time) as that says, else it is only passed on. A forked child goes on as its
// parent was when it forked.
enum class SystemCall { Rename, RenameAt2, Link, PRead, SetAttribute };

class SystemCallsTaken {
public:
    SystemCallsTaken();
    ~SystemCallsTaken();
    SystemCallsTaken(const SystemCallsTaken &) = delete;
    SystemCallsTaken &operator=(const SystemCallsTaken &) = delete;

    // Each `call` fails with the error `number` (errno) without being made, as a system without it
    // answers.
    void refuse(SystemCall call, int number);
    // `work` runs before each `call` is made; a call that `work` itself makes is passed on.
    void before(SystemCall call, std::function<void()> work);
};

} // namespace TestSupport
