/*
 * Registers cEngine under its ProgID with a factory that makes a new shared instance.
 */
#include "editors/Registration.h"

#include "editors/cEngine.h"
#include "platform/com/Registry.h"

namespace Olmeret {

void registerAll()
{
    Com::Registry::add<cEngine>(QStringLiteral("Olmeret.cEngine"),
                                [] { return std::make_shared<cEngine>(); });
}

} // namespace Olmeret
