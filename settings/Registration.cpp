/*
 * Registers the settings class with the registry under its name.
 */
#include "settings/Registration.h"

#include "platform/com/Registry.h"
#include "settings/cSettings.h"

namespace Ilbrand {

void registerAll()
{
    Com::Registry::add<cSettings>(QStringLiteral("Ilbrand.cSettings"));
}

} // namespace Ilbrand
