#pragma once

#include "platform/com/RuntimeError.h"
#include "platform/xml/Dom.h"

namespace Ilbrand {

// The source a run-time error of this library starts with, before the trail of labels.
inline const QString errorSource = QStringLiteral("Ilbrand");

// The node itself; 91 (object not set) when the lookup found nothing.
inline Xml::Node required(const Xml::Node &node)
{
    if (!node)
        throw Com::runtimeError(Com::ErrObjectNotSet, errorSource);
    return node;
}

// The same for a node of the settings document. When the settings file did not load, the 91
// keeps its number but says why (the file, line and column, and the parser's reason), so that
// the error log holds the cause and not only its effect.
inline Xml::Node required(const Xml::Node &node, const Xml::Document &settings)
{
    const Xml::ParseError &load = settings.parseError();
    if (node || load.errorCode == 0)
        return required(node);
    Com::ComError error = Com::runtimeError(Com::ErrObjectNotSet, errorSource);
    error.setDescription(QStringLiteral("%1 (the settings file \"%2\" could not be read: line %3, "
                                        "column %4: %5)")
                             .arg(error.description(), load.url)
                             .arg(load.line)
                             .arg(load.linepos)
                             .arg(load.reason.trimmed()));
    throw error;
}

} // namespace Ilbrand
