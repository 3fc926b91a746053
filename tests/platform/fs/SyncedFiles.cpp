/*
 * Replaces the process's fsync and write with hooks that find the real calls through
 * dlsym(RTLD_NEXT) and pass most calls on. fsync records each descriptor's path in `synced`, along
 * with whether it is a folder, and for a path set beforehand it may kill the process or fail once
 * with EIO. write applies only to files under a set prefix, and shortens, refuses or halts those
 * writes as the chosen Disk says.
 */
#include "tests/platform/fs/SyncedFiles.h"

#include <QFile>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace FsTesting {

std::mutex syncedMutex;
std::vector<Synced> synced;

namespace {

QString refused;
QString killedAt;

// The writes' rule, under its own mutex: a write may come while the syncs' is held.
std::mutex writesMutex;
QByteArray writesPrefix;
Disk writesDisk = Disk::FullCopyOnWrite;
qint64 writesLeft = 0;

// Reads the descriptor's /proc/self/fd link. When that fails it returns an empty array, which
// matches no set path and no prefix.
QByteArray pathOf(int fd)
{
    char target[4096] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return length > 0 ? QByteArray(target, int(length)) : QByteArray();
}

} // namespace

void refuseNextSyncOf(const QString &path)
{
    std::lock_guard lock(syncedMutex);
    refused = path;
}

void killAtNextSyncOf(const QString &path)
{
    std::lock_guard lock(syncedMutex);
    killedAt = path;
}

void onWritesTo(const QString &prefix, Disk disk, qint64 bytes)
{
    std::lock_guard lock(writesMutex);
    writesPrefix = QFile::encodeName(prefix);
    writesDisk = disk;
    writesLeft = bytes;
}

} // namespace FsTesting

extern "C" int fsync(int fd)
{
    using namespace FsTesting;
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat status {};
    const bool folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    const QString path = QFile::decodeName(pathOf(fd));
    {
        std::lock_guard lock(syncedMutex);
        synced.push_back({path, folder});
        // The kill comes before the real sync, so nothing of this call reaches the disk; killedAt
        // is not cleared.
        if (!killedAt.isEmpty() && path == killedAt)
            raise(SIGKILL);
        if (!refused.isEmpty() && path == refused) {
            refused.clear();
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}

extern "C" ssize_t write(int fd, const void *data, size_t length)
{
    using namespace FsTesting;
    using Write = ssize_t (*)(int, const void *, size_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    std::unique_lock lock(writesMutex);
    if (writesPrefix.isEmpty() || !pathOf(fd).startsWith(writesPrefix))
        return real(fd, data, length);
    qint64 taken = qint64(length);
    if (writesDisk == Disk::NoNewRoom) {
        struct stat status {};
        const off_t at = lseek(fd, 0, SEEK_CUR);
        // Takes only the bytes up to the file's current end. For example, with size 100 and offset
        // 90, a 30-byte write takes 10. If fstat or lseek fails, nothing is taken and the write
        // fails with ENOSPC.
        taken = fstat(fd, &status) == 0 && at >= 0 ? std::min(taken, std::max<qint64>(status.st_size - at, 0)) : 0;
    } else {
        taken = std::min(taken, writesLeft);
    }
    if (taken == 0 && writesDisk == Disk::KillAfter)
        raise(SIGKILL);
    if (taken == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = real(fd, data, size_t(taken));
    if (written > 0 && writesDisk != Disk::NoNewRoom)
        writesLeft -= written;
    if (writesDisk == Disk::KillAfter && writesLeft == 0)
        raise(SIGKILL);
    if (writesDisk == Disk::StopAfter && writesLeft == 0) {
        // The prefix is cleared so that writes after the continue pass straight on. The lock is
        // released first so that other threads' writes do not wait on a stopped process.
        writesPrefix.clear();
        lock.unlock();
        raise(SIGSTOP);
    }
    return written;
}
