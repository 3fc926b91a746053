/*
 * Sends each of the fifteen operations as a SOAP call named like the method, through the private
 * call() helper. That helper builds a client from the stored settings, sends the argument list and
 * converts the reply with Variants::toText inside a Com::trail scope. The ten stored settings are
 * written through the variant setters, converted on the way in, and read again at every call, so a
 * change takes effect on the next operation. The four list and fetch operations get the WSDL URL
 * appended as a last argument; the others send only their own arguments.
 */
#include "sync/proxy/ProxySOAP.h"

#include "platform/com/Trail.h"
#include "sync/proxy/Variants.h"
#include "sync/proxy/modFnc.h"

namespace Dulverin {

// The argument list is taken by value, so appending the URL changes only this call's copy.
QString ProxySOAP::call(QStringView label, const QString &operation, QVariantList arguments,
                        bool withWsdlUrl)
{
    return Com::trail(label, [&] {
        // Settings are read here, not when the transport was filled, so writes made between two
        // calls change the second call's client.
        auto client = modFnc::SOAPObjectGetOne(m_wsdlUrl, m_serviceName, m_class, m_useProxy,
                                               m_useSSL, m_proxyServer, m_proxyPort, m_proxyUser,
                                               m_proxyPassword, m_timeOut);
        // For example, JobGetOne with id 7 sends four values: user id, password, 7 and the WSDL
        // URL.
        if (withWsdlUrl)
            arguments.append(m_wsdlUrl);
        // Whatever variant the service returns, the transport hands back only its text form.
        return Variants::toText(client->invoke(operation, arguments));
    });
}

QString ProxySOAP::JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                          const QString &pJobType, const QString &pJobDescription,
                          const QVariant &pJobDefinition, const QString &pServerId)
{
    // pJobDefinition is already a QVariant, so it goes into the list as it is rather than being
    // wrapped again.
    return call(u" ProxySOAP.Proxy_JobAdd() ", QStringLiteral("JobAdd"),
                {pUsrId, pUsrPwd, pJobId, pJobType, pJobDescription, pJobDefinition, pServerId},
                false);
}

QString ProxySOAP::JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    return call(u" ProxySOAP.Proxy_JobDel() ", QStringLiteral("JobDel"), {pUsrId, pUsrPwd, pJobId},
                false);
}

QString ProxySOAP::CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    return call(u" ProxySOAP.Proxy_CatalogDel() ", QStringLiteral("CatalogDel"),
                {pUsrId, pUsrPwd, pCatId}, false);
}

QString ProxySOAP::JobGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    // Passing true puts the WSDL URL after the credentials as a third argument.
    return call(u" ProxySOAP.Proxy_JobGetAll() ", QStringLiteral("JobGetAll"), {pUsrId, pUsrPwd},
                true);
}

QString ProxySOAP::CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxySOAP.Proxy_CatalogGetAll() ", QStringLiteral("CatalogGetAll"),
                {pUsrId, pUsrPwd}, true);
}

QString ProxySOAP::JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    return call(u" ProxySOAP.Proxy_JobGetOne() ", QStringLiteral("JobGetOne"),
                {pUsrId, pUsrPwd, pJobId}, true);
}

QString ProxySOAP::CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    return call(u" ProxySOAP.Proxy_CatalogGetOne() ", QStringLiteral("CatalogGetOne"),
                {pUsrId, pUsrPwd, pCatId}, true);
}

QString ProxySOAP::JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                             const QString &pJobType, const QString &pJobDescription,
                             const QString &pJobDefinition, const QString &pServerId)
{
    // The update's definition is a QString here, so the service receives a string variant even
    // where JobAdd would send another type.
    return call(u" ProxySOAP.Proxy_JobUpdate() ", QStringLiteral("JobUpdate"),
                {pUsrId, pUsrPwd, pJobId, pJobType, pJobDescription, pJobDefinition, pServerId},
                false);
}

QString ProxySOAP::CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                                 const QString &pCatType, const QString &pCatDescription,
                                 const QString &pCatDefinition, const QString &pServerId)
{
    return call(u" ProxySOAP.Proxy_CatalogUpdate() ", QStringLiteral("CatalogUpdate"),
                {pUsrId, pUsrPwd, pCatId, pCatType, pCatDescription, pCatDefinition, pServerId},
                false);
}

