/*
 * Default answers for script objects: not enumerable, and no member callable.
 */
#include "platform/script/ScriptObject.h"

namespace Script {

bool ScriptObject::enumerate(std::vector<Variant> &)
{
    return false;
}

bool ScriptObject::isCallable(const QString &) const
{
    return false;
}

} // namespace Script
