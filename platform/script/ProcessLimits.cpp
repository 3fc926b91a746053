/*
 * Reports the process's resident memory and the calling thread's stack bounds, which the script
 * engines use for their run limits. Memory is read from /proc/self/statm, and the stack comes from
 * pthread_getattr_np. Each function returns 0 or null when its lookup fails.
 */
#include "platform/script/ProcessLimits.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace Script {

// The second field of statm is resident pages, which are multiplied by the page size: 5000 pages
// of 4096 bytes is 20480000 bytes. At most 127 bytes are read, so the zeroed buffer stays
// NUL-terminated for sscanf.
qint64 residentBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    long long size = 0;
    long long resident = 0;
    if (n <= 0 || std::sscanf(text, "%lld %lld", &size, &resident) != 2)
        return 0;
    return static_cast<qint64>(resident) * ::sysconf(_SC_PAGESIZE);
}

namespace {

struct Stack {
    const char *low = nullptr;
    std::size_t size = 0;
};

// The calling thread's stack; looked up once per thread (for the main thread the lookup reads
// the process's memory map).
const Stack &threadStack()
{
    // Since this is thread_local, each thread does its own lookup once. A failed lookup leaves low
    // null.
    thread_local const Stack stack = [] {
        Stack s;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return s;
        void *low = nullptr;
        if (pthread_attr_getstack(&attributes, &low, &s.size) == 0)
            s.low = static_cast<const char *>(low);
        pthread_attr_destroy(&attributes);
        return s;
    }();
    return stack;
}

} // namespace

const char *stackFloor(std::size_t reserve)
{
    const Stack &stack = threadStack();
    if (!stack.low)
        return nullptr;
    // The reserve is capped at half the stack: with an 8 MB stack, a 64 KB reserve puts the floor
    // 64 KB above the low end, while a 16 MB reserve is cut to 4 MB.
    return stack.low + std::min(reserve, stack.size / 2);
}

} // namespace Script
