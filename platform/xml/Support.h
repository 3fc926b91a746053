#pragma once

#include "platform/fs/Outcome.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <libxml/tree.h>

namespace Xml::detail {

inline QString fromXml(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

inline const xmlChar *xmlText(const QByteArray &utf8)
{
    return reinterpret_cast<const xmlChar *>(utf8.constData());
}

// Raises run-time error 5 from "Xml" with `description`.
[[noreturn]] void raiseInvalid(const QString &description);

// Raises the failure to write `file`: "Cannot write "<file>": <why>" with `number`, or with 70
// for a read-only target and 75 for any other failure of `result`.
[[noreturn]] void raiseWrite(qint32 number, const QString &file, const QString &why, const QString &source);
[[noreturn]] void raiseWrite(const Fs::Outcome &result, const QString &file, const QString &source);

// Whether UTF-8 `text` holds only characters that XML allows (no control character but tab,
// line feed and carriage return, no U+FFFE or U+FFFF, no encoded surrogate): as the content of a
// text node or a CDATA section (whose "]]>" the serialiser splits) it is then written as text
// that loads again.
bool loadableText(const QByteArray &text);

// Serialises `node` (a document: all its children) as UTF-8 without a declaration or added
// indentation, handing the output to `sink` chunk by chunk. Returns false when a write failed.
bool serialise(xmlNodePtr node, const std::function<bool(const char *, int)> &sink);

} // namespace Xml::detail
