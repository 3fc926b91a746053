#pragma once

#include "platform/fs/LockFile.h"
#include "platform/fs/Outcome.h"
#include "platform/fs/Result.h"

#include <QFile>

namespace Fs {

// Opens `file` (its name already set) for reading when it is a regular file. Anything else is
// refused before a read could wait: opening a pipe waits for a writer, a device may never end.
// The open itself never waits either. When it fails, why, naming the file.
Outcome openRegularFile(QFile &file);
// The same at the level of a descriptor: the regular file at `path` (links followed) opened to be
// read, kept open (not locked) by what is given back; anything else there is not opened
// (Outcome::missing, as for no file), and a failed open gives the system's reason.
Result<LockFile> openRegularDescriptor(const QString &path);

} // namespace Fs
