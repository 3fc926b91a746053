#pragma once

#include <QString>

#include <mutex>
#include <vector>

// What this test program synced: every fsync call in it, the saves' own among them, goes through
// the one of SyncedFiles.cpp, which notes it and passes it on.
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

} // namespace FsTesting
