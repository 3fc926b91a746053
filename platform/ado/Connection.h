#pragma once

#include <QSet>
#include <QString>
#include <memory>

namespace ADODB {

class Recordset;

enum ObjectStateEnum : qint32 { adStateClosed = 0, adStateOpen = 1 };
enum CursorLocationEnum : qint32 { adUseServer = 2, adUseClient = 3 };

// An ADO connection over Qt SQL. Make it with std::make_shared: the recordsets it gives keep
// it as their active connection. Everything runs on the thread that made it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString ConnectionString() const { return m_connectionString; }
    // 3705 while the connection is open.
    void setConnectionString(const QString &text);
    qint32 CursorLocation() const { return m_cursorLocation; }
    // adUseServer (2) or adUseClient (3); anything else raises 3001.
    void setCursorLocation(qint32 location);
    qint32 State() const;

    // Opens the data source of `connectionString` (or of ConnectionString when empty; a given
    // one becomes ConnectionString). A non-empty user or password overrides the string's own;
    // options (-1 unspecified, 32 asynchronous) are accepted and ignored. An SQLite file must
    // exist: opening never makes a new database. Errors never quote the string or password.
    void Open(const QString &connectionString = {}, const QString &userId = {},
              const QString &password = {}, qint32 options = -1);
    // Runs the statement as given. A statement that returns rows gives an open recordset on its
    // first row (with the connection's cursor location); any other a closed one. Its errors
    // name "ADODB.Connection" as their source.
    std::shared_ptr<Recordset> Execute(const QString &commandText, qint32 options = -1);
    // Server-side recordsets open on this connection close with it; client-side ones keep
    // their rows.
    void Close();

    // The Qt connection name while open.
    const QString &databaseName() const { return m_databaseName; }

private:
    friend class Recordset;
    // Server-side recordsets reading on this connection, closed before it closes.
    void attach(Recordset *recordset) { m_serverRecordsets.insert(recordset); }
    void detach(Recordset *recordset) { m_serverRecordsets.remove(recordset); }

    void release();

    QString m_connectionString;
    qint32 m_cursorLocation = adUseServer;
    QString m_databaseName;
    QSet<Recordset *> m_serverRecordsets;
};

} // namespace ADODB
