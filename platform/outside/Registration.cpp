/*
 * Registers two outside component types with Com::Registry under the names by which they are
 * created.
 */
#include "platform/outside/Registration.h"

#include "platform/com/Registry.h"
#include "platform/outside/CodeColourer.h"
#include "platform/outside/Encode.h"

namespace Outside {

void registerAll()
{
    Com::Registry::add<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"));
    Com::Registry::add<Brisvold::Engine>(QStringLiteral("Brisvold.Engine"));
}

} // namespace Outside
