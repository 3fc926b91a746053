#pragma once

#include "platform/soap/Connector.h"
#include "platform/soap/SoapClient.h"
#include "platform/soap/Wsdl.h"

#include <optional>

namespace Soap {

// The SOAP client over HTTP: fetches and reads the service description at mssoapinit, then posts
// one SOAP 1.1 request per call to the bound port's address.
class HttpSoapClient : public SoapClient {
public:
    QVariant ClientProperty(const QString &name) const override;
    void setClientProperty(const QString &name, const QVariant &value) override;
    void mssoapinit(const QString &wsdlUrl, const QString &serviceName = QString(),
                    const QString &port = QString()) override;
    QVariant ConnectorProperty(const QString &name) const override;
    void setConnectorProperty(const QString &name, const QVariant &value) override;
    QVariant invoke(const QString &operation, const QVariantList &arguments) override;

private:
    bool m_serverHttpRequest = false;
    QVariant m_timeout;
    ConnectorSettings m_settings;
    std::optional<WsdlPort> m_port;
};

} // namespace Soap
