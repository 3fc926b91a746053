#pragma once

#include "platform/fs/Outcome.h"

#include <QFile>

namespace Fs {

// Opens `file` (its name already set) for reading when it is a regular file. Anything else is
// refused before a read could wait: opening a pipe waits for a writer, a device may never end.
// The open itself never waits either. When it fails, why, naming the file.
Outcome openRegularFile(QFile &file);
// The same at the level of a descriptor: the regular file at `path` (links followed) opened to be
// read, or -1 with errno set (ENOENT for anything that is not a regular file, which is not opened).
int openRegularDescriptor(const QString &path);

} // namespace Fs
