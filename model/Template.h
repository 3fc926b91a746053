#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Castowe::Template {

// A detached copy of the root of the named template, from the settings' templates folder.
Xml::Node load(const QString &name);

} // namespace Castowe::Template
