/*
 * Declares the SOAP transport: the fifteen operations, the eleven settings accessors, one private
 * helper that every operation passes through, and ten fields that hold the converted settings for
 * the life of the object. One instance can serve several operations, and each operation builds its
 * client anew from the fields.
 */
#pragma once

#include "sync/proxy/Proxy.h"

#include <QVariantList>

namespace Soap {
class SoapClient;
}

namespace Dulverin {

// The transport over SOAP: every operation builds a new SOAP client from the ten settings,
// calls the service operation of the same name and hands the reply text back.
class ProxySOAP : public Proxy {
public:
    // Add operations put the definition into the argument list as the QVariant they receive.
    QString JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                   const QString &pJobType, const QString &pJobDescription,
                   const QVariant &pJobDefinition, const QString &pServerId) override;
    QString JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) override;
    QString CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) override;
    QString JobGetAll(const QString &pUsrId, const QString &pUsrPwd) override;
    QString CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd) override;
    QString JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) override;
    QString CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) override;
    QString JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                      const QString &pJobType, const QString &pJobDescription,
                      const QString &pJobDefinition, const QString &pServerId) override;
    QString CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                          const QString &pCatType, const QString &pCatDescription,
                          const QString &pCatDefinition, const QString &pServerId) override;
    QString CatalogGetNewCatId(const QString &pUsrId, const QString &pUsrPwd) override;
    QString JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd) override;
    // Connect keeps nothing from its reply; the transport stores no session between operations.
    QString Connect(const QString &pUsrId, const QString &pUsrPwd) override;
    QString DisConnect(const QString &pUsrId, const QString &pUsrPwd) override;
    QString OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd) override;
    QString CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                       const QString &pCatType, const QString &pCatDescription,
                       const QVariant &pCatDefinition, const QString &pServerId) override;

    QVariant pubPxySOAPWsdlUrl() const override;
    void setPubPxySOAPWsdlUrl(const QVariant &vNewValue) override;
    QVariant pubPxySOAPServiceName() const override;
    void setPubPxySOAPServiceName(const QVariant &vNewValue) override;
    QVariant pubPxySOAPClass() const override;
    void setPubPxySOAPClass(const QVariant &vNewValue) override;
    // The COM server id has no field, so writes to it are dropped.
    QVariant pubPxyCOMServerId() const override;
    void setPubPxyCOMServerId(const QVariant &vNewValue) override;
    QVariant pubPxySOAPUseProxy() const override;
    void setPubPxySOAPUseProxy(const QVariant &vNewValue) override;
    QVariant pubPxySOAPUseSSL() const override;
    void setPubPxySOAPUseSSL(const QVariant &vNewValue) override;
    QVariant pubPxySOAPProxyServer() const override;
    void setPubPxySOAPProxyServer(const QVariant &vNewValue) override;
    QVariant pubPxySOAPProxyPort() const override;
    void setPubPxySOAPProxyPort(const QVariant &vNewValue) override;
    QVariant pubPxySOAPProxyUser() const override;
    void setPubPxySOAPProxyUser(const QVariant &vNewValue) override;
    QVariant pubPxySOAPProxyPassword() const override;
    void setPubPxySOAPProxyPassword(const QVariant &vNewValue) override;
    QVariant pubPxySOAPTimeOut() const override;
    void setPubPxySOAPTimeOut(const QVariant &vNewValue) override;

private:
    // One operation: a new client, one call, the reply as text; the client is released on
    // every path. The list and fetch operations add the WSDL URL, read at call time.
    QString call(QStringView label, const QString &operation, QVariantList arguments,
                 bool withWsdlUrl);

    // This value is used twice: to build the client and, for the four list and fetch operations,
    // as the last call argument.
    QString m_wsdlUrl;
    QString m_serviceName;
    QString m_class;
    // Both flags default to false until set through their variant setters.
    bool m_useProxy = false;
    bool m_useSSL = false;
    // The proxy server, port, user and password go to every client build whether or not the proxy
    // flag is on; this class does not check the flag itself.
    QString m_proxyServer;
    // The port stays text, as written after Variants::toText.
    QString m_proxyPort;
    QString m_proxyUser;
    QString m_proxyPassword;
    // The timeout defaults to 0 and goes to the client builder as stored.
    double m_timeOut = 0;
};

} // namespace Dulverin
