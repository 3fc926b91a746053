/*
 * Replaces rename and renameat2 for the whole program. A rename onto the path set by
 * failRenamesOnto returns -1 with the chosen errno, and every other call is passed to the next
 * definition that dlsym finds.
 */
#include "tests/support/FailingRename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

// The target in file-system encoding; empty turns refusals off.
QByteArray failing;
int failure = 0;

// Only an exact byte match of the destination path is refused.
bool refused(const char *to)
{
    if (failing.isEmpty() || failing != to)
        return false;
    errno = failure;
    return true;
}

template <class Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

namespace TestSupport {

void failRenamesOnto(const QString &target, int error)
{
    failing = QFile::encodeName(target);
    failure = error;
}

} // namespace TestSupport

extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    // Looked up once, on the first call.
    static const Rename real = next<Rename>("rename");
    return refused(to) ? -1 : real(from, to);
}

extern "C" int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    using Renameat2 = int (*)(int, const char *, int, const char *, unsigned int);
    static const Renameat2 real = next<Renameat2>("renameat2");
    return refused(to) ? -1 : real(fromDir, from, toDir, to, flags);
}
