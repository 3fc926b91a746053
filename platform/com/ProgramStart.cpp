#include "platform/com/ProgramStart.h"

#include <malloc.h>
#include <signal.h>

namespace Com {

namespace {

// glibc's own ceiling for its moving mmap threshold on 64-bit systems, and twice that for
// trimming, the pair glibc keeps when it moves the threshold itself.
constexpr int MmapThreshold = 32 * 1024 * 1024;
constexpr int TrimThreshold = 2 * MmapThreshold;

} // namespace

void startProgram()
{
    // Opening and saving a document converts and copies its text in blocks of megabytes (UTF-8
    // to UTF-16 and back, the XML tree's texts, the boxes' contents). As fresh mappings, every
    // page of them faults in again on each open, and under glibc's moving threshold whether they
    // do depends on which block happened to be freed first: the same 2 MB job opened in 90 ms or
    // in 150 ms. The price is up to 64 MB of freed heap kept for the next document.
    mallopt(M_MMAP_THRESHOLD, MmapThreshold);
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Com
