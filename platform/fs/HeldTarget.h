#pragma once

#include "platform/fs/Expected.h"
#include "platform/fs/LockFile.h"
#include "platform/fs/Outcome.h"
#include "platform/fs/Result.h"

#include <QByteArray>
#include <QString>

namespace Fs {

// The file that a save, a publication or a settled record replaces, held for the moment of
// replacing it: its lock (LockFile::Mode::Replacement) is taken on the file at its name without
// waiting, and the name is checked once held. That lock is a record lock, not the lock files'
// flock: it is taken through a descriptor open for writing, stays while a duplicate of that
// descriptor is open (release() unlocks it), and never meets a pending record's flock, which a
// publication renamed over the file keeps while it lives on. Every writer that replaces a job or catalog file
// holds it so, and holds the file it puts in its place (holdNew) until it has seen it, so that no
// other writer can come between a check of the file and the write it guards.
class HeldTarget {
public:
    // Holds the file at `target` (a path whose links are resolved) while it is as `expected` says,
    // else Outcome::changed: a file changed, replaced or gone since it was seen, or one that
    // appeared where none was. No file there is held as none (nothing to compare or write in
    // place); a file that is not regular or cannot be opened to be read and written counts as
    // none. Another program that replaces it meanwhile refuses the hold (Outcome::heldElsewhere,
    // its reason naming that program where the system tells it), since a window thread never
    // waits on another program's lock.
    static Result<HeldTarget> take(const QString &target, const Expected &expected);
    // Holds the file open as `fd` (for writing), which is to take a target's place: made by the
    // writer, or a lock file of its own, which no other writer holds.
    static Result<HeldTarget> holdNew(int fd);

    HeldTarget() = default;
    HeldTarget(HeldTarget &&) = default;
    HeldTarget &operator=(HeldTarget &&other) noexcept;
    HeldTarget(const HeldTarget &) = delete;
    HeldTarget &operator=(const HeldTarget &) = delete;
    ~HeldTarget() { release(); }

    bool exists() const { return m_lock.isOpen(); }
    // The descriptor of the file held (read and write); -1 for none.
    int descriptor() const { return m_lock.descriptor(); }
    // What the file held holds, read from its start; nothing for none.
    Result<QByteArray> read() const;
    // Renames `from` to `target`, over the file held; where none is held, only while no file
    // appeared there meanwhile (else Outcome::changed), unless whatever is there is `expected`.
    Outcome renameOver(const QByteArray &from, const QString &target, const Expected &expected) const;
    // Lets it go, whatever other descriptor of it stays open.
    void release();

private:
    explicit HeldTarget(LockFile lock) : m_lock(std::move(lock)) {}

    LockFile m_lock;
};

// Renames `from` to `target` only while no file is there (else Outcome::changed), on any file
// system: without a rename that refuses to replace, through a hard link, and without links, over
// an empty file that claims the name, held, for that moment.
Outcome renameWithoutReplacing(const QByteArray &from, const QString &target);

} // namespace Fs
