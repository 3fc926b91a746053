/*
 * Calls the server's profile service and turns its answers into catalog ids. Connection::of copies
 * the time-out, SSL and proxy settings of a synchronize object. GetAllNode applies those settings
 * to a new SOAP client and then calls the service. splitIds and catalogId are plain text rules
 * applied to the ids the user chooses.
 */
#include "designer/catalog/ProfileService.h"

#include "platform/com/Registry.h"
#include "platform/soap/SoapClient.h"
#include "sync/client/cSynchronize.h"

#include <QVariantList>
#include <limits>

namespace Halvane::ProfileService {

namespace {

constexpr qint32 MillisecondsPerSecond = 1000;
constexpr qint32 DefaultTimeoutMs = 300000;

} // namespace

Connection Connection::of(const Gorstel::cSynchronize &sync)
{
    Connection connection;
    // The seconds are widened to 64 bits before multiplying: 30 s gives 30000 ms, while 0, a
    // negative value or more than the qint32 maximum of milliseconds falls back to 300000.
    const qint64 timeout = qint64(sync.TimeOut()) * MillisecondsPerSecond;
    connection.timeoutMs = timeout > 0 && timeout <= std::numeric_limits<qint32>::max() ? qint32(timeout)
                                                                                        : DefaultTimeoutMs;
    // Any non-zero flag counts as on.
    connection.useSSL = sync.UseSSL() != 0;
    connection.useProxy = sync.UseProxy() != 0;
    connection.proxyServer = sync.ProxyServer();
    connection.proxyPort = sync.ProxyPort();
    connection.proxyUser = sync.ProxyUser();
    connection.proxyPassword = sync.ProxyPassword();
    return connection;
}

QString GetAllNode(const QString &url, const QString &user, const QString &password, const Connection &connection)
{
    const auto client = Com::Registry::create<Soap::SoapClient>(QStringLiteral("MSSOAP.SoapClient"));
    client->setConnectorProperty(QStringLiteral("Timeout"), connection.timeoutMs);
    if (connection.useSSL)
        client->setConnectorProperty(QStringLiteral("UseSSL"), true);
    if (connection.useProxy) {
        client->setConnectorProperty(QStringLiteral("UseProxy"), true);
        const std::initializer_list<std::pair<const char *, const QString *>> proxy = {
            {"ProxyServer", &connection.proxyServer},
            {"ProxyPort", &connection.proxyPort},
            {"ProxyUser", &connection.proxyUser},
            {"ProxyPassword", &connection.proxyPassword},
        };
        // A proxy property is set only when its text is not empty, so an empty port or user is
        // never passed to the client.
        for (const auto &[name, value] : proxy) {
            if (!value->isEmpty())
                client->setConnectorProperty(QString::fromLatin1(name), *value);
        }
    }
    // The connector properties are all set before mssoapinit loads the service description from
    // below the server URL.
    client->mssoapinit(url + QStringLiteral("/UsrSync/KorlidenPrf.WSDL"));
    // The user and password are the first two of the seven call arguments, and the reply is handed
    // back as text without parsing.
    return client
        ->invoke(QStringLiteral("GetAllNode"),
                 {user, password, false, false, QString(), QString(), QString()})
        .toString();
}

QStringList splitIds(const QString &ids)
{
    QStringList list = ids.split(QLatin1Char(','));
    // Example: "a,b," splits into a, b and an empty last part, which is dropped; "a,b" gives only
    // a, and an empty text gives no ids.
    list.removeLast();
    return list;
}

QString catalogId(const QString &serverId)
{
    QString id;
    for (const QChar character : serverId) {
        const char16_t unit = character.unicode();
        // Only ASCII 0-9, A-Z and a-z are kept, so "Ñu-12" becomes "u12" and a text of other
        // characters alone becomes empty.
        if ((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'))
            id.append(character);
    }
    return id;
}

} // namespace Halvane::ProfileService
