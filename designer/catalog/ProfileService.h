#pragma once

#include <QString>
#include <QStringList>

namespace Gorstel {
class cSynchronize;
}

// The server's profile service as the catalog window uses it: the list of the server's profiles,
// and the rules that turn the chosen server ids into catalog profile ids.
namespace Halvane::ProfileService {

// How the service is reached: the time-out, SSL and proxy of the server connection, as the
// server proxy applies them to its own calls.
struct Connection {
    qint32 timeoutMs = 300000;
    bool useSSL = false;
    bool useProxy = false;
    QString proxyServer;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;

    static Connection of(const Gorstel::cSynchronize &sync);
};

// The reply of "GetAllNode" for the user: the text of an XML document of the server's profiles.
// The user id and password go into the call alone, never into an error text.
QString GetAllNode(const QString &url, const QString &user, const QString &password, const Connection &connection);

// Each id ended by "," in the text of the chosen ids; what follows the last "," is not an id.
QStringList splitIds(const QString &ids);

// The catalog id of a server profile id: its ASCII letters and digits, in order.
QString catalogId(const QString &serverId);

} // namespace Halvane::ProfileService
