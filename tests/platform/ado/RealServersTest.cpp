/*
 * Runs the ADO Connection against live servers: a PostgreSQL cluster started by the support code,
 * and an ODBC data source registered over a SQLite file that Qt's own driver builds here. The
 * PostgreSQL case first opens a good connection string with extra options and checks how a failing
 * query is reported. It then feeds option values that carry quoted host and port text and expects
 * each open to fail. The ODBC case opens one file through several connection string shapes and
 * reads the same row back each time. Each failing call is caught by errorOf and checked by its
 * number, source and description.
 */
#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/OdbcDataSource.h"
#include "tests/support/PostgresCluster.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ADODB;
using TestSupport::errorOf;

namespace {

// Runs sql on the connection and returns the first column of the current row as text, so it suits
// single-value queries.
QString firstValue(const std::shared_ptr<Connection> &connection, const QString &sql)
{
    return connection->Execute(sql)->Fields().Item(0).Value().toString();
}

} // namespace

// Against a real PostgreSQL server: options reach it, but no option value can add keywords
// of its own. The cases point Data Source nowhere and smuggle the real server's socket into
// an option: before, the smuggled host and port won and the connection succeeded.
TEST(RealPostgres, OptionValuesCannotAddKeywords)
{
    TestSupport::PostgresCluster cluster;
    // Missing server software skips the test, while a server that was found but did not start
    // fails it.
    if (cluster.unavailable())
        GTEST_SKIP() << cluster.problem().toStdString();
    ASSERT_TRUE(cluster.isRunning()) << cluster.problem().toStdString();
    const QString socket = cluster.socketFolder();
    // Data Source is the cluster's socket folder, so the connection goes through the local socket
    // and not a network host.
    const QString real = QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=postgres;"
                                        "User ID=%3;")
                             .arg(socket)
                             .arg(cluster.port())
                             .arg(cluster.user());
    {
        auto connection = std::make_shared<Connection>();
        // Both options come after the known keywords, so a result of 42 shows that extra options
        // pass through without breaking the connection.
        connection->Open(real + QStringLiteral("sslmode=disable;connect_timeout=5"));
        EXPECT_EQ(firstValue(connection, QStringLiteral("SELECT 6 * 7")), QStringLiteral("42"));
        const Com::ComError failed = errorOf([&] { connection->Execute(QStringLiteral("SELECT * FROM missing")); });
        EXPECT_EQ(failed.number(), ErrCommandFailed);
        EXPECT_EQ(failed.source(), QStringLiteral("ADODB.Connection Connection.Execute() "));
        EXPECT_TRUE(failed.description().contains(QStringLiteral("missing"))) << failed.what();
    }

    // Host /nonexistent on port 1 cannot be reached, so any open that succeeded would have taken
    // its host and port from the option text.
    const QString nowhere = QStringLiteral("Provider=PostgreSQL;Data Source=/nonexistent;Port=1;"
                                           "Initial Catalog=postgres;User ID=%1;")
                                .arg(cluster.user());
    const QString there = QStringLiteral("host=%1 port=%2").arg(socket).arg(cluster.port());
    // Each value wraps the real host and port in a different quoting form: single quotes, double
    // quotes, doubled single quotes with a trailing extra pair, and a backslash before a quote.
    const QStringList smuggled = {
        QStringLiteral("sslmode='disable %1'").arg(there),
        QStringLiteral("sslmode=\"disable %1\"").arg(there),
        QStringLiteral("connect_timeout='5 %1'").arg(there),
        QStringLiteral("sslmode='disable'' %1 x=''y'").arg(there),
        QStringLiteral("sslmode=disable\\' %1").arg(there),
    };
    for (const QString &option : smuggled) {
        Connection connection;
        const Com::ComError refused = errorOf([&] { connection.Open(nowhere + option); });
        // ErrProviderFailed with the state left closed shows the hidden keywords stayed inside the
        // option value.
        EXPECT_EQ(refused.number(), ErrProviderFailed) << option.toStdString();
        EXPECT_EQ(connection.State(), adStateClosed) << option.toStdString();
    }
}

// Against a real ODBC data source: strings naming a DSN connect (Qt's driver used to receive
// "DSN=DSN=name"), so do driver strings, and user and password reach the driver inside the
// string.
TEST(RealOdbc, DataSourceNamesAndDriverStringsConnect)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sales.db"));
    {
        // The database handle and query live in an inner scope so both are destroyed before
        // removeDatabase drops the named connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES ('from the DSN')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    // Registers a DSN named sales over the file; its problem text is empty only when setup worked.
    TestSupport::OdbcDataSource source(QStringLiteral("sales"), file);
    ASSERT_TRUE(source.problem().isEmpty()) << source.problem().toStdString();

    struct Case {
        QString text;
        QString userId;
        QString password;
    };
    // The shapes are a bare DSN, a DSN with a provider and inline credentials, a DSN with user and
    // password passed as separate Open arguments, and a driver string naming the file directly.
    const QList<Case> cases = {
        {QStringLiteral("DSN=sales"), {}, {}},
        {QStringLiteral("Provider=MSDASQL;DSN=sales;User ID=ann;Password=pw"), {}, {}},
        {QStringLiteral("DSN=sales;Timeout=2000"), QStringLiteral("bob"), QStringLiteral("s3cret")},
        {QStringLiteral("Driver={%1};Database=%2").arg(TestSupport::OdbcDataSource::driverName(), file), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto connection = std::make_shared<Connection>();
        // The lambda turns a thrown ComError into a value and returns number 0 on success, so
        // ASSERT_EQ can print what() rather than let the exception leave the test. The driver
        // object lives only while Open runs.
        const Com::ComError error = [&] {
            const TestSupport::OdbcDataSource::DriverAllocations driver;
            try {
                connection->Open(c.text, c.userId, c.password);
            } catch (const Com::ComError &e) {
                return e;
            }
            return Com::ComError(0, QString());
        }();
        ASSERT_EQ(error.number(), 0) << error.what();
        EXPECT_EQ(firstValue(connection, QStringLiteral("SELECT v FROM t")), QStringLiteral("from the DSN"));
        // Errors after an ODBC open carry the same source text that the PostgreSQL case expects.
        EXPECT_EQ(errorOf([&] { connection->Execute(QStringLiteral("SELECT * FROM missing")); }).source(),
                  QStringLiteral("ADODB.Connection Connection.Execute() "));
    }
}
