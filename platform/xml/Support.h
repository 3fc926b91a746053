#pragma once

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

// Serialises `node` (a document: all its children) as UTF-8 without a declaration or added
// indentation, handing the output to `sink` chunk by chunk. Returns false when a write failed.
bool serialise(xmlNodePtr node, const std::function<bool(const char *, int)> &sink);

} // namespace Xml::detail
