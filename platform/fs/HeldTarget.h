#pragma once

#include "platform/fs/LockFile.h"
#include "platform/fs/Outcome.h"
#include "platform/fs/Result.h"
#include "platform/fs/SeenFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace Fs {

// The file that a save, a publication or a settled record replaces, held for the moment of
// replacing it: its lock (LockFile::Mode::Replacement) is taken on the file at its name without
// waiting, and the name is checked once held. Every writer that replaces a job or catalog file
// holds it so, and holds the file it puts in its place (holdNew) until it has seen it, so that no
// other writer can come between a check of the file and the write it guards.
class HeldTarget {
public:
    // Holds the file at `target` (a path whose links are resolved). A missing file, or one that is
    // not regular or cannot be opened to be read and written, is held as none: there is nothing
    // of it to compare, or it is not written. Another program that replaces it meanwhile refuses
    // the hold (Outcome::heldElsewhere), since a window thread never waits on another program's
    // lock. Given what the writer last read or wrote of it (`expected`), a file held that is no
    // longer as it says is refused too (Outcome::changed): a file gone meanwhile loses nothing.
    static Result<HeldTarget> take(const QString &target, const std::optional<SeenFile> &expected = std::nullopt);
    // Holds the file open as `fd` (for writing), which is to take a target's place: made by the
    // writer, or a lock file of its own, which no other writer holds.
    static Result<HeldTarget> holdNew(int fd);

    HeldTarget() = default;
    HeldTarget(HeldTarget &&) = default;
    HeldTarget &operator=(HeldTarget &&) = default;
    ~HeldTarget() { release(); }

    bool exists() const { return m_lock.isOpen(); }
    // The descriptor of the file held (read and write); -1 for none.
    int descriptor() const { return m_lock.descriptor(); }
    // What the file held holds, read from its start; nothing for none.
    Result<QByteArray> read() const;
    // Lets it go, whatever other descriptor of it stays open.
    void release();

private:
    explicit HeldTarget(LockFile lock) : m_lock(std::move(lock)) {}

    LockFile m_lock;
};

} // namespace Fs
