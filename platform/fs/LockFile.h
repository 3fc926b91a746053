#pragma once

#include "platform/fs/Outcome.h"
#include "platform/fs/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A lock file: a file that its holder keeps locked (flock) through a descriptor of its own for as
// long as it holds it, as a pending record (PendingFile.h), a staged save (StagedFile.h), the
// journal of publications, a recovery copy (RecoveryCopy.h) and a log moved aside are; or a job or
// catalog file held for the moment of replacing it (HeldTarget.h), with a lock of its own kind
// (Mode::Replacement), so that a lock file renamed over it, whose holder may live on, never stands
// in its way. Whoever removes or renames a lock file holds its lock, so a holder that took it by
// name checks, once it holds the lock, that the file it opened still has the name, and opens it
// again by name when it lost it.
namespace Fs {

class LockFile {
public:
    // Replacement is an exclusive record lock of the open file (fcntl's F_OFD_SETLK over the whole
    // file), which flock's locks neither take nor meet. Unlike them, it needs a descriptor open for
    // writing, and it stays while any duplicate of the descriptor that took it is open, so it is let
    // go by unlock(), not by closing one duplicate (HeldTarget::release).
    enum class Mode { Shared, Exclusive, Replacement };
    // How the name of a file opened is checked: as the entry of that name (no link followed, as
    // every lock file of this layer is opened), or as the file its links lead to.
    enum class Naming { Entry, FollowingLinks };
    // Opens the file to be taken: the file opened, or why not (Outcome::missing for none there).
    using Opener = std::function<Result<LockFile>()>;
    // Waits while another program (`holder`, as holder() gives it) holds a lock, asking `done` now
    // and then whether the wait is over (it took the lock, or found what else ends the wait);
    // false when it gave up. Every wait for another program's lock has this shape.
    using Wait = std::function<bool(const QString &holder, const std::function<bool()> &done)>;

    LockFile() = default;
    // Keeps `fd`, closed when it goes.
    explicit LockFile(int fd) : m_fd(fd) {}
    LockFile(LockFile &&other) noexcept;
    LockFile &operator=(LockFile &&other) noexcept;
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;
    ~LockFile();

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // Takes its lock without waiting: Outcome::heldElsewhere when another holds it.
    Outcome tryLock(Mode mode) const;
    // Lets go of its lock, also for a copy of its descriptor that a child process was given.
    void unlock(Mode mode) const;
    // Whether the file it has open is still the one named `name`.
    bool hasName(const QByteArray &name, Naming naming = Naming::Entry) const;
    // Let go: its descriptor is closed, and its lock with it.
    void close();

    // The opener of the regular file named `name`, opened with `flags`, never through a link nor
    // waiting to open: anything else there counts as none (Outcome::missing).
    static Opener regularFile(const QByteArray &name, int flags);
    // Opens the file named `name` through `open` and takes its lock without waiting, again while
    // the file opened lost the name before its lock was taken: the file held, or why not (what
    // `open` said, or Outcome::heldElsewhere).
    static Result<LockFile> take(const QByteArray &name, Mode mode, const Opener &open,
                                 Naming naming = Naming::Entry);
    // As take, but while another holds it, waits through `wait` when given (waitFor): given up,
    // Outcome::givenUp; without a wait, Outcome::heldElsewhere.
    static Result<LockFile> take(const QByteArray &name, Mode mode, const Opener &open, const Wait &wait);
    // Waits through `wait` while another holds the lock of the file at `path`: `attempt` (one
    // attempt by name, true once the wait is over) is asked again and again, so that a holder
    // that renames or removes the file is waited for no longer than it keeps the name, whether
    // it lives on or not, and one that lets go or dies no longer than it holds the lock. Whether
    // the wait ended, or was given up (Outcome::givenUp).
    static Outcome waitFor(const QString &path, const std::function<bool()> &attempt, const Wait &wait);
    // The wait of a program without events to run: asks `done` again every 50 ms, as the
    // publishing dialog's wait does, and never gives up.
    static bool waitQuietly(const QString &holder, const std::function<bool()> &done);
    // Who holds the lock of the file at `path`, as the system lists it (/proc/locks, and for a
    // record lock, which it lists without its process, the holding descriptor's entry under
    // /proc/<pid>/fdinfo): "PID <number>, <program>"; empty when it cannot tell.
    static QString holder(const QString &path);

private:
    int m_fd = -1;
};

} // namespace Fs
