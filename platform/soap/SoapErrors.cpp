/*
 * Builds client errors and strips the password from an address before it goes into an error text;
 * an address that does not parse, or has no password, comes back unchanged.
 */
#include "platform/soap/SoapErrors.h"

#include <QUrl>

namespace Soap {

Com::ComError soapError(qint32 number, const QString &description, const QString &source)
{
    return Com::ComError(number, description, source);
}

QString redactUrl(const QString &url)
{
    QUrl parsed(url);
    if (!parsed.isValid() || parsed.password().isEmpty())
        return url;
    parsed.setPassword(QString());
    return parsed.toString();
}

} // namespace Soap
