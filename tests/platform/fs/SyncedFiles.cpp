#include "tests/platform/fs/SyncedFiles.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace FsTesting {

std::mutex syncedMutex;
std::vector<Synced> synced;

namespace {

QString refused;

} // namespace

void refuseNextSyncOf(const QString &path)
{
    std::lock_guard lock(syncedMutex);
    refused = path;
}

} // namespace FsTesting

extern "C" int fsync(int fd)
{
    using namespace FsTesting;
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    char target[4096] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    struct stat status {};
    const bool folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    const QString path = length > 0 ? QString::fromLocal8Bit(target, length) : QString();
    {
        std::lock_guard lock(syncedMutex);
        synced.push_back({path, folder});
        if (!refused.isEmpty() && path == refused) {
            refused.clear();
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}
