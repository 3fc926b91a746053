/*
 * Interposes rename, renameat2, link, pread, pread64 and fsetxattr for the whole test program.
 * Each one asks passesOn whether to go ahead, then calls the C library's own function, found
 * through dlsym with RTLD_NEXT; otherwise it returns -1 with the refused errno. A table indexed by
 * SystemCall holds, for each call, the error to refuse with and the work to run first.
 * SystemCallsTaken writes single entries and clears the whole table when it is made and when it
 * ends, so one test's settings do not reach the next. pread and pread64 share the PRead entry.
 */
#include "tests/support/SystemCalls.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

// The settings of one call; a refusal of 0 lets the call be made.
struct Taken {
    int refusal = 0;
    std::function<void()> before;
};

// Sized from SetAttribute as the enum's last member (five entries); a member added after it needs
// this changed.
constexpr std::size_t CallCount = std::size_t(TestSupport::SystemCall::SetAttribute) + 1;
std::array<Taken, CallCount> taken;
// Shared by all calls: while any before work runs, every wrapped call it makes is passed on,
// neither refused nor given its own before work.
bool inBefore = false;

Taken &of(TestSupport::SystemCall call)
{
    return taken[std::size_t(call)];
}

// Whether the call goes on to the C library's: after what runs before it, unless it is refused.
bool passesOn(TestSupport::SystemCall call)
{
    Taken &entry = of(call);
    if (inBefore)
        return true;
    if (entry.before) {
        // Set around the work so that a before work on Rename that itself renames does not run
        // itself again without end.
        inBefore = true;
        entry.before();
        inBefore = false;
    }
    if (entry.refusal == 0)
        return true;
    // For example, refuse(Link, EPERM) makes link return -1 with errno EPERM, and the C library's
    // link is never reached.
    errno = entry.refusal;
    return false;
}

// Looks the symbol up on first use only and keeps it in the wrapper's static pointer. RTLD_NEXT
// skips this object and finds the next definition in lookup order.
template <class Function>
Function real(Function &found, const char *symbol)
{
    if (!found)
        found = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, symbol));
    return found;
}

} // namespace

namespace TestSupport {

SystemCallsTaken::SystemCallsTaken()
{
    taken = {};
}

SystemCallsTaken::~SystemCallsTaken()
{
    taken = {};
}

void SystemCallsTaken::refuse(SystemCall call, int number)
{
    of(call).refusal = number;
}

void SystemCallsTaken::before(SystemCall call, std::function<void()> work)
{
    of(call).before = std::move(work);
}

} // namespace TestSupport

using TestSupport::SystemCall;

extern "C" int rename(const char *from, const char *to) noexcept
{
    static int (*found)(const char *, const char *) = nullptr;
    return passesOn(SystemCall::Rename) ? real(found, "rename")(from, to) : -1;
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    static int (*found)(int, const char *, int, const char *, unsigned int) = nullptr;
    return passesOn(SystemCall::RenameAt2) ? real(found, "renameat2")(fromFolder, from, toFolder, to, flags) : -1;
}

extern "C" int link(const char *from, const char *to) noexcept
{
    static int (*found)(const char *, const char *) = nullptr;
    return passesOn(SystemCall::Link) ? real(found, "link")(from, to) : -1;
}

extern "C" ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    static ssize_t (*found)(int, void *, size_t, off_t) = nullptr;
    return passesOn(SystemCall::PRead) ? real(found, "pread")(fd, buffer, count, offset) : -1;
}

// Shares the PRead entry with pread, so one refuse(PRead, …) covers both the 32-bit-offset and
// 64-bit-offset reads.
extern "C" ssize_t pread64(int fd, void *buffer, size_t count, off64_t offset)
{
    static ssize_t (*found)(int, void *, size_t, off64_t) = nullptr;
    return passesOn(SystemCall::PRead) ? real(found, "pread64")(fd, buffer, count, offset) : -1;
}

extern "C" int fsetxattr(int fd, const char *name, const void *value, size_t size, int flags) noexcept
{
    static int (*found)(int, const char *, const void *, size_t, int) = nullptr;
    return passesOn(SystemCall::SetAttribute) ? real(found, "fsetxattr")(fd, name, value, size, flags) : -1;
}
