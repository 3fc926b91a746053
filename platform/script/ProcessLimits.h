#pragma once

#include <QtGlobal>
#include <cstddef>

namespace Script {

// The memory the process holds now (its resident set), in bytes; 0 when it cannot be read.
// The script engines compare it with what it was when a run started: neither QJSEngine's heap
// nor the allocations made for a script's values are ours to count one by one.
qint64 residentBytes();

// The lowest stack address the calling thread may use while keeping `reserve` bytes (at most
// half its stack) free below it; null when the thread's stack cannot be found out.
const char *stackFloor(std::size_t reserve);

// Where the caller's stack stands now.
inline const char *stackPosition()
{
    return static_cast<const char *>(__builtin_frame_address(0));
}

} // namespace Script
