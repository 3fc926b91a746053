/*
 * Builds a provider error from a QSqlError: the database text is prefixed with the driver text
 * unless it already contains it. Each non-empty secret is replaced by ***, and a fixed message is
 * used when no text remains.
 */
#include "platform/ado/ProviderError.h"

namespace ADODB {

Com::ComError providerError(qint32 number, const QSqlError &error, const QString &source,
                            const QStringList &secrets)
{
    QString text = error.databaseText().trimmed();
    const QString driverText = error.driverText().trimmed();
    if (text.isEmpty())
        text = driverText;
    else if (!driverText.isEmpty() && !text.contains(driverText))
        text = driverText + QStringLiteral(": ") + text;
    for (const QString &secret : secrets) {
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    }
    if (text.isEmpty())
        text = QStringLiteral("The data source reported an error.");
    return Com::ComError(number, text, source);
}

} // namespace ADODB
