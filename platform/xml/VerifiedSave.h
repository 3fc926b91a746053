#pragma once

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/SeenFile.h"
#include "platform/xml/Dom.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Fs {
class PendingFile;
}

// Saves that never write a file that would not load again. The text is serialised once and
// written to a temporary file beside the target while a parser reads the same bytes as a load
// would (options and refusals alike, but building no tree); the target is replaced, atomically
// and keeping its permissions, only when they parse. A document known to load (parsed whole,
// and changed since only in texts that keep it so) is written without that second parse. Errors
// carry `source`: the parser's code and "DOM : " with its reason when the text would not load, 70
// for a read-only target and 75 for any other failed write; the file is then untouched.
namespace Xml {

// `node` serialised as xml() gives it: an element alone as the file's root, or a whole document.
// A document without a root element is refused (5), so that a failed load cannot wipe the file.
// Written only over the file as the caller expects it (`expected`): what the write gave is
// returned, with the file as written (a file that is not as expected is left as it is,
// Fs::Outcome::changed), so that the caller learns of a file written before a later step failed.
// Over whatever is there (Fs::Expected::takesWhatever), a replace that leaves its caller nothing to tell
// apart, a failed write is raised instead, as a text that would not load always is.
Fs::WriteResult saveVerified(const Node &node, const QString &path, const QString &source,
                             const Fs::Expected &expected);
// Raises the failure of a save of `path` as saveVerified does.
[[noreturn]] void raiseUnsaved(const Fs::Outcome &result, const QString &path, const QString &source);

// As saveVerified, but written into a held pending file of its target (Fs::PendingFile), which
// the caller puts in place or lets go; the target stays as it is.
void saveVerifiedPending(const Node &node, Fs::PendingFile &pending, const QString &source);

// As saveVerified, but a file that already holds exactly what would be written is left as it is
// (no write, no flush). Whether the file was written; `text`, when given, receives what the file
// holds as the save leaves it. For small files only: the text is serialised into memory first.
bool saveVerifiedIfChanged(const Node &node, const QString &path, const QString &source, QByteArray *text = nullptr);

// A text written as it stands, UTF-8.
void saveVerified(const QString &text, const QString &path, const QString &source);

} // namespace Xml
