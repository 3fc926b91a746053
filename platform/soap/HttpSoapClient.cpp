/*
 * Implements the HTTP SOAP client's properties and calls. Connector properties live in a
 * ConnectorSettings that mssoapinit and invoke pass to the connector. mssoapinit fetches the
 * service description, conditionally when a process-wide cache holds its entity tag, and binds a
 * port. invoke needs that port: it checks the operation and the argument count, builds the
 * envelope, posts it and reads the reply.
 */
#include "platform/soap/HttpSoapClient.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/SoapErrors.h"

#include <QHash>

#include <mutex>

namespace Soap {

namespace {

bool is(const QString &name, const char *wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

bool flagOf(const QVariant &value, const QString &name)
{
    // Text is trimmed, then matched against "true" or "false" in any case, or else read as a
    // number where any non-zero value is true. So " 2 " sets the flag, "0" clears it and "on"
    // raises ErrBadProperty. Values of other kinds use QVariant's conversion.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw soapError(ErrBadProperty,
                            QStringLiteral("The property \"%1\" takes a flag").arg(name));
        return number != 0;
    }
    return value.toBool();
}

// The service descriptions fetched by this process, by address, with the entity tag their
// server gave them: while the server says a description is unchanged, it is neither sent nor
// read again.
class KeptDescriptions {
public:
    static KeptDescriptions &instance()
    {
        static KeptDescriptions kept;
        return kept;
    }
    // An address that was never kept gives an empty HttpReply, and its empty entity tag makes the
    // next GET unconditional.
    HttpReply find(const QString &url) const
    {
        const std::lock_guard lock(m_mutex);
        return m_kept.value(url);
    }
    void keep(const QString &url, const HttpReply &reply)
    {
        const std::lock_guard lock(m_mutex);
        // A reply without an entity tag cannot be revalidated, so it drops any older entry for the
        // address instead of leaving a stale tag to be sent.
        if (reply.etag.isEmpty())
            m_kept.remove(url);
        else
            m_kept.insert(url, reply);
    }

private:
    // Guards m_kept, because clients on different threads share the one instance.
    mutable std::mutex m_mutex;
    QHash<QString, HttpReply> m_kept;
};

[[noreturn]] void unknownProperty(const QString &name)
{
    throw soapError(ErrBadProperty, QStringLiteral("Unknown property \"%1\"").arg(name));
}

} // namespace

QVariant HttpSoapClient::ClientProperty(const QString &name) const
{
    if (!is(name, "ServerHTTPRequest"))
        unknownProperty(name);
    return m_serverHttpRequest;
}

void HttpSoapClient::setClientProperty(const QString &name, const QVariant &value)
{
    if (!is(name, "ServerHTTPRequest"))
        unknownProperty(name);
    m_serverHttpRequest = flagOf(value, name);
}

void HttpSoapClient::mssoapinit(const QString &wsdlUrl, const QString &serviceName,
                                const QString &port)
{
    // Cleared first, so a failure anywhere below leaves the client unbound, and invoke then raises
    // ErrNotInitialised instead of calling the previous port.
    m_port.reset();
    const QString where = redactUrl(wsdlUrl);
    KeptDescriptions &kept = KeptDescriptions::instance();
    // The cache is keyed by the address exactly as given, so the same description reached through
    // a differently written address is fetched again.
    const HttpReply known = kept.find(wsdlUrl);
    HttpReply reply = httpGet(wsdlUrl, m_settings, known.etag);
    // A 304 is accepted only when an entity tag was sent, and the kept body then stands in for the
    // reply. A 304 without a tag keeps its status and raises below.
    if (reply.status == 304 && !known.etag.isEmpty())
        reply = known;
    else if (reply.status == 200)
        kept.keep(wsdlUrl, reply);
    if (reply.status != 200)
        throw soapError(ErrHttpStatus, QStringLiteral("The service description %1 could not be "
                                                      "fetched: HTTP status %2")
                                           .arg(where).arg(reply.status),
                        SourceConnector);
    m_port = bindWsdl(reply.body, serviceName, port, where);
}

