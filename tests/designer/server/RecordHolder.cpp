/*
 * Runs a child process that takes an exclusive flock on a file and acts on orders sent over a
 * pipe, so that a test can stand in for another program holding a pending record. The constructor
 * forks. The child may first drop to an unprivileged user, then opens the file (creating it),
 * locks it and writes one byte on the ready pipe. The constructor waits for that byte and kills
 * the child if it never comes. end() writes a two-byte order, plus a NUL-ended target for a
 * rename, then either reaps the exiting child or reads its one-byte answer; release() closes both
 * pipes, then kills and reaps the child.
 */
#include "tests/designer/server/RecordHolder.h"

#include "tests/support/Unprivileged.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads until `size` bytes came or the other end closed; how many came.
ssize_t readFully(int fd, char *into, size_t size)
{
    // EINTR is retried; a return of 0 (closed) or an error ends the loop, so a short count means
    // the other end closed.
    size_t got = 0;
    while (got < size) {
        const ssize_t part = ::read(fd, into + got, size - got);
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        got += size_t(part);
    }
    return ssize_t(got);
}

} // namespace

RecordHolder::RecordHolder(const QString &path, bool otherUser)
{
    const QByteArray name = QFile::encodeName(path);
    const std::optional<TestSupport::UserIds> user = otherUser ? TestSupport::unprivilegedUser() : std::nullopt;
    // Another user was asked for but none is available: m_child stays -1, so holding() is false.
    if (otherUser && !user)
        return;
    int ready[2];
    int orders[2];
    // O_CLOEXEC keeps the pipe ends out of any program the process later execs.
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::pipe2(orders, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        // Only what is safe after a fork of a threaded process.
        if (user && ::getuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
            ::_exit(1);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "h", 1);
        // Never longer than a test may wait for it.
        ::alarm(30);
        // An order: its ending and whether it exits after it, then for a rename the target's
        // name and a NUL.
        ::close(orders[1]);
        char order[2] = {};
        // Fewer than two bytes means the parent closed its end or died, so the child gives up.
        if (readFully(orders[0], order, sizeof order) != sizeof order)
            ::_exit(1);
        const char how = order[0];
        bool done = true;
        if (how == 'r') {
            char target[PATH_MAX] = {};
            size_t length = 0;
            // The target is read a byte at a time up to its NUL, capped at PATH_MAX - 1 so that
            // the terminator always fits.
            while (length < sizeof target - 1 && readFully(orders[0], target + length, 1) == 1 && target[length] != 0)
                ++length;
            target[length] = 0;
            done = ::rename(name.constData(), target) == 0;
        } else if (how == 'd') {
            done = ::unlink(name.constData()) == 0;
        }
        if (order[1] == 'x')
            ::_exit(done ? 0 : 1);
        // Living on, it keeps its descriptor: the lock of a file renamed or removed stays taken.
        if (how == 'l')
            done = ::flock(fd, LOCK_UN) == 0;
        (void)!::write(ready[1], done ? "1" : "0", 1);
        // Until it is released.
        (void)readFully(orders[0], order, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(orders[0]);
    m_orders = orders[1];
    m_said = ready[0];
    char held = 0;
    // If the child exits before it locks, its end of the ready pipe closes, the read returns 0,
    // and the holder is released.
    if (readFully(m_said, &held, 1) != 1)
        release();
}

RecordHolder::~RecordHolder()
{
    release();
}

void RecordHolder::release()
{
    if (m_orders >= 0)
        ::close(std::exchange(m_orders, -1));
    if (m_said >= 0)
        ::close(std::exchange(m_said, -1));
    // A failed fork leaves -1, and 0 is only ever seen in the child, so neither is signalled.
    if (m_child <= 0)
        return;
    ::kill(m_child, SIGKILL);
    int status = 0;
    while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
    }
    m_child = -1;
}

bool RecordHolder::end(Ending how, const QString &target, Afterwards afterwards)
{
    if (m_child <= 0)
        return false;
    // The letters are the ones the child switches on: r rename, d remove, l let go.
    QByteArray order(1, how == Ending::RenameOver ? 'r' : how == Ending::Remove ? 'd' : 'l');
    order += afterwards == Afterwards::LivesOn ? 's' : 'x';
    if (how == Ending::RenameOver)
        order += QFile::encodeName(target) + '\0';
    // A short write counts as not sent.
    const bool sent = ::write(m_orders, order.constData(), size_t(order.size())) == order.size();
    if (afterwards == Afterwards::LivesOn) {
        char done = 0;
        return sent && readFully(m_said, &done, 1) == 1 && done == '1';
    }
    ::close(std::exchange(m_orders, -1));
    int status = 0;
    while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
    }
    m_child = -1;
    // The child exits 0 only if its rename or unlink succeeded.
    return sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HeldElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock locks belong to an open file description, so a fresh descriptor sees a lock held
    // through any other one, even in this process, as EWOULDBLOCK.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
