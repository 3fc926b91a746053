#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace TestSupport {

// The permission bits of a file or folder as the system keeps them (links followed), or -1 when
// there is none: what a check of permissions compares, since root passes every access test.
inline int modeBits(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

} // namespace TestSupport
