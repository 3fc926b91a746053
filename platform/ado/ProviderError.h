#pragma once

#include "platform/com/ComError.h"

#include <QSqlError>
#include <QStringList>

namespace ADODB {

// An error reported by the data source, with the driver's own text. Any of `secrets` (the
// connection string, passwords) that the driver quoted is cut out of the description.
Com::ComError providerError(qint32 number, const QSqlError &error, const QString &source,
                            const QStringList &secrets = {});

} // namespace ADODB
