#include "tests/support/AsNobody.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr int CouldNotDrop = 126;
constexpr int Threw = 125;

} // namespace

std::optional<UserIds> nobody()
{
    const passwd *user = ::getpwnam("nobody");
    if (!user || user->pw_uid == 0)
        return std::nullopt;
    return UserIds{user->pw_uid, user->pw_gid};
}

int runAsNobody(const std::function<int()> &work)
{
    const std::optional<UserIds> user = nobody();
    if (!user)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // _exit: the child leaves the parent's buffers, handlers and leak checks alone.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0 || ::getuid() == 0)
            ::_exit(CouldNotDrop);
        // An error the work raises is its exit code: unwinding on into the parent's test would run
        // it twice.
        int code = Threw;
        try {
            code = work();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == CouldNotDrop)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace TestSupport
