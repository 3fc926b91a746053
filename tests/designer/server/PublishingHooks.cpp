// Failures and other programs injected into the publishing tests' renames, syncs and write checks
// (PublishingFixture.h).
#include "tests/designer/server/PublishingFixture.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace PublishingTesting {

// failRename and failDataSync each fail only the next call, because the hooks exchange them back
// to zero; failLogSync is only loaded, so it fails every fdatasync of a .Log file until a test
// sets it back to zero.
std::atomic<int> failRename{0};
std::atomic<int> failDataSync{0};
// Compared with the rename's target exactly as the caller passed it, without resolving it, so it
// must be spelled the same way.
std::string renamedTo;
std::function<void()> afterRename;
std::atomic<int> failLogSync{0};
std::function<void()> onLogSyncFailure;
std::string syncedPath;
std::function<void()> afterSync;
std::string accessedPath;
std::function<void()> beforeAccess;
std::string stagedIn;
std::function<void(const std::string &)> afterStagedLook;

namespace {

// The path of what `fd` is open on.
std::string openedAt(int fd)
{
    // readlink does not end the name with a NUL, so the string is built from the returned length;
    // a failed or empty read gives an empty string.
    char link[PATH_MAX] = {};
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(fdPath.c_str(), link, sizeof link - 1);
    return length > 0 ? std::string(link, size_t(length)) : std::string();
}

// `path` with no link in it; empty when it names nothing.
std::string resolved(const char *path)
{
    // realpath fails for a path that does not exist, so the result is empty and can never equal
    // accessedPath.
    char real[PATH_MAX] = {};
    return ::realpath(path, real) ? std::string(real) : std::string();
}

// The descriptor of the save's staged file whose next look afterStagedLook waits for; -1 for none.
int syncedStaged = -1;

bool isStagedSave(const std::string &path)
{
    const std::string_view name(path);
    // This matches a name starting with a dot anywhere under stagedIn and ending in .ilbsave; an
    // empty stagedIn matches such names under the root.
    return name.starts_with(stagedIn + "/.") && name.ends_with(".ilbsave");
}

bool isErrorLog(int fd)
{
    return std::string_view(openedAt(fd)).ends_with(".Log");
}

} // namespace

} // namespace PublishingTesting

using namespace PublishingTesting;

extern "C" int rename(const char *from, const char *to)
{
    // RTLD_NEXT finds the rename that this definition hides, and the static lookup runs once.
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "rename"));
    if (const int error = failRename.exchange(0)) {
        errno = error;
        return -1;
    }
    const int renamed = real(from, to);
    if (renamed == 0 && afterRename && renamedTo == to) {
        const int renameErrno = errno;
        // std::exchange clears the hook before calling it, so it runs once and a rename made
        // inside it does not trigger it again; errno is restored around it.
        std::exchange(afterRename, {})();
        errno = renameErrno;
    }
    return renamed;
}

extern "C" int fdatasync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (const int error = failDataSync.exchange(0)) {
        errno = error;
        return -1;
    }
    // Only the first staged save synced while afterStagedLook is set is remembered; its next fstat
    // fires the hook.
    if (afterStagedLook && syncedStaged < 0 && isStagedSave(openedAt(fd)))
        syncedStaged = fd;
    // This check runs after the one-shot data-sync failure. onLogSyncFailure runs on the first
    // failed log sync only, while the failure itself repeats.
    if (const int error = failLogSync.load(); error != 0 && isErrorLog(fd)) {
        if (onLogSyncFailure)
            std::exchange(onLogSyncFailure, {})();
        errno = error;
        return -1;
    }
    return real(fd);
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    // The real sync runs first, so afterSync sees the file already synced; the path must equal
    // what /proc reports for the descriptor.
    const int synced = real(fd);
    if (afterSync && openedAt(fd) == syncedPath) {
        const int error = errno;
        std::exchange(afterSync, {})();
        errno = error;
    }
    return synced;
}


extern "C" int access(const char *path, int mode)
{
    static const auto real = reinterpret_cast<int (*)(const char *, int)>(::dlsym(RTLD_NEXT, "access"));
    // Only checks that ask for write permission trigger the hook, and it runs before the real
    // check, so what it changes is what access reports.
    if (beforeAccess && (mode & W_OK) != 0 && resolved(path) == accessedPath)
        std::exchange(beforeAccess, {})();
    return real(path, mode);
}

extern "C" int fstat(int fd, struct stat *status)
{
    static const auto real = reinterpret_cast<int (*)(int, struct stat *)>(::dlsym(RTLD_NEXT, "fstat"));
    const int looked = real(fd, status);
    if (fd == syncedStaged && afterStagedLook) {
        const int error = errno;
        // Cleared before the hook runs, so the next fdatasync of a staged save can be picked up
        // anew; the hook gets the path the descriptor is open on.
        syncedStaged = -1;
        std::exchange(afterStagedLook, {})(openedAt(fd));
        errno = error;
    }
    return looked;
}
