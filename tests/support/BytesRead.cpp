#include "tests/support/BytesRead.h"

#include <QFile>

namespace TestSupport {

qint64 bytesRead()
{
    // A file of /proc tells no size: it is read to its end.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace TestSupport
