/*
 * Registers a factory under each of the two names. Every call of a factory builds a fresh
 * data-access object wrapped in a new script object, so two CreateObject calls share nothing.
 */
#include "platform/ado/script/AdoScriptObjects.h"

#include "platform/ado/script/ConnectionObject.h"
#include "platform/ado/script/RecordsetObject.h"
#include "platform/script/ObjectFactory.h"

namespace AdoScript {

void registerAdoScriptObjects()
{
    Script::ObjectFactory::add(QStringLiteral("ADODB.Connection"),
                               [] { return std::make_shared<ConnectionObject>(std::make_shared<ADODB::Connection>()); });
    Script::ObjectFactory::add(QStringLiteral("ADODB.Recordset"),
                               [] { return std::make_shared<RecordsetObject>(std::make_shared<ADODB::Recordset>()); });
}

} // namespace AdoScript
