/*
 * Declares the engine that callers use to reach the synchronization service: twelve settings held
 * as plain members, fifteen operations, and three private helpers that every operation shares.
 * Eleven of the settings have a variant property of the same name on Proxy; the type string has
 * none and stays in the engine. The operations differ in shape from the transport's: adds and
 * deletes return nothing, new ids come back as qint32 rather than text, and no operation takes the
 * server id that the transport's add and update calls need. Each operation builds and fills a
 * fresh transport, so settings written before an operation are the ones that operation's transport
 * receives.
 */
#pragma once

#include <QString>
#include <memory>

namespace Dulverin {

class Proxy;

// The server proxy ("Dulverin.Engine"): the synchronization service's fifteen operations and
// the settings of the road to the server. Every operation is one service call over a new
// transport; the reply envelope's error is raised, or its return value handed back.
class Engine {
public:
    virtual ~Engine() = default;

    // Setters store the value as given, with no check or trimming; a read returns the last write,
    // or the empty default.
    virtual QString pubPxyType() const { return m_pubPxyType; }
    virtual void setPubPxyType(const QString &value) { m_pubPxyType = value; }
    virtual QString pubPxySOAPWsdlUrl() const { return m_pubPxySOAPWsdlUrl; }
    virtual void setPubPxySOAPWsdlUrl(const QString &value) { m_pubPxySOAPWsdlUrl = value; }
    virtual QString pubPxySOAPServiceName() const { return m_pubPxySOAPServiceName; }
    virtual void setPubPxySOAPServiceName(const QString &value) { m_pubPxySOAPServiceName = value; }
    virtual QString pubPxySOAPClass() const { return m_pubPxySOAPClass; }
    virtual void setPubPxySOAPClass(const QString &value) { m_pubPxySOAPClass = value; }
    virtual bool pubPxySOAPUseProxy() const { return m_pubPxySOAPUseProxy; }
    virtual void setPubPxySOAPUseProxy(bool value) { m_pubPxySOAPUseProxy = value; }
    virtual bool pubPxySOAPUseSSL() const { return m_pubPxySOAPUseSSL; }
    virtual void setPubPxySOAPUseSSL(bool value) { m_pubPxySOAPUseSSL = value; }
    virtual QString pubPxySOAPProxyServer() const { return m_pubPxySOAPProxyServer; }
    virtual void setPubPxySOAPProxyServer(const QString &value) { m_pubPxySOAPProxyServer = value; }
    // The proxy port is kept as text, not as a number, here and on the SOAP transport alike.
    virtual QString pubPxySOAPProxyPort() const { return m_pubPxySOAPProxyPort; }
    virtual void setPubPxySOAPProxyPort(const QString &value) { m_pubPxySOAPProxyPort = value; }
    virtual QString pubPxySOAPProxyUser() const { return m_pubPxySOAPProxyUser; }
    virtual void setPubPxySOAPProxyUser(const QString &value) { m_pubPxySOAPProxyUser = value; }
    virtual QString pubPxySOAPProxyPassword() const { return m_pubPxySOAPProxyPassword; }
    virtual void setPubPxySOAPProxyPassword(const QString &value) { m_pubPxySOAPProxyPassword = value; }
    // The timeout is a double that defaults to 0; no unit or range is enforced here.
    virtual double pubPxySOAPTimeOut() const { return m_pubPxySOAPTimeOut; }
    virtual void setPubPxySOAPTimeOut(double value) { m_pubPxySOAPTimeOut = value; }
    // The COM server id is one of the eleven settings Proxy carries, though ProxyCOM and ProxySOAP
    // both drop it on write.
    virtual QString pubPxyCOMServerId() const { return m_pubPxyCOMServerId; }
    virtual void setPubPxyCOMServerId(const QString &value) { m_pubPxyCOMServerId = value; }

    // Adds pass the definition as a QString, while the transport's JobAdd and CatalogAdd take it
    // as a QVariant.
    virtual void JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                        const QString &pJobType, const QString &pJobDescription,
                        const QString &pJobDefinition);
    virtual void JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId);
    virtual QString JobGetAll(const QString &pUsrId, const QString &pUsrPwd);
    virtual QString JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId);
    virtual QString JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                              const QString &pJobType, const QString &pJobDescription,
                              const QString &pJobDefinition);
    // The transport returns new ids as text; this method returns them as qint32.
    virtual qint32 JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd);
    virtual QString Connect(const QString &pUsrId, const QString &pUsrPwd);
    // Only DisConnect gives the password a default, an empty QString, so it can be called with the
    // user id alone.
    virtual QString DisConnect(const QString &pUsrId, const QString &pUsrPwd = QString());
    virtual QString OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd);
    virtual void CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                            const QString &pCatType, const QString &pCatDescription,
                            const QString &pCatDefinition);
    virtual void CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId);
    virtual QString CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd);
    // This method is named CatGetNewCatId, while the transport's operation is CatalogGetNewCatId.
    virtual qint32 CatGetNewCatId(const QString &pUsrId, const QString &pUsrPwd);
    virtual QString CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId);
    virtual QString CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                                  const QString &pCatType, const QString &pCatDescription,
                                  const QString &pCatDefinition);

private:
    // When integrated login is on, the logon name and the token replace the credentials.
    void ValidateIntegratedLogin(QString &pUsrId, QString &pUsrPwd);
    // Writes the engine's settings onto the transport, completing the WSDL URL there.
    std::shared_ptr<Proxy> ProxyFillData(std::shared_ptr<Proxy> pProxy);
    // Steps 2 to 6 of every operation: credentials, transport, settings, the call, the envelope.
    template <class Call>
    QString reply(QString pUsrId, QString pUsrPwd, Call &&call);

    // Unlike the other eleven settings, the type string has no property on Proxy, so it cannot be
    // written onto a transport through that interface.
    QString m_pubPxyType;
    QString m_pubPxySOAPWsdlUrl;
    QString m_pubPxySOAPServiceName;
    QString m_pubPxySOAPClass;
    bool m_pubPxySOAPUseProxy = false;
    bool m_pubPxySOAPUseSSL = false;
    QString m_pubPxySOAPProxyServer;
    QString m_pubPxySOAPProxyPort;
    QString m_pubPxySOAPProxyUser;
    QString m_pubPxySOAPProxyPassword;
    double m_pubPxySOAPTimeOut = 0;
    QString m_pubPxyCOMServerId;
    QString m_serverUrl; // the URL as the caller set it, taken at every call's settings step
};

} // namespace Dulverin
