#pragma once

// What every program of the suite does first, before anything else in its main; the benchmarks
// start the same way.
namespace Com {

// Large blocks come from the heap and freed memory stays in the process up to a bound, where
// glibc's defaults map every block over 128 KB afresh and hand freed top memory back at once.
// SIGXFSZ is ignored, so that a write past the process's file-size limit fails with EFBIG, which
// the write reports as any other refusal, rather than end the program with its edits.
void startProgram();

} // namespace Com
