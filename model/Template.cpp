/*
 * Fetches the named template's root through a settings object made for each call.
 */
#include "model/Template.h"

#include "settings/cSettings.h"

namespace Castowe::Template {

Xml::Node load(const QString &name)
{
    Ilbrand::cSettings settings;
    return settings.GetPattern(name, QString());
}

} // namespace Castowe::Template
