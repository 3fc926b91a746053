#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace TestSupport
