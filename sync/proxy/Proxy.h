/*
 * Declares the abstract transport that ProxyCOM and ProxySOAP implement and ObjFact::GetProxyType
 * creates, one per engine call. Operations take the caller's credentials first, then the record's
 * id and fields where the operation has them. They return the service's reply as text, even for
 * new ids. Settings are typed QVariant, so each implementation converts or discards them itself; a
 * read after a write gives back whatever that implementation kept, which need not be the written
 * value.
 */
#pragma once

#include <QString>
#include <QVariant>

namespace Dulverin {

// The transport of one engine call: the service's fifteen operations, each returning the
// service's reply text unread, and eleven settings as variant property pairs.
class Proxy {
public:
    virtual ~Proxy() = default;

    // Add operations take the definition as a QVariant and update operations take it as a QString;
    // both end with the server id.
    virtual QString JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                           const QString &pJobType, const QString &pJobDescription,
                           const QVariant &pJobDefinition, const QString &pServerId) = 0;
    virtual QString JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) = 0;
    virtual QString CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) = 0;
    // List operations take only credentials, and fetch operations add the id; each transport
    // appends its own trailing argument when it calls the service.
    virtual QString JobGetAll(const QString &pUsrId, const QString &pUsrPwd) = 0;
    virtual QString CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd) = 0;
    virtual QString JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) = 0;
    virtual QString CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) = 0;
    virtual QString JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                              const QString &pJobType, const QString &pJobDescription,
                              const QString &pJobDefinition, const QString &pServerId) = 0;
    virtual QString CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                                  const QString &pCatType, const QString &pCatDescription,
                                  const QString &pCatDefinition, const QString &pServerId) = 0;
    // New ids come back as the reply text, not as numbers.
    virtual QString CatalogGetNewCatId(const QString &pUsrId, const QString &pUsrPwd) = 0;
    virtual QString JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd) = 0;
    virtual QString Connect(const QString &pUsrId, const QString &pUsrPwd) = 0;
    // The password has no default here, unlike the engine's DisConnect.
    virtual QString DisConnect(const QString &pUsrId, const QString &pUsrPwd) = 0;
    virtual QString OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd) = 0;
    virtual QString CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                               const QString &pCatType, const QString &pCatDescription,
                               const QVariant &pCatDefinition, const QString &pServerId) = 0;

    virtual QVariant pubPxySOAPWsdlUrl() const = 0;
    virtual void setPubPxySOAPWsdlUrl(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPServiceName() const = 0;
    virtual void setPubPxySOAPServiceName(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPClass() const = 0;
    virtual void setPubPxySOAPClass(const QVariant &vNewValue) = 0;
    // ProxyCOM and ProxySOAP both drop writes to this setting and read it back as an invalid
    // QVariant.
    virtual QVariant pubPxyCOMServerId() const = 0;
    virtual void setPubPxyCOMServerId(const QVariant &vNewValue) = 0;
    // ProxySOAP keeps the flags as bool and the timeout as double after conversion; ProxyCOM keeps
    // nothing.
    virtual QVariant pubPxySOAPUseProxy() const = 0;
    virtual void setPubPxySOAPUseProxy(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPUseSSL() const = 0;
    virtual void setPubPxySOAPUseSSL(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPProxyServer() const = 0;
    virtual void setPubPxySOAPProxyServer(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPProxyPort() const = 0;
    virtual void setPubPxySOAPProxyPort(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPProxyUser() const = 0;
    virtual void setPubPxySOAPProxyUser(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPProxyPassword() const = 0;
    virtual void setPubPxySOAPProxyPassword(const QVariant &vNewValue) = 0;
    virtual QVariant pubPxySOAPTimeOut() const = 0;
    virtual void setPubPxySOAPTimeOut(const QVariant &vNewValue) = 0;
};

} // namespace Dulverin
