/*
 * Runs work in a forked child that, when the tests run as root, drops to an unprivileged user,
 * after an optional preparing step such as mounting a small tmpfs in namespaces of the child's
 * own. startChild forks; the child runs the preparing step, drops to the user when root, then
 * exits with childCode of the work. finish reaps the child and maps the reserved exit codes:
 * CouldNotDrop and an abnormal end to -1, CouldNotPrepare to CouldNotMount. handOver chowns a tree
 * so that the dropped child may use what a root parent made.
 */
#include "tests/support/Unprivileged.h"

#include "tests/support/ChildCode.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Reserved exit codes; a work that itself returns 124, 125 or 126 is read as that failure.
constexpr int CouldNotDrop = 126;
constexpr int CouldNotPrepare = 124;
constexpr int Threw = 125;

bool writeProcFile(const char *path, const QByteArray &text)
{
    // O_CLOEXEC keeps the descriptor from reaching any program the process might start.
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One write; a short write counts as failure.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

bool mountSmall(const QString &folder, qint64 bytes)
{
    // For example, 1048576 bytes gives "size=1048576,mode=0777"; mode 0777 lets the dropped user
    // write at the mount's top.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

// A user who is not root mounts as root of a user namespace of its own, in which it keeps its ids,
// and then gives up the capabilities that namespace gave it, so that its permissions count again.
bool mountInOwnUserNamespace(const QString &folder, qint64 bytes)
{
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    // The kernel refuses gid_map from such a process until setgroups is denied, hence this order;
    // each map sends the own id to itself, one id wide.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1") ||
        !writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1") || !mountSmall(folder, bytes))
        return false;
    // Version 3 header with pid 0, meaning this process; all-zero data sets the effective,
    // permitted and inheritable sets empty.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

// Root mounts in a mount namespace of its own, kept from the system's by private propagation;
// dropping to the user then takes its capabilities.
bool mountAsRoot(const QString &folder, qint64 bytes)
{
    // Recursive private propagation on / keeps the tmpfs from showing in the system's namespace.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mountSmall(folder, bytes);
}

pid_t startChild(const std::function<bool()> &prepare, const std::function<int()> &work)
{
    // Looked up in the parent, before the fork, so a missing user fails without a child.
    const std::optional<UserIds> user = unprivilegedUser();
    if (!user)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit: the child leaves the parent's buffers, handlers and leak checks alone.
        if (!prepare())
            ::_exit(CouldNotPrepare);
        // Groups and gid go first, since after setuid the process can no longer change them; the
        // last getuid checks the drop took.
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 ||
                                ::setuid(user->uid) != 0 || ::getuid() == 0))
            ::_exit(CouldNotDrop);
        ::_exit(childCode(work, Threw));
    }
    return child;
}

int runInChild(const std::function<bool()> &prepare, const std::function<int()> &work)
{
    return finish(startChild(prepare, work));
}

} // namespace

int finish(pid_t child)
{
    // Covers startChild's -1, whether from a missing user or a failed fork.
    if (child <= 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == CouldNotDrop)
        return -1;
    // A failed preparation is told apart from the work's own results by CouldNotMount, which is
    // -2.
    return WEXITSTATUS(status) == CouldNotPrepare ? CouldNotMount : WEXITSTATUS(status);
}

std::optional<UserIds> unprivilegedUser()
{
    if (::getuid() != 0)
        return UserIds{::getuid(), ::getgid()};
    const passwd *user = ::getpwnam("nobody");
    // A "nobody" with uid 0 would be root again, so it counts as none.
    if (!user || user->pw_uid == 0)
        return std::nullopt;
    return UserIds{user->pw_uid, user->pw_gid};
}

bool handOver(const QString &path)
{
    const std::optional<UserIds> user = unprivilegedUser();
    if (!user)
        return false;
    // A user who is not root keeps what it made; nothing is changed.
    if (::getuid() != 0)
        return true;
    const auto give = [&user](const QString &entry) {
        // lchown gives a symbolic link itself, not what it points to.
        return ::lchown(QFile::encodeName(entry).constData(), user->uid, user->gid) == 0;
    };
    bool given = give(path);
    QDirIterator held(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (held.hasNext())
        given = give(held.next()) && given;
    return given;
}

pid_t startUnprivileged(const std::function<int()> &work)
{
    return startChild([] { return true; }, work);
}

int runUnprivileged(const std::function<int()> &work)
{
    return runInChild([] { return true; }, work);
}

int runOnSmallFileSystem(const QString &folder, qint64 bytes, const std::function<int()> &work)
{
    // Read in the parent; the choice is made inside the child, before any drop.
    const bool root = ::getuid() == 0;
    return runInChild([&] { return root ? mountAsRoot(folder, bytes) : mountInOwnUserNamespace(folder, bytes); },
                      work);
}

} // namespace TestSupport
