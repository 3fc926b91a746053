#pragma once

// The heap settings every program of the suite starts with; the benchmarks run under them too.
namespace Com {

// Large blocks come from the heap and freed memory stays in the process up to a bound, where
// glibc's defaults map every block over 128 KB afresh and hand freed top memory back at once.
void useProgramAllocator();

} // namespace Com
