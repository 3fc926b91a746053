/*
 * Carries the proxy settings for the server and runs each job, catalog, organization and session
 * request through reply. reply may swap the credentials for integrated login, builds a fresh proxy
 * of the configured type through ObjFact, fills it from the engine's fields, and passes the raw
 * answer through xmlFncReturn. Because no proxy is kept between calls, setter changes reach the
 * next request. ProxyFillData completes the WSDL address, while m_serverUrl keeps the address as
 * given and is sent with add and update requests.
 */
#include "sync/proxy/Engine.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "sync/proxy/ObjFact.h"
#include "sync/proxy/Proxy.h"
#include "sync/proxy/UserSetting.h"
#include "sync/proxy/Variants.h"
#include "sync/proxy/modFnc.h"
#include "sync/proxy/xmlFncReturn.h"

#include <QRegularExpression>

namespace Dulverin {

namespace {

// Source name given to conversions and to the integrated-login error.
const QString Library = QStringLiteral("Dulverin");

// The token is a secret shared with the server: it comes only from the user's setting, and a
// missing or malformed one fails the call rather than sending an empty or broken password.
QString integratedLoginToken()
{
    // The pattern accepts only uppercase hex digits in the 8-4-4-4-12 grouping, 36 characters in
    // all; a lowercase token fails the match.
    static const QRegularExpression guid(QStringLiteral(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    // The empty default makes a missing setting fail the match.
    const QString token = GetSetting(QStringLiteral("Morvex Soap"), QStringLiteral("Config"),
                                     QStringLiteral("IntegratedLoginToken"), QString());
    if (!guid.match(token).hasMatch())
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("Integrated login is on, but the setting "
                                           "\"IntegratedLoginToken\" (\"Morvex Soap\", \"Config\") "
                                           "is missing or is not 36 characters in the form "
                                           "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"),
                            Library);
    return token;
}

} // namespace

void Engine::ValidateIntegratedLogin(QString &pUsrId, QString &pUsrPwd)
{
    Com::trail(u" Engine.ValidateIntegratedLogin() ", [&] {
        // The setting defaults to "0", so without it integrated login is off and the credentials
        // pass through unchanged.
        const QString setting = GetSetting(QStringLiteral("Morvex Soap"), QStringLiteral("Config"),
                                           QStringLiteral("IntegratedLogin"), QStringLiteral("0"));
        if (!Com::cvBool(setting, Library))
            return;
        // The token is read before either credential changes, so an invalid token leaves both as
        // they were.
        const QString token = integratedLoginToken();
        // With integrated login on, the user id becomes the name from modFnc::APIUserNameGet and
        // the password becomes the token, whatever the caller passed.
        pUsrId = modFnc::APIUserNameGet();
        pUsrPwd = token;
    });
}

std::shared_ptr<Proxy> Engine::ProxyFillData(std::shared_ptr<Proxy> pProxy)
{
    return Com::trail(u" Engine.ProxyFillData() ", [&] {
        // Class and service name are copied first and replaced by fixed defaults only when empty.
        pProxy->setPubPxySOAPClass(m_pubPxySOAPClass);
        if (m_pubPxySOAPClass.isEmpty())
            pProxy->setPubPxySOAPClass(QStringLiteral("Engine"));
        pProxy->setPubPxySOAPServiceName(m_pubPxySOAPServiceName);
        if (m_pubPxySOAPServiceName.isEmpty())
            pProxy->setPubPxySOAPServiceName(QStringLiteral("KorlidenJB"));
        // m_serverUrl keeps the address as given, before the completion below.
        m_serverUrl = m_pubPxySOAPWsdlUrl;
        pProxy->setPubPxySOAPWsdlUrl(m_pubPxySOAPWsdlUrl);
        // Example: "host/svc" does not end in .WSDL (compared after upper-casing), so it gains "/"
        // and then the fixed JobSync WSDL path. "host/svc.wsdl", or any address of five characters
        // or fewer including an empty one, is passed unchanged.
        if (m_pubPxySOAPWsdlUrl.size() > 5
            && Com::vbUCase(m_pubPxySOAPWsdlUrl.right(5)) != QLatin1String(".WSDL")) {
            // The slash test reads back the value just set on the proxy, so an address already
            // ending in "/" gets no second one.
            if (Variants::toText(pProxy->pubPxySOAPWsdlUrl()).right(1) != QLatin1String("/"))
                pProxy->setPubPxySOAPWsdlUrl(Variants::toText(pProxy->pubPxySOAPWsdlUrl())
                                             + QLatin1Char('/'));
            pProxy->setPubPxySOAPWsdlUrl(Variants::toText(pProxy->pubPxySOAPWsdlUrl())
                                         + QStringLiteral("JobSync/KorlidenJB.WSDL"));
        }
        // The remaining values are copied as they stand, with no checks or defaults.
        pProxy->setPubPxyCOMServerId(m_pubPxyCOMServerId);
        pProxy->setPubPxySOAPUseProxy(m_pubPxySOAPUseProxy);
        pProxy->setPubPxySOAPUseSSL(m_pubPxySOAPUseSSL);
        pProxy->setPubPxySOAPProxyServer(m_pubPxySOAPProxyServer);
        pProxy->setPubPxySOAPProxyPort(m_pubPxySOAPProxyPort);
        pProxy->setPubPxySOAPProxyUser(m_pubPxySOAPProxyUser);
        pProxy->setPubPxySOAPProxyPassword(m_pubPxySOAPProxyPassword);
        pProxy->setPubPxySOAPTimeOut(m_pubPxySOAPTimeOut);
        return pProxy;
    });
}

template <class Call>
QString Engine::reply(QString pUsrId, QString pUsrPwd, Call &&call)
{
    // pUsrId and pUsrPwd are copies, so the integrated-login swap never reaches the caller's
    // strings.
    ValidateIntegratedLogin(pUsrId, pUsrPwd);
    // A new proxy of type m_pubPxyType is made and filled on every request; nothing is reused
    // between calls.
    std::shared_ptr<Proxy> proxy = ProxyFillData(ObjFact().GetProxyType(m_pubPxyType));
    // The request runs with the possibly swapped credentials, and its raw answer goes through
    // xmlFncReturn before being returned.
    return xmlFncReturn::fncReturnGetReturnValueFromString(call(*proxy, pUsrId, pUsrPwd));
}

void Engine::JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                    const QString &pJobType, const QString &pJobDescription,
                    const QString &pJobDefinition)
{
    Com::trail(u" Engine.JobAdd() ", [&] {
        // The result of reply is dropped; the add request sends the definition as a QVariant
        // together with the server address as given.
        reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.JobAdd(usr, pwd, pJobId, pJobType, pJobDescription,
                                QVariant(pJobDefinition), m_serverUrl);
        });
    });
}

