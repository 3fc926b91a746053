#include "platform/ado/DataSource.h"

#include "platform/ado/AdoError.h"

#include <QStringList>

namespace ADODB {

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *candidate) {
        return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
    });
}

void splitPort(DataSource &target)
{
    const qsizetype at = std::max(target.host.lastIndexOf(QLatin1Char(':')),
                                  target.host.lastIndexOf(QLatin1Char(',')));
    if (at < 0)
        return;
    bool ok = false;
    const int port = target.host.mid(at + 1).trimmed().toInt(&ok);
    if (!ok)
        return;
    target.port = port;
    target.host = target.host.left(at).trimmed();
}

DataSource postgres(const ConnectionString &cs)
{
    DataSource target;
    target.driver = QStringLiteral("QPSQL");
    target.host = cs.value({"Data Source", "Server", "Host"});
    splitPort(target);
    bool ok = false;
    const int port = cs.value(QStringLiteral("Port")).toInt(&ok);
    if (ok)
        target.port = port;
    target.databaseName = cs.value({"Initial Catalog", "Database"});
    target.userName = cs.value({"User ID", "UID", "User"});
    target.password = cs.value({"Password", "PWD"});
    QStringList options;
    for (const char *key : {"sslmode", "connect_timeout"}) {
        if (cs.contains(QLatin1String(key)))
            options << QLatin1String(key) + QLatin1Char('=') + cs.value(QLatin1String(key));
    }
    if (!cs.contains(QStringLiteral("connect_timeout")))
        options << QStringLiteral("connect_timeout=15");
    target.connectOptions = options.join(QLatin1Char(';'));
    return target;
}

DataSource odbc(ConnectionString cs)
{
    DataSource target;
    target.driver = QStringLiteral("QODBC");
    target.userName = cs.value(QStringLiteral("User ID"));
    target.password = cs.value(QStringLiteral("Password"));
    for (const char *key : {"Provider", "User ID", "Password"})
        cs.remove(QLatin1String(key));
    target.databaseName = cs.toOdbcString();
    return target;
}

} // namespace

DataSource mapToDriver(const ConnectionString &connection, const QString &userId,
                       const QString &password)
{
    const QString provider = connection.value(QStringLiteral("Provider"));
    DataSource target;
    if (isOneOf(provider, {"SQLite", "SQLite3", "QSQLITE"}) ||
        (provider.isEmpty() && !connection.contains(QStringLiteral("DSN")) &&
         !connection.contains(QStringLiteral("Driver")) &&
         !connection.value({"Data Source", "Database"}).isEmpty())) {
        target.driver = QStringLiteral("QSQLITE");
        target.databaseName = connection.value({"Data Source", "Database"});
    } else if (isOneOf(provider, {"PostgreSQL", "PGSQL", "QPSQL", "PostgreSQL OLE DB Provider"})) {
        target = postgres(connection);
    } else if (isOneOf(provider, {"MSDASQL", "MSDASQL.1", "QODBC"}) ||
               (provider.isEmpty() && (connection.contains(QStringLiteral("DSN")) ||
                                       connection.contains(QStringLiteral("Driver"))))) {
        target = odbc(connection);
    } else {
        throw adoError(adErrProviderNotFound, QStringLiteral("ADODB.Connection"));
    }
    if (!userId.isEmpty())
        target.userName = userId;
    if (!password.isEmpty())
        target.password = password;
    return target;
}

} // namespace ADODB
