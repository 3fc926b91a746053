#pragma once

#include <QString>

#include <mutex>
#include <vector>

// What this test program synced: every fsync call in it, the saves' own among them, goes through
// the one of SyncedFiles.cpp, which notes it and passes it on; its writes go through the one there
// too, which passes them on unless a disk was set for their file.
namespace FsTesting {

struct Synced {
    QString path;
    bool folder;
};

// The descriptors synced, in order, under the mutex.
extern std::mutex syncedMutex;
extern std::vector<Synced> synced;

// Makes the next sync of `path` fail with EIO, as a disk that could not take the data would.
void refuseNextSyncOf(const QString &path);

// What the disk does with the writes to the files whose paths begin with a prefix, from the call
// on (in this process, or in a child forked after it).
enum class Disk {
    // Takes `bytes` more, then refuses every write with ENOSPC, over the file's own bytes too: a
    // full copy-on-write disk, where rewriting a byte takes new room.
    FullCopyOnWrite,
    // Refuses, with ENOSPC, what would go past the file's end, after writing what fits: the room
    // a cut freed, taken meanwhile.
    NoNewRoom,
    // Takes `bytes` more, then kills the process (SIGKILL).
    KillAfter,
    // Takes `bytes` more, then stops the process (SIGSTOP) until it is continued; the writes
    // after pass.
    StopAfter,
};
void onWritesTo(const QString &prefix, Disk disk, qint64 bytes = 0);
// As KillAfter, at the next sync of `path`, before it reaches the disk.
void killAtNextSyncOf(const QString &path);

} // namespace FsTesting
