#pragma once

#include <QFile>
#include <QString>

namespace Fs {

// Opens `file` (its name already set) for reading when it is a regular file. Anything else is
// refused before a read could wait: opening a pipe waits for a writer, a device may never end.
// The open itself never waits either. On failure `why` says why, naming the file.
[[nodiscard]] bool openRegularFile(QFile &file, QString &why);

} // namespace Fs
