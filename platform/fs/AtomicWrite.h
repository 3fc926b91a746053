#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

namespace Fs {

struct WriteResult {
    enum Failure { None, ReadOnly, Io };
    Failure failure = None;
    QString reason; // what failed, when it did
    explicit operator bool() const { return failure == None; }
};

// Replaces a file by a temporary one written beside it, synced, and renamed over it, so that a
// failed write leaves the old file whole; the folder is synced after the rename, so that a
// power loss cannot undo it. The file's permissions stay. An existing file without write
// permission is not replaced (its bits are checked, so this holds for root too).
// `write` fills the temporary file and says whether it succeeded.
WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace Fs
