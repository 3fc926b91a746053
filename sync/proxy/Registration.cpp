/*
 * Registers the engine class in the COM ProgID registry under "Dulverin.Engine", then has the SOAP
 * layer register its own classes.
 */
#include "sync/proxy/Registration.h"

#include "platform/com/Registry.h"
#include "platform/soap/Registration.h"
#include "sync/proxy/Engine.h"

namespace Dulverin {

void registerAll()
{
    Com::Registry::add<Engine>(QStringLiteral("Dulverin.Engine"));
    Soap::registerAll();
}

} // namespace Dulverin
