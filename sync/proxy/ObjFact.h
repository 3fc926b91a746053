#pragma once

#include "sync/proxy/Proxy.h"

#include <functional>
#include <memory>

namespace Dulverin {

// The transport choice of one engine call.
class ObjFact {
public:
    // "SOAP" in any letter case (not trimmed) gives the SOAP transport; anything else the COM one.
    std::shared_ptr<Proxy> GetProxyType(const QString &pPxyType);

    // Tests put a transport of their own in place of the two (an empty function restores them).
    using Override = std::function<std::shared_ptr<Proxy>(const QString &pPxyType)>;
    static void setOverride(Override factory);
};

} // namespace Dulverin
