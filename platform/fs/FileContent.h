#pragma once

#include <QByteArray>
#include <QString>

// What a file holds, asked without keeping it.
namespace Fs {

// Whether the file open as `fd` holds exactly `bytes`, read from its start.
bool fileHolds(int fd, const QByteArray &bytes);
// The same for the regular file at `path` (openRegularFile); false for anything else or none.
bool fileHolds(const QString &path, const QByteArray &bytes);

// Whether the file open as `fd` ends part-way through a line: what an append cut short left.
bool endsMidLine(int fd);

} // namespace Fs
