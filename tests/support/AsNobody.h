#pragma once

#include <functional>
#include <optional>
#include <sys/types.h>

namespace TestSupport {

// The ids of the unprivileged user "nobody", or none on a system without one. Tests run as root,
// which passes every permission check; a check of what a user may not do drops to this user.
struct UserIds {
    uid_t uid;
    gid_t gid;
};
std::optional<UserIds> nobody();

// Runs `work` in a child process that has given up root for the user "nobody" (its groups too)
// and ends with work's result as its exit code; that code, or -1 when the child could not drop
// to the user or did not end normally. Nothing of the child's work reaches this process but the
// code and what it wrote to files.
int runAsNobody(const std::function<int()> &work);

} // namespace TestSupport
