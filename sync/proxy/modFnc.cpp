/*
 * Builds configured SOAP clients through the ProgID registry and reads the current user's logon
 * name from the password database. SOAPObjectGetOne creates the client and sets the HTTPS request
 * option and the connector's time-out, SSL and proxy properties. Only then does it initialise the
 * client from the service description. Any COM error on the way gets the redacted URL, the service
 * and the port appended to its description before it is rethrown inside the trail.
 */
#include "sync/proxy/modFnc.h"

#include "platform/soap/SoapErrors.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Dulverin::modFnc {

std::shared_ptr<Soap::SoapClient> SOAPObjectGetOne(const QString &pWsdlUrl,
                                                   const QString &pServiceName,
                                                   const QString &pClass, bool pUseProxy,
                                                   bool pUseSSL, const QString &pProxyServer,
                                                   const QString &pProxyPort,
                                                   const QString &pProxyUser,
                                                   const QString &pProxyPassword, double pTimeOut)
{
    // The port name is the class plus "SoapPort", so "Sync" gives "SyncSoapPort". The error text
    // reports this name under "Class".
    const QString port = pClass + QStringLiteral("SoapPort");
    return Com::trail(u" modFnc.SOAPObjectGetOne() ", [&] {
        try {
            auto client = CreateObject<Soap::SoapClient>(QStringLiteral("MSSOAP.SoapClient"), QString());
            // Any URL containing "https:" switches on the server-side HTTP request option. The
            // check is case-sensitive, so "HTTPS:" does not match.
            if (pWsdlUrl.contains(QLatin1String("https:")))
                client->setClientProperty(QStringLiteral("ServerHTTPRequest"), true);
            // The connector is set up first, so that the service description is fetched with
            // the same time-out and proxy as the calls.
            if (pTimeOut > 0)
                client->setConnectorProperty(QStringLiteral("Timeout"), pTimeOut);
            else
                client->setConnectorProperty(QStringLiteral("Timeout"), qint32(300000));
            if (pUseSSL)
                client->setConnectorProperty(QStringLiteral("UseSSL"), true);
            // Proxy details are set only when the proxy is enabled. Each empty detail is left
            // untouched rather than set to "".
            if (pUseProxy) {
                client->setConnectorProperty(QStringLiteral("UseProxy"), true);
                if (!pProxyPassword.isEmpty())
                    client->setConnectorProperty(QStringLiteral("ProxyPassword"), pProxyPassword);
                if (!pProxyPort.isEmpty())
                    client->setConnectorProperty(QStringLiteral("ProxyPort"), pProxyPort);
                if (!pProxyServer.isEmpty())
                    client->setConnectorProperty(QStringLiteral("ProxyServer"), pProxyServer);
                if (!pProxyUser.isEmpty())
                    client->setConnectorProperty(QStringLiteral("ProxyUser"), pProxyUser);
            }
            client->mssoapinit(pWsdlUrl, pServiceName, port);
            return client;
        } catch (Com::ComError &error) {
            // The URL is redacted before it enters the message. The bare throw rethrows the same
            // error object, keeping its number with the longer description.
            error.setDescription(error.description() + QStringLiteral("\r\nWdslUrl : ")
                                 + Soap::redactUrl(pWsdlUrl) + QStringLiteral("\r\nServiceName : ")
                                 + pServiceName + QStringLiteral("\r\nClass : ") + port);
            throw;
        }
    });
}

QString APIUserNameGet()
{
    constexpr qsizetype MaxName = 99;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf can report no limit as -1. In that case a 16384-byte buffer is used for getpwuid_r.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    QString name;
    // The password entry of the effective user is tried first. The call can fail, or find no entry
    // for the uid, and then the name stays empty.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_name)
        name = QString::fromLocal8Bit(found->pw_name);
    // Falls back to the login name. The buffer holds 99 characters plus the terminator, and when
    // getlogin_r fails the name stays "".
    if (name.isEmpty()) {
        char login[MaxName + 1] = {};
        if (getlogin_r(login, sizeof login) == 0)
            name = QString::fromLocal8Bit(login);
    }
    // Either source is cut to 99 characters, so a 120-character name comes back as its first 99.
    return name.left(MaxName);
}

} // namespace Dulverin::modFnc