void Engine::JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    Com::trail(u" Engine.JobDel() ", [&] {
        reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.JobDel(usr, pwd, pJobId);
        });
    });
}

QString Engine::JobGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" Engine.JobGetAll() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.JobGetAll(usr, pwd);
        });
    });
}

QString Engine::JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    return Com::trail(u" Engine.JobGetOne() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.JobGetOne(usr, pwd, pJobId);
        });
    });
}

QString Engine::JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId,
                          const QString &pJobType, const QString &pJobDescription,
                          const QString &pJobDefinition)
{
    return Com::trail(u" Engine.JobUpdate() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            // Unlike JobAdd, the update passes the definition as a plain string, along with the
            // same server address.
            return proxy.JobUpdate(usr, pwd, pJobId, pJobType, pJobDescription, pJobDefinition,
                                   m_serverUrl);
        });
    });
}

qint32 Engine::JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" Engine.JobGetNewJobId() ", [&] {
        // The answer text is converted with cvLong, with Library as the source of a conversion
        // error.
        return Com::cvLong(reply(pUsrId, pUsrPwd,
                                 [&](Proxy &proxy, const QString &usr, const QString &pwd) {
                                     return proxy.JobGetNewJobId(usr, pwd);
                                 }),
                           Library);
    });
}

// Returns the raw user data that cSynchronize parses into its user record.
QString Engine::Connect(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" Engine.Connect() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.Connect(usr, pwd);
        });
    });
}

QString Engine::DisConnect(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" Engine.DisConnect() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.DisConnect(usr, pwd);
        });
    });
}

QString Engine::OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" Engine.OrganizationsGetAll() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.OrganizationsGetAll(usr, pwd);
        });
    });
}

void Engine::CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                        const QString &pCatType, const QString &pCatDescription,
                        const QString &pCatDefinition)
{
    Com::trail(u" Engine.CatalogAdd() ", [&] {
        reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            // As in JobAdd, the catalog definition is sent as a QVariant with the server address
            // as given.
            return proxy.CatalogAdd(usr, pwd, pCatId, pCatType, pCatDescription,
                                    QVariant(pCatDefinition), m_serverUrl);
        });
    });
}

void Engine::CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    Com::trail(u" Engine.CatalogDel() ", [&] {
        reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.CatalogDel(usr, pwd, pCatId);
        });
    });
}

QString Engine::CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" Engine.CatalogGetAll() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.CatalogGetAll(usr, pwd);
        });
    });
}

qint32 Engine::CatGetNewCatId(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" Engine.CatGetNewCatId() ", [&] {
        // Same conversion as JobGetNewJobId, applied to the proxy's CatalogGetNewCatId answer.
        return Com::cvLong(reply(pUsrId, pUsrPwd,
                                 [&](Proxy &proxy, const QString &usr, const QString &pwd) {
                                     return proxy.CatalogGetNewCatId(usr, pwd);
                                 }),
                           Library);
    });
}

QString Engine::CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    return Com::trail(u" Engine.CatalogGetOne() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.CatalogGetOne(usr, pwd, pCatId);
        });
    });
}

QString Engine::CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId,
                              const QString &pCatType, const QString &pCatDescription,
                              const QString &pCatDefinition)
{
    return Com::trail(u" Engine.CatalogUpdate() ", [&] {
        return reply(pUsrId, pUsrPwd, [&](Proxy &proxy, const QString &usr, const QString &pwd) {
            return proxy.CatalogUpdate(usr, pwd, pCatId, pCatType, pCatDescription, pCatDefinition,
                                       m_serverUrl);
        });
    });
}

} // namespace Dulverin
