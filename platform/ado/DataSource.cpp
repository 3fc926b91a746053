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

// A value in libpq's conninfo form: single-quoted, with \ and ' escaped, so that a value can
// never end early and add keywords of its own ("disable host=elsewhere").
QString pqQuoted(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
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
            options << QLatin1String(key) + QLatin1Char('=') + pqQuoted(cs.value(QLatin1String(key)));
    }
    if (!cs.contains(QStringLiteral("connect_timeout")))
        options << QStringLiteral("connect_timeout='15'");
    target.connectOptions = options.join(QLatin1Char(';'));
    return target;
}

// Qt's ODBC driver takes a string naming neither a driver nor a server as a data source name
// and puts "DSN=" before it; it appends the user and password unquoted. So a DSN string goes
// to it without its "DSN=" key, and the user and password go inside the string, braced as
// ODBC values are, and never through Qt.
DataSource odbc(ConnectionString cs, const QString &userId, const QString &password)
{
    DataSource target;
    target.driver = QStringLiteral("QODBC");
    const QString user = userId.isEmpty() ? cs.value(QStringLiteral("User ID")) : userId;
    const QString secret = password.isEmpty() ? cs.value(QStringLiteral("Password")) : password;
    for (const char *key : {"Provider", "User ID", "Password"})
        cs.remove(QLatin1String(key));
    if (!user.isEmpty())
        cs.set(QStringLiteral("UID"), user);
    if (!secret.isEmpty())
        cs.set(QStringLiteral("PWD"), secret);
    const bool named = !cs.contains(QStringLiteral("Driver")) && !cs.contains(QStringLiteral("Server"))
                       && cs.contains(QStringLiteral("DSN"));
    if (!named) {
        target.databaseName = cs.toOdbcString();
        return target;
    }
    ConnectionString rest = cs;
    rest.remove(QStringLiteral("DSN"));
    ConnectionString name;
    name.set(QStringLiteral("DSN"), cs.value(QStringLiteral("DSN")));
    const QString dsn = name.toOdbcString();
    target.databaseName = dsn.mid(dsn.indexOf(QLatin1Char('=')) + 1) + rest.toOdbcString();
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
        return odbc(connection, userId, password);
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
