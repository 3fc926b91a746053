#pragma once

#include <QByteArray>
#include <QString>

// The HTTP side of the SOAP client, over libcurl. Every request starts from a reset easy handle
// (one per thread), and all share one process-wide connection cache (and DNS and TLS session
// caches), so a new client does not pay a new TCP or TLS hand-shake to a server it has reached
// before. TLS peer and host verification are always on.
namespace Soap {

inline constexpr qint64 DefaultMaxReplyBytes = 64 * 1024 * 1024;

struct ConnectorSettings {
    double timeoutMs = 30000;
    qint64 maxReplyBytes = DefaultMaxReplyBytes; // a longer reply or description raises
    bool useSSL = false;       // POST to the endpoint over https
    bool useProxy = false;     // false: a direct connection, whatever the environment says
    QString proxyServer;
    QString proxyPort;         // empty with a bare server name: DefaultProxyPort
    QString proxyUser;
    QString proxyPassword;
};

inline constexpr int DefaultProxyPort = 8080;

struct HttpReply {
    long status = 0;
    QByteArray body;
    QByteArray etag; // the entity tag the reply gives, when it gives one
};

// GET of a service description, with the same time-out, proxy and size limit as the calls.
// Redirects are followed within the address's own host only (the credentials of the address
// never go elsewhere), never from https down to http. Raises a Soap error for every transport
// failure and for a redirect to another host. With an entity tag the GET is conditional: a
// server whose description still carries it answers 304 without a body.
HttpReply httpGet(const QString &url, const ConnectorSettings &settings, const QByteArray &ifNoneMatch = {});

// POST of a SOAP 1.1 request. No redirects. Raises a Soap error for every transport failure;
// the HTTP status is the caller's to judge.
HttpReply httpPost(const QString &url, const QByteArray &body, const QString &soapAction,
                   const ConnectorSettings &settings);

// The address with its scheme made https (the port is kept when explicit).
QString withHttps(const QString &url);

} // namespace Soap
