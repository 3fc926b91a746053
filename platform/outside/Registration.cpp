#include "platform/outside/Registration.h"

#include "platform/com/Registry.h"
#include "platform/outside/Encode.h"

namespace Outside {

void registerAll()
{
    Com::Registry::add<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"));
}

} // namespace Outside
