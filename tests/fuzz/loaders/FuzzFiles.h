#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// A private folder for the files a fuzzer hands to a loader, in memory where the system has
// such a folder, removed when the fuzzer ends.
inline const QTemporaryDir &folder()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/ilb-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/ilb-fuzz-XXXXXX"));
    return dir;
}

// Writes the input to `name` in that folder; returns its path.
inline QString inputFile(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        __builtin_trap();
    return path;
}

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace Fuzz
