#pragma once

#include "platform/fs/SeenFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace TestSupport {

// The whole content of the file at `path`, or "<absent>" when it cannot be read.
inline QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Makes the file at `path`, or empties it, and writes `content` into it: whether all of it was.
[[nodiscard]] inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

// The file at `path` as a reader sees it now, its bytes read with it; none when it cannot be read.
inline std::optional<Fs::SeenFile> seenNow(const QString &path)
{
    const std::optional<Fs::SeenBytes> read = Fs::readSeen(path);
    return read ? std::optional(read->seen) : std::nullopt;
}

} // namespace TestSupport
