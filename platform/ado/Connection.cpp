/*
 * Opens and closes a Qt SQL connection registered under a unique name, and hands statements to
 * Recordset. Open parses the connection string and maps it to a driver with mapToDriver. It checks
 * that an SQLite file exists and is a database, and only on success stores the Qt connection name,
 * which State reads as open versus closed. Execute makes a recordset that holds this connection
 * through shared_from_this, so the object must be owned by a shared_ptr. Server-side recordsets
 * register through attach and detach; release closes them before removing the Qt connection, on
 * Close and in the destructor.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/DataSource.h"
#include "platform/ado/ProviderError.h"
#include "platform/ado/Recordset.h"
#include "platform/com/Trail.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace ADODB {

namespace {

const QString &source()
{
    static const QString name = QStringLiteral("ADODB.Connection");
    return name;
}

// SQLite reads a file only when a statement first needs it: read the schema now, so that a file
// that is no database fails to open instead of failing later.
QSqlError checkSqliteFile(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // A file with an empty schema still passes, because a query that returns no rows is not an
    // error; a file that is not a database fails here.
    if (query.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")))
        return {};
    return query.lastError();
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    // release only acts on what is present, so the destructor works whether or not Open ever
    // succeeded.
    release();
}

void Connection::setConnectionString(const QString &text)
{
    Com::trail(u" Connection.ConnectionString() ", [&] {
        if (State() == adStateOpen)
            throw adoError(adErrObjectOpen, source());
        m_connectionString = text;
    });
}

void Connection::setCursorLocation(qint32 location)
{
    Com::trail(u" Connection.CursorLocation() ", [&] {
        if (location != adUseServer && location != adUseClient)
            throw adoError(adErrInvalidArgument, source());
        m_cursorLocation = location;
    });
}

qint32 Connection::State() const
{
    // The name is set only after a successful open and cleared by release, so a failed Open leaves
    // the state closed.
    return m_databaseName.isEmpty() ? adStateClosed : adStateOpen;
}

void Connection::Open(const QString &connectionString, const QString &userId,
                      const QString &password, qint32 /*options*/)
{
    Com::trail(u" Connection.Open() ", [&] {
        if (State() == adStateOpen)
            throw adoError(adErrObjectOpen, source());
        // A given string replaces the stored one before parsing, so it stays as ConnectionString
        // even when Open then fails.
        if (!connectionString.isEmpty())
            m_connectionString = connectionString;
        const ADODB::ConnectionString parsed = ADODB::ConnectionString::parse(m_connectionString);
        const DataSource target = mapToDriver(parsed, userId, password);
        if (!QSqlDatabase::isDriverAvailable(target.driver))
            throw adoError(adErrProviderNotFound, source());
        // Checked before addDatabase because SQLite would create an empty file for a missing path;
        // ":memory:" names no file and is let through.
        if (target.driver == QLatin1String("QSQLITE") &&
            target.databaseName != QLatin1String(":memory:") &&
            !QFileInfo(target.databaseName).isFile()) {
            throw Com::ComError(
                ErrProviderFailed,
                target.databaseName.isEmpty()
                    ? QStringLiteral("No database file is given (Data Source).")
                    : QStringLiteral("The database file \"%1\" does not exist.").arg(target.databaseName),
                source());
        }
        // A fresh UUID name keeps each Connection's Qt registration apart, since addDatabase with
        // an existing name would replace that connection.
        const QString name = QStringLiteral("ado-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlError failure;
        {
            // db lives in this block so no QSqlDatabase handle still refers to the name when
            // removeDatabase runs below; Qt warns when a connection in use is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, name);
            db.setDatabaseName(target.databaseName);
            db.setHostName(target.host);
            db.setPort(target.port);
            db.setUserName(target.userName);
            db.setPassword(target.password);
            db.setConnectOptions(target.connectOptions);
            if (!db.open())
                failure = db.lastError();
            else if (target.driver == QLatin1String("QSQLITE"))
                failure = checkSqliteFile(db);
            if (failure.isValid())
                db.close();
        }
        if (failure.isValid()) {
            QSqlDatabase::removeDatabase(name);
            // The stored string, the mapped password, the given password and the string's own
            // Password/PWD are all cut from the driver's text.
            throw providerError(ErrProviderFailed, failure, source(),
                                {m_connectionString, target.password, password,
                                 parsed.value({"Password", "PWD"})});
        }
        m_databaseName = name;
    });
}

std::shared_ptr<Recordset> Connection::Execute(const QString &commandText, qint32 /*options*/)
{
    return Com::trail(u" Connection.Execute() ", [&] {
        if (State() != adStateOpen)
            throw adoError(adErrInvalidConnection, source());
        // The statement is the connection's: its errors name the connection, not the
        // recordset made for its rows.
        auto recordset = std::make_shared<Recordset>();
        // Copied before openRows, which reads it to choose between keeping the query open and
        // copying every row.
        recordset->setCursorLocation(m_cursorLocation);
        // Set before openRows, which executes on m_connection.
        recordset->m_connection = shared_from_this();
        recordset->openRows(commandText, source());
        return recordset;
    });
}

void Connection::Close()
{
    Com::trail(u" Connection.Close() ", [&] {
        if (State() != adStateOpen)
            throw adoError(adErrObjectClosed, source());
        release();
    });
}

void Connection::release()
{
    // Queries must go before their database connection does.
    const QSet<Recordset *> open = std::exchange(m_serverRecordsets, {});
    // The set is taken out first: connectionClosed drops each recordset's query, so its later
    // release skips detach and never edits the set being iterated.
    for (Recordset *recordset : open)
        recordset->connectionClosed();
    if (m_databaseName.isEmpty())
        return;
    // database(name, false) finds the connection without reopening it; it is closed before
    // removeDatabase drops it.
    QSqlDatabase::database(m_databaseName, false).close();
    // Clearing the name here is what makes State report closed.
    QSqlDatabase::removeDatabase(std::exchange(m_databaseName, {}));
}

} // namespace ADODB
