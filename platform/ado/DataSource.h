#pragma once

#include "platform/ado/ConnectionString.h"

#include <QString>

namespace ADODB {

// Where a connection string leads: a Qt SQL driver and what it needs.
struct DataSource {
    QString driver; // "QSQLITE", "QPSQL" or "QODBC"
    QString databaseName;
    QString host;
    int port = -1;
    QString userName; // both empty for QODBC, whose string holds them
    QString password;
    QString connectOptions;
};

// Maps an OLE DB connection string to a Qt driver:
// - Provider SQLite/SQLite3/QSQLITE, or no Provider, DSN or Driver but a Data Source: QSQLITE
//   with Data Source (or Database) as the file (":memory:" allowed). This is the default.
// - Provider PostgreSQL/PGSQL/QPSQL: QPSQL; Data Source/Server/Host as host (a ":port" or
//   ",port" suffix allowed), Port, Initial Catalog/Database, User ID/UID/User, Password/PWD;
//   of the other keys only sslmode and connect_timeout reach the driver (15 s when not given),
//   quoted, so that no value can add a keyword.
// - Provider MSDASQL/QODBC, or no Provider with DSN= or Driver=: QODBC, given the string
//   without Provider as its ODBC connection string (values braced where ODBC needs it), the
//   user and password as its UID and PWD; a DSN string without its "DSN=", which Qt adds.
// Anything else raises 3706 (provider not found). A non-empty user or password overrides the
// string's own.
DataSource mapToDriver(const ConnectionString &connection, const QString &userId = {},
                       const QString &password = {});

} // namespace ADODB
