#pragma once

#include "platform/fs/Outcome.h"

namespace Fs {

// Gives the file open as `to` the extended attributes of the file open as `from`, as the copy
// tools keep them: its POSIX ACL (system.posix_acl_access), its user.* attributes and any other
// this program may set. One the system refuses to give (EPERM, ENOTSUP: a file system without
// them, or an attribute not this user's to set) is passed over. When reading or setting one fails
// otherwise, why.
Outcome copyAttributes(int from, int to);

} // namespace Fs
