#pragma once

#include "platform/com/ComError.h"

#include <QString>

// Errors of the SOAP client. Every failure of a call raises one of these numbers; none is ever
// turned into an empty reply. Descriptions name the address (without any password in it) and
// never hold a request body or a credential.
namespace Soap {

enum SoapErrorNumber : qint32 {
    ErrConnection = 5400,     // refused, unresolvable, dropped or otherwise failed connection
    ErrTimeout = 5401,        // no complete reply within the connector's time-out
    ErrTls = 5402,            // TLS hand-shake or certificate verification failed
    ErrHttpStatus = 5403,     // an HTTP status other than 200 without a SOAP Fault
    ErrFault = 5404,          // the service answered with a SOAP Fault
    ErrBadReply = 5405,       // a reply that is no SOAP envelope, or lacks the operation's wrapper
    ErrTooLarge = 5406,       // a reply or service description longer than the size limit
    ErrRedirect = 5407,       // a redirect to another host, or too many redirects
    ErrBadWsdl = 5410,        // a service description that cannot be read
    ErrNoService = 5411,      // the named (or any) service is not in the description
    ErrNoPort = 5412,         // the named (or any) port is not in the service
    ErrUnsupported = 5413,    // a binding the client does not speak (not SOAP over HTTP, rpc)
    ErrNotInitialised = 5414, // an operation called before mssoapinit succeeded
    ErrBadProperty = 5420,    // an unknown property name or a value of the wrong kind
};

// Sources of the errors: the client itself and its HTTP connector.
inline const QString SourceClient = QStringLiteral("SoapClient");
inline const QString SourceConnector = QStringLiteral("Connector");

Com::ComError soapError(qint32 number, const QString &description,
                        const QString &source = SourceClient);

// The address with any password of its user information left out, for error texts.
QString redactUrl(const QString &url);

} // namespace Soap
