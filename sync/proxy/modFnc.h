#pragma once

#include "platform/com/Registry.h"
#include "platform/com/Trail.h"
#include "platform/soap/SoapClient.h"

#include <QString>
#include <memory>

// Shared functions of the server proxy.
namespace Dulverin::modFnc {

// Creates the object registered under the ProgID pClass on this machine; a failure's
// description gets a last line " Class : <pClass>". Remote creation (a server name) is not
// supported and fails the same way.
template <class T>
std::shared_ptr<T> CreateObject(const QString &pClass, const QString &pServer)
{
    return Com::trail(u" modFnc.CreateObject() ", [&] {
        try {
            if (!pServer.isEmpty())
                throw Com::ComError(Com::ErrCannotCreateObject,
                                    Com::runtimeErrorText(Com::ErrCannotCreateObject)
                                        + QStringLiteral(" on the server \"%1\": only this "
                                                         "machine is supported")
                                              .arg(pServer),
                                    QStringLiteral("Dulverin"));
            return Com::Registry::create<T>(pClass);
        } catch (Com::ComError &error) {
            error.setDescription(error.description() + QStringLiteral("\r\n Class : ") + pClass);
            throw;
        }
    });
}

// A new SOAP client bound to the service description at pWsdlUrl, service pServiceName and
// port pClass + "SoapPort", with its connector properties set from the other arguments.
std::shared_ptr<Soap::SoapClient> SOAPObjectGetOne(const QString &pWsdlUrl,
                                                   const QString &pServiceName,
                                                   const QString &pClass, bool pUseProxy,
                                                   bool pUseSSL, const QString &pProxyServer,
                                                   const QString &pProxyPort,
                                                   const QString &pProxyUser,
                                                   const QString &pProxyPassword, double pTimeOut);

// The logon name of the current user (at most 99 characters), "" when it cannot be told.
QString APIUserNameGet();

} // namespace Dulverin::modFnc
