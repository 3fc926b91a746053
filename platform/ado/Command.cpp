/*
 * Passes the command text to the connection's Execute. It raises an invalid-connection error when
 * no connection is set or the connection is not open.
 */
#include "platform/ado/Command.h"

#include "platform/ado/AdoError.h"
#include "platform/com/Trail.h"

namespace ADODB {

std::shared_ptr<Recordset> Command::Execute(qint32 options)
{
    return Com::trail(u" Command.Execute() ", [&] {
        if (!m_connection || m_connection->State() != adStateOpen)
            throw adoError(adErrInvalidConnection, QStringLiteral("ADODB.Command"));
        return m_connection->Execute(m_commandText, options);
    });
}

} // namespace ADODB
