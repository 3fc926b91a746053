#pragma once

#include "platform/com/RuntimeError.h"
#include "platform/xml/Dom.h"

namespace Olmeret {

// The source a run-time error of this library starts with, before the trail of labels.
inline const QString errorSource = QStringLiteral("Olmeret");

// The node itself; 91 (object not set) when there is none.
inline Xml::Node required(const Xml::Node &node)
{
    if (!node)
        throw Com::runtimeError(Com::ErrObjectNotSet, errorSource);
    return node;
}

} // namespace Olmeret
