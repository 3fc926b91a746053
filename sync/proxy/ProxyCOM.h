/*
 * Declares the COM transport, which overrides every operation and every settings accessor of Proxy
 * and adds no members of its own, so an instance carries no state.
 */
#pragma once

#include "sync/proxy/Proxy.h"

namespace Dulverin {

// The transport over the service's COM server ("Nemmerlin.Engine"): every operation creates a
// new server object, calls its member of the same name with copies of the arguments and hands
// the reply text back. It keeps no settings: writes are dropped, reads give Empty.
class ProxyCOM : public Proxy {
public:
    // The server id goes to the COM member unchanged; the transport supplies none of its own.
    QString JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                   const QString &pJobType, const QString &pJobDescription,
                   const QVariant &pJobDefinition, const QString &pServerId) override;
    // Deletes pass only the credentials and the id, with no trailing argument.
    QString JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) override;
    QString CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) override;
    // The list operations send the COM member an extra invalid QVariant after the credentials.
    QString JobGetAll(const QString &pUsrId, const QString &pUsrPwd) override;
    QString CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd) override;
    // The fetch operations send the id and then an extra invalid QVariant.
    QString JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) override;
    QString CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) override;
    // Updates take the definition as a QString and pass it to the server unchanged.
    QString JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                      const QString &pJobType, const QString &pJobDescription,
                      const QString &pJobDefinition, const QString &pServerId) override;
    QString CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                          const QString &pCatType, const QString &pCatDescription,
                          const QString &pCatDefinition, const QString &pServerId) override;
    // The id comes back as reply text.
    QString CatalogGetNewCatId(const QString &pUsrId, const QString &pUsrPwd) override;
    QString JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd) override;
    // Connect and DisConnect each make their own server object, so nothing from Connect's object
    // is reused by DisConnect or any later call.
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
    // The COM server id is dropped like the others; the server created is always the one with the
    // fixed id in ProxyCOM.cpp.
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
    // The proxy password written here is not kept, so no copy of it stays in this object.
    QVariant pubPxySOAPProxyPassword() const override;
    void setPubPxySOAPProxyPassword(const QVariant &vNewValue) override;
    QVariant pubPxySOAPTimeOut() const override;
    void setPubPxySOAPTimeOut(const QVariant &vNewValue) override;

};

} // namespace Dulverin
