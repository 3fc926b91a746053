#pragma once

#include <QtGlobal>

namespace TestSupport {

// The bytes this process has read through read calls so far, from files, pipes and sockets
// alike (the kernel's count, rchar of /proc/self/io); -1 when it cannot be told.
qint64 bytesRead();

} // namespace TestSupport
