#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A lock file: a file that its holder keeps locked (flock) through a descriptor of its own for as
// long as it holds it, as a pending record (PendingFile.h), the journal of publications and a
// recovery copy (RecoveryCopy.h) are; or a job or catalog file held for the moment of replacing
// it (HeldTarget.h), with a lock of its own kind (Mode::Replacement), so that a lock file renamed
// over it, whose holder may live on, never stands in its way. Whoever removes or renames a lock file holds its lock, so a
// holder that took it by name checks, once it holds the lock, that the file it opened still has
// the name, and opens it again by name when it lost it.
namespace Fs {

class LockFile {
public:
    // Replacement is an exclusive record lock of the open file (fcntl's F_OFD_SETLK over the whole
    // file), which flock's locks neither take nor meet; it needs a descriptor open for writing.
    enum class Mode { Shared, Exclusive, Replacement };
    // What came of an attempt to take a lock file by name.
    enum class Taken { Held, HeldElsewhere, Unopened, Failed };
    // Waits while another program (`holder`, as Holder gives it) holds a lock, asking `done` now
    // and then whether the wait is over (it took the lock, or found what else ends the wait);
    // raises to give up.
    using Wait = std::function<void(const QString &holder, const std::function<bool()> &done)>;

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
    // Takes its lock without waiting; false with errno set when not taken, EWOULDBLOCK when
    // another holds it.
    [[nodiscard]] bool tryLock(Mode mode) const;
    // Lets go of its lock, also for a copy of its descriptor that a child process was given.
    void unlock(Mode mode) const;
    // Whether the file it has open is still the one named `name` (no link followed).
    bool hasName(const QByteArray &name) const;
    // Let go: its descriptor is closed, and its lock with it.
    void close();

    // Opens the file named `name` through `open` (a descriptor, or -1 with errno set: Unopened)
    // and takes its lock without waiting, again while the file opened lost the name before its
    // lock was taken: Held, `held` then holding it; HeldElsewhere; or Failed, errno set.
    static Taken take(const QByteArray &name, Mode mode, const std::function<int()> &open, LockFile &held);
    // Waits while another holds the lock of the file at `path`: `attempt` (one attempt by name,
    // true once the wait is over) is asked again every 50 ms, so that a holder that renames or
    // removes the file is waited for no longer than it keeps the name, whether it lives on or not,
    // and one that lets go or dies no longer than it holds the lock. Given `wait`, that one waits.
    static void waitFor(const QString &path, const std::function<bool()> &attempt, const Wait &wait = {});
    // Who holds the lock of the file at `path`, as the system lists it (/proc/locks): "PID
    // <number>, <program>"; empty when it cannot tell.
    static QString holder(const QString &path);

private:
    int m_fd = -1;
};

} // namespace Fs
