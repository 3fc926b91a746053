/*
 * Chooses a new transport for each call unless a replacement factory is set; that factory lives in
 * one function-local static shared by every ObjFact object.
 */
#include "sync/proxy/ObjFact.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "sync/proxy/ProxyCOM.h"
#include "sync/proxy/ProxySOAP.h"

namespace Dulverin {

namespace {
ObjFact::Override &override()
{
    static ObjFact::Override factory;
    return factory;
}
} // namespace

std::shared_ptr<Proxy> ObjFact::GetProxyType(const QString &pPxyType)
{
    return Com::trail(u" ObjFact.GetProxyType() ", [&]() -> std::shared_ptr<Proxy> {
        // A set override decides for every type string, SOAP included.
        if (override())
            return override()(pPxyType);
        if (Com::vbUCase(pPxyType) == QLatin1String("SOAP"))
            return std::make_shared<ProxySOAP>();
        return std::make_shared<ProxyCOM>();
    });
}

void ObjFact::setOverride(Override factory)
{
    override() = std::move(factory);
}

} // namespace Dulverin
