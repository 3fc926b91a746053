#pragma once

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QString>
#include <memory>

namespace ADODB {

// A statement to run on a connection.
class Command {
public:
    std::shared_ptr<Connection> ActiveConnection() const { return m_connection; }
    void setActiveConnection(std::shared_ptr<Connection> connection) { m_connection = std::move(connection); }
    QString CommandText() const { return m_commandText; }
    void setCommandText(const QString &text) { m_commandText = text; }

    // Runs CommandText as the connection's Execute does; 3709 without an open connection.
    std::shared_ptr<Recordset> Execute(qint32 options = -1);

private:
    std::shared_ptr<Connection> m_connection;
    QString m_commandText;
};

} // namespace ADODB
