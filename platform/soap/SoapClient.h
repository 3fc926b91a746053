#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Soap {

// The SOAP client as its callers see it ("MSSOAP.SoapClient"): client properties before
// initialisation, initialisation from a service description, connector properties after it,
// and the bound port's operations called by name with positional arguments.
class SoapClient {
public:
    virtual ~SoapClient() = default;

    // "ServerHTTPRequest" (a flag) is the one client property.
    virtual QVariant ClientProperty(const QString &name) const = 0;
    virtual void setClientProperty(const QString &name, const QVariant &value) = 0;

    // Reads the service description at wsdlUrl and binds the named service and port; an empty
    // name takes the first service, or the first port of the service. The description is
    // fetched with the connector properties set so far (time-out, proxy, size limit).
    virtual void mssoapinit(const QString &wsdlUrl, const QString &serviceName = QString(),
                            const QString &port = QString()) = 0;

    // "Timeout" (milliseconds), "UseSSL", "UseProxy", "ProxyServer", "ProxyPort", "ProxyUser",
    // "ProxyPassword", "MaxReplySize" (bytes; 64 MiB unless set). Names compare without regard
    // to case. They may be set before mssoapinit as well as after it.
    virtual QVariant ConnectorProperty(const QString &name) const = 0;
    virtual void setConnectorProperty(const QString &name, const QVariant &value) = 0;

    // Calls an operation of the bound port; the result is the text of its return part
    // ("" when the reply has none).
    virtual QVariant invoke(const QString &operation, const QVariantList &arguments) = 0;
};

} // namespace Soap
