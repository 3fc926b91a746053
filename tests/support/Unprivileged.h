#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace TestSupport {

// The user a check of what a user may not do runs as: "nobody" when the tests run as root, who
// passes every permission check, else the user running them. None only for root on a system
// without "nobody".
struct UserIds {
    uid_t uid;
    gid_t gid;
};
std::optional<UserIds> unprivilegedUser();

// Gives `path`, and all it holds, to that user when the tests run as root; any other user owns
// what they made already. Whether every entry was given.
[[nodiscard]] bool handOver(const QString &path);

// Runs `work` in a forked child as that user (root gives up its groups too) and ends with work's
// result as its exit code; that code, or -1 when the child could not become the user or did not
// end normally. Nothing of the child's work reaches this process but the code and what it wrote
// to files.
int runUnprivileged(const std::function<int()> &work);
// As runUnprivileged, but returns at once with the child's id (-1 when it could not be made), to
// run beside this process until `finish` waits for it to end and gives its code as runUnprivileged.
pid_t startUnprivileged(const std::function<int()> &work);
int finish(pid_t child);

// As runUnprivileged, with a file system of `bytes` bytes, open to the user, mounted on the empty
// folder `folder` for the child alone: a disk that can really fill up. Root mounts it in a mount
// namespace of the child's own, any other user in a user namespace of the child's own, given up
// with its capabilities before `work` runs. CouldNotMount when this system allows neither.
inline constexpr int CouldNotMount = -2;
int runOnSmallFileSystem(const QString &folder, qint64 bytes, const std::function<int()> &work);

} // namespace TestSupport
