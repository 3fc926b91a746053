#pragma once

#include <QIODevice>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace Fs {

struct WriteResult {
    enum Failure { None, ReadOnly, Io };
    Failure failure = None;
    QString reason; // what failed, when it did
    explicit operator bool() const { return failure == None; }
};

// Replaces a file by a temporary one written beside it, synced, and renamed over it, so that a
// failed write leaves the old file whole; the folder is synced after the rename, so that a
// power loss cannot undo it. The file's permissions stay. An existing file without write
// permission is not replaced (its bits are checked, so this holds for root too).
// `write` fills the temporary file and says whether it succeeded.
// While a WriteBatch is open on this thread, the file is only staged in it.
[[nodiscard]] WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write);

// Groups the writes made through writeAtomically on this thread to the files it was told to
// take, so that many files cost one wait for the disk instead of two each: each file is written
// beside its target, and commit() syncs the file system once, renames each over its target and
// syncs each folder once. Every file is still replaced whole or not at all; until the commit its
// target keeps the old content. Writes to other files go straight to disk as ever, so that a
// file read back in the meantime (the settings) is never behind. A batch opened while another
// is open joins it, and the outer one commits.
class WriteBatch {
public:
    WriteBatch();
    // Commits what is still staged, as the writes were reported done; a failure here cannot be
    // reported, so the normal path calls commit() itself.
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // Writes to `path` from now on go into the batch.
    void take(const QString &path);
    // Whether a write to `path` is staged and not yet in place (read it back after a commit).
    bool holds(const QString &path) const;
    [[nodiscard]] WriteResult commit();

private:
    friend WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write);
    struct Staged {
        QString temporary;
        QString target;
    };

    // The thread's open batch when it takes `target`.
    static WriteBatch *taking(const QString &target);
    WriteBatch &owner();
    const WriteBatch &owner() const;
    WriteResult stage(const QString &target, const std::function<bool(QIODevice &)> &write);

    WriteBatch *m_outer;
    QSet<QString> m_taken;
    std::vector<Staged> m_staged;
};

} // namespace Fs
