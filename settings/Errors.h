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

} // namespace Ilbrand
