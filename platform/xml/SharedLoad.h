#pragma once

#include "platform/xml/Dom.h"

#include <QByteArray>

namespace Xml {

// Loads a file that is read far more often than it changes (the settings, the templates): the
// parse is kept, per thread, while the file stays the same one with the same size and times,
// and is handed out again instead of parsing anew. The document may be shared with other
// readers, so it is only read, never changed. A failed load is not kept. A file modified in the
// last second or two is not kept either, as its times could not tell a later change from it.
[[nodiscard]] bool loadShared(Document &document, const QString &path);

// A document this thread has just written to `path` as `written`, kept as loadShared's parse of
// the file while the file stays the one written: it needs no settling, but until it is settled it
// is handed out only while the file holds `written`, so that another program's write in the
// meantime is read. The writer hands the document over and changes it no more, as its readers
// share it; should it change all the same, what is kept is dropped and the next load parses the file.
void keepWritten(const QString &path, const Document &document, const QByteArray &written);

} // namespace Xml