QVariant HttpSoapClient::ConnectorProperty(const QString &name) const
{
    if (is(name, "Timeout"))
        return m_timeout.isValid() ? m_timeout : QVariant(m_settings.timeoutMs);
    if (is(name, "UseSSL"))
        return m_settings.useSSL;
    if (is(name, "UseProxy"))
        return m_settings.useProxy;
    if (is(name, "ProxyServer"))
        return m_settings.proxyServer;
    if (is(name, "ProxyPort"))
        return m_settings.proxyPort;
    if (is(name, "ProxyUser"))
        return m_settings.proxyUser;
    if (is(name, "ProxyPassword"))
        return m_settings.proxyPassword;
    if (is(name, "MaxReplySize"))
        return m_settings.maxReplyBytes;
    unknownProperty(name);
}

void HttpSoapClient::setConnectorProperty(const QString &name, const QVariant &value)
{
    if (is(name, "Timeout")) {
        bool ok = false;
        const double ms = value.toDouble(&ok);
        // Any value that QVariant converts to a double is taken, including text such as "2500".
        if (!ok)
            throw soapError(ErrBadProperty, QStringLiteral("The property \"Timeout\" takes a number "
                                                           "of milliseconds"));
        m_timeout = value;
        m_settings.timeoutMs = ms;
    } else if (is(name, "UseSSL")) {
        m_settings.useSSL = flagOf(value, name);
    } else if (is(name, "UseProxy")) {
        m_settings.useProxy = flagOf(value, name);
    } else if (is(name, "ProxyServer")) {
        m_settings.proxyServer = value.toString();
    } else if (is(name, "ProxyPort")) {
        m_settings.proxyPort = value.toString();
    } else if (is(name, "ProxyUser")) {
        m_settings.proxyUser = value.toString();
    } else if (is(name, "ProxyPassword")) {
        m_settings.proxyPassword = value.toString();
    } else if (is(name, "MaxReplySize")) {
        bool ok = false;
        const qint64 bytes = value.toLongLong(&ok);
        // Zero, negatives and text that is not a whole number are refused, so both "0" and "1.5"
        // raise ErrBadProperty.
        if (!ok || bytes <= 0)
            throw soapError(ErrBadProperty, QStringLiteral("The property \"MaxReplySize\" takes a "
                                                           "positive number of bytes"));
        m_settings.maxReplyBytes = bytes;
    } else {
        unknownProperty(name);
    }
}

QVariant HttpSoapClient::invoke(const QString &operationName, const QVariantList &arguments)
{
    if (!m_port)
        throw soapError(ErrNotInitialised, QStringLiteral("The SOAP client is not initialised: "
                                                          "call mssoapinit first"));
    const WsdlOperation *operation = m_port->operation(operationName);
    if (!operation)
        throw Com::ComError(Com::ErrNotSupported, Com::runtimeErrorText(Com::ErrNotSupported)
                                                      + QStringLiteral(": ") + operationName,
                            SourceClient);
    // This check keeps buildRequest's indexed reads within arguments. An operation "Add" with two
    // parts, called with three arguments, raises "…: Add takes 2, not 3".
    if (arguments.size() != operation->inputParts.size())
        throw Com::ComError(Com::ErrWrongArguments,
                            Com::runtimeErrorText(Com::ErrWrongArguments)
                                + QStringLiteral(": %1 takes %2, not %3")
                                      .arg(operationName)
                                      .arg(operation->inputParts.size())
                                      .arg(arguments.size()),
                            SourceClient);
    // UseSSL switches the scheme at each call, so setting it after mssoapinit still takes effect,
    // and the port's bound address is left as it is.
    const QString endpoint = m_settings.useSSL ? withHttps(m_port->endpoint) : m_port->endpoint;
    const HttpReply reply = httpPost(endpoint, buildRequest(*operation, arguments),
                                     operation->soapAction, m_settings);
    return readReply(*operation, reply.status, reply.body, redactUrl(endpoint));
}

} // namespace Soap
