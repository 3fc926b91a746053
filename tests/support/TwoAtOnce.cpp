/*
 * Forks two children that run the same work and interleave at their first open of one path. The
 * open and open64 defined here stand in for the C library's and, in a child, call meetAt before
 * passing on. The Meeting flags sit in an anonymous shared mapping, so both children see each
 * other's stop and end. Child 1 starts its work only after child 0 has stopped at the meeting or
 * ended. Child 0 waits at its open until child 1 stops there too or ends. The parent reaps both
 * and reports their codes and whether child 0 stopped.
 */
#include "tests/support/TwoAtOnce.h"

#include "tests/support/ChildCode.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// What the two children tell each other, in memory they share.
struct Meeting {
    // Indexed by child, 0 or 1; atomics because two processes read and write them at once.
    std::atomic<bool> stopped[2];
    std::atomic<bool> ended[2];
};

// This process's part, set in a child only.
Meeting *meeting = nullptr;
// -1 in the parent, so meetAt passes every open on; run sets 0 or 1 in each child.
int self = -1;
// Only the first opening of the path meets; later ones pass straight on.
bool met = false;
QByteArray meetingPath;

// Waits until `done` holds, at most 30 s.
template <class Condition>
void waitFor(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Gives up after 30 s; the caller then goes on as if the condition held.
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void meetAt(const char *path)
{
    // Compares the bytes of the path as passed to open with the encoded name, so another spelling
    // of the same file does not meet.
    if (self < 0 || met || meetingPath != path)
        return;
    met = true;
    const int other = 1 - self;
    meeting->stopped[self] = true;
    waitFor([other] { return meeting->stopped[other] || meeting->ended[other]; });
}

int run(int which, const std::function<int()> &work)
{
    self = which;
    if (which == 1)
        waitFor([] { return meeting->stopped[0] || meeting->ended[0]; });
    const int code = TestSupport::childCode(work);
    // Set after the work, so a child still waiting for this one stops waiting.
    meeting->ended[which] = true;
    return code;
}

int reaped(pid_t child)
{
    int status = 0;
    // Retries when a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child killed by a signal counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

mode_t modeOf(int flags, va_list arguments)
{
    // The mode argument exists only with O_CREAT or O_TMPFILE; reading it otherwise would read an
    // argument never given. O_TMPFILE is compared as a whole because its value shares bits with
    // other flags.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

} // namespace

namespace TestSupport {

TwoRuns runTwoMeetingAt(const QString &path, const std::function<int()> &work)
{
    void *shared = ::mmap(nullptr, sizeof(Meeting), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return {};
    // Set before the forks, so both children inherit the pointer to the same shared memory.
    meeting = new (shared) Meeting{};
    meetingPath = QFile::encodeName(path);
    pid_t children[2] = {-1, -1};
    for (int which : {0, 1}) {
        // A failed fork leaves -1, which is reported as that child's code.
        children[which] = ::fork();
        // _exit: the child leaves the parent's buffers, handlers and leak checks alone.
        if (children[which] == 0)
            ::_exit(run(which, work));
    }
    TwoRuns runs;
    runs.first = children[0] > 0 ? reaped(children[0]) : -1;
    runs.second = children[1] > 0 ? reaped(children[1]) : -1;
    // Read only after both children have been reaped, so the flag is final.
    runs.firstStopped = meeting->stopped[0];
    meeting->~Meeting();
    ::munmap(shared, sizeof(Meeting));
    meeting = nullptr;
    return runs;
}

} // namespace TestSupport

namespace {

using Open = int (*)(const char *, int, ...);

// The call of the C library's `symbol` that one of the two below stands in for, once the run has
// met at `path`.
int meetThenOpen(Open &real, const char *symbol, const char *path, int flags, mode_t mode)
{
    // Resolved on the first call into the wrapper's static pointer.
    if (!real)
        real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, symbol));
    meetAt(path);
    return real(path, flags, mode);
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    static Open real = nullptr;
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return meetThenOpen(real, "open", path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    static Open real = nullptr;
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return meetThenOpen(real, "open64", path, flags, mode);
}
