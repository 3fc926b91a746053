/*
 * Adds the HTTP client to the registry; each creation under that name makes a new HttpSoapClient.
 */
#include "platform/soap/Registration.h"

#include "platform/com/Registry.h"
#include "platform/soap/HttpSoapClient.h"

namespace Soap {

void registerAll()
{
    Com::Registry::add<SoapClient>(QStringLiteral("MSSOAP.SoapClient"),
                                   [] { return std::make_shared<HttpSoapClient>(); });
}

} // namespace Soap