QString ProxySOAP::CatalogGetNewCatId(const QString &pUsrId, const QString &pUsrPwd)
{
    // The service operation is named CatalogGetNewCatId, and the id comes back as reply text.
    return call(u" ProxySOAP.Proxy_CatalogGetNewCatId() ", QStringLiteral("CatalogGetNewCatId"),
                {pUsrId, pUsrPwd}, false);
}

QString ProxySOAP::JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxySOAP.Proxy_JobGetNewJobId() ", QStringLiteral("JobGetNewJobId"),
                {pUsrId, pUsrPwd}, false);
}

QString ProxySOAP::Connect(const QString &pUsrId, const QString &pUsrPwd)
{
    // Connect and DisConnect each use their own client, so no session object is shared between
    // them here.
    return call(u" ProxySOAP.Proxy_Connect() ", QStringLiteral("Connect"), {pUsrId, pUsrPwd}, false);
}

QString ProxySOAP::DisConnect(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxySOAP.Proxy_DisConnect() ", QStringLiteral("DisConnect"), {pUsrId, pUsrPwd},
                false);
}

QString ProxySOAP::OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxySOAP.Proxy_OrganizationsGetAll() ", QStringLiteral("OrganizationsGetAll"),
                {pUsrId, pUsrPwd}, false);
}

QString ProxySOAP::CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                              const QString &pCatType, const QString &pCatDescription,
                              const QVariant &pCatDefinition, const QString &pServerId)
{
    return call(u" ProxySOAP.Proxy_CatalogAdd() ", QStringLiteral("CatalogAdd"),
                {pUsrId, pUsrPwd, pCatId, pCatType, pCatDescription, pCatDefinition, pServerId},
                false);
}

// Each getter wraps the stored value, so a read gives the converted value typed as QString, bool
// or double, not the variant that was written; with nothing written, reads give empty strings,
// false or 0.
QVariant ProxySOAP::pubPxySOAPWsdlUrl() const { return m_wsdlUrl; }
void ProxySOAP::setPubPxySOAPWsdlUrl(const QVariant &vNewValue) { m_wsdlUrl = Variants::toText(vNewValue); }
QVariant ProxySOAP::pubPxySOAPServiceName() const { return m_serviceName; }
void ProxySOAP::setPubPxySOAPServiceName(const QVariant &vNewValue) { m_serviceName = Variants::toText(vNewValue); }
QVariant ProxySOAP::pubPxySOAPClass() const { return m_class; }
void ProxySOAP::setPubPxySOAPClass(const QVariant &vNewValue) { m_class = Variants::toText(vNewValue); }
// The COM server id is not stored; it is the one setting outside the ten that the client is built
// from.
QVariant ProxySOAP::pubPxyCOMServerId() const { return QVariant(); }
void ProxySOAP::setPubPxyCOMServerId(const QVariant &) {}
QVariant ProxySOAP::pubPxySOAPUseProxy() const { return m_useProxy; }
void ProxySOAP::setPubPxySOAPUseProxy(const QVariant &vNewValue) { m_useProxy = Variants::toBool(vNewValue); }
QVariant ProxySOAP::pubPxySOAPUseSSL() const { return m_useSSL; }
void ProxySOAP::setPubPxySOAPUseSSL(const QVariant &vNewValue) { m_useSSL = Variants::toBool(vNewValue); }
QVariant ProxySOAP::pubPxySOAPProxyServer() const { return m_proxyServer; }
void ProxySOAP::setPubPxySOAPProxyServer(const QVariant &vNewValue) { m_proxyServer = Variants::toText(vNewValue); }
QVariant ProxySOAP::pubPxySOAPProxyPort() const { return m_proxyPort; }
void ProxySOAP::setPubPxySOAPProxyPort(const QVariant &vNewValue) { m_proxyPort = Variants::toText(vNewValue); }
QVariant ProxySOAP::pubPxySOAPProxyUser() const { return m_proxyUser; }
void ProxySOAP::setPubPxySOAPProxyUser(const QVariant &vNewValue) { m_proxyUser = Variants::toText(vNewValue); }
QVariant ProxySOAP::pubPxySOAPProxyPassword() const { return m_proxyPassword; }
void ProxySOAP::setPubPxySOAPProxyPassword(const QVariant &vNewValue) { m_proxyPassword = Variants::toText(vNewValue); }
QVariant ProxySOAP::pubPxySOAPTimeOut() const { return m_timeOut; }
void ProxySOAP::setPubPxySOAPTimeOut(const QVariant &vNewValue) { m_timeOut = Variants::toDouble(vNewValue); }

} // namespace Dulverin
