/*
 * Tests ConnectionString, which parses key=value text into pairs looked up without regard to case
 * and can write them back as text. Also tests mapToDriver, which turns those pairs into a
 * DataSource giving a Qt SQL driver, database, host, port, user, password and options. Failures
 * raise ComErrors, and the tests compare their numbers. errorNumberOf also checks that no
 * description quotes the test password text. The last test checks that values reach the PostgreSQL
 * options and the ODBC strings quoted, so each stays a single value.
 */
#include "platform/ado/AdoError.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/DataSource.h"
#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using namespace ADODB;

namespace {

// The number of the error a call raises; its description never quotes the password "pw".
qint32 errorNumberOf(const std::function<void()> &call)
{
    const Com::ComError error = TestSupport::errorOf(call);
    // The check reports any leak at the calling test and still returns the number for that test's
    // own comparison.
    EXPECT_FALSE(error.description().contains(QStringLiteral("pw"))) << error.what();
    return error.number();
}

} // namespace

TEST(ConnectionString, ParsesPairsQuotesAndBraces)
{
    struct Case {
        const char *text;
        const char *key;
        const char *value;
    };
    // In braces, a doubled }} stands for one }, so the Driver value runs to the single } before
    // ;DSN. Quotes escape by doubling. Spaces around keys and values are trimmed, a later key
    // replaces an earlier one (A=3), only the first = splits a pair, and empty segments are
    // skipped.
    const Case cases[] = {
        {"Provider=SQLite;Data Source=/tmp/a.db;", "data source", "/tmp/a.db"},
        {"  provider = SQLite ;  DATA SOURCE =  a b.db  ", "Data Source", "a b.db"},
        {"Data Source=\"a;b.db\";Mode=1", "Data Source", "a;b.db"},
        {"Password='it''s';User ID=x", "Password", "it's"},
        {"Password=\"say \"\"hi\"\"\" ;x=1", "Password", "say \"hi\""},
        {"Driver={SQL Server}};x};DSN=y", "Driver", "SQL Server};x"},
        {"Password=;User ID=bob", "Password", ""},
        {"A=1;B=2;a=3", "A", "3"},
        {"A=x=y;;", "A", "x=y"},
    };
    for (const Case &c : cases) {
        const ConnectionString cs = ConnectionString::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(cs.value(QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << c.text;
    }
    // The repeated key in other case replaces the value without adding a pair, so two pairs
    // remain.
    EXPECT_EQ(ConnectionString::parse(QStringLiteral("A=1;B=2;a=3")).pairs().size(), 2);
}

TEST(ConnectionString, RefusesMalformedTextWithoutQuotingIt)
{
    // The texts show an unclosed quote, a segment with no =, an empty key, text after a closing
    // quote and an unclosed brace. Each contains pw, which the error must not quote.
    for (const char *text : {"Data Source=\"abc;Password=pw", "Provider=SQLite;pw", "=pw",
                             "Password=\"pw\"x;", "Driver={pw"}) {
        EXPECT_EQ(errorNumberOf([&] { ConnectionString::parse(QString::fromUtf8(text)); }),
                  ErrBadConnectionString)
            << text;
    }
}

TEST(ConnectionString, RebuildKeepsUnknownKeysInOrderAndQuotesWhatNeedsIt)
{
    ConnectionString cs = ConnectionString::parse(
        QStringLiteral("Provider=SQLite;Cache=Shared;Data Source=a.db;Timeout=5"));
    // set matches the existing key regardless of case and keeps both its position and its original
    // spelling. Password is a new key, so it goes at the end.
    cs.set(QStringLiteral("data source"), QStringLiteral("x;y \"z\".db"));
    cs.set(QStringLiteral("Password"), QStringLiteral(" p "));
    const QString text = cs.toString();
    // Values holding ; or quotes, or with leading or trailing spaces, are wrapped in double quotes
    // with inner quotes doubled. Every pair, including the last, ends with ;.
    EXPECT_EQ(text, QStringLiteral("Provider=SQLite;Cache=Shared;Data Source=\"x;y \"\"z\"\".db\";"
                                   "Timeout=5;Password=\" p \";"));
    const ConnectionString again = ConnectionString::parse(text);
    EXPECT_EQ(again.value(QStringLiteral("Data Source")), QStringLiteral("x;y \"z\".db"));
    EXPECT_EQ(again.value(QStringLiteral("Password")), QStringLiteral(" p "));
    // remove also ignores case.
    cs.remove(QStringLiteral("PASSWORD"));
    EXPECT_FALSE(cs.contains(QStringLiteral("Password")));
}

TEST(DataSource, MapsProvidersToQtDrivers)
{
    struct Case {
        const char *text;
        const char *driver;
        const char *database;
        const char *host;
        int port;
        const char *user;
    };
    // Host and port split at a colon or a comma, or come from separate Host and Port keys. With no
    // Provider, Data Source maps to SQLite and DSN maps to ODBC. For ODBC, User ID and Password
    // are appended inside the ODBC string as UID and PWD, and host, port and user stay empty.
    const Case cases[] = {
        {"Provider=SQLite;Data Source=/d/a.db", "QSQLITE", "/d/a.db", "", -1, ""},
        {"Provider=sqlite3;Database=:memory:", "QSQLITE", ":memory:", "", -1, ""},
        {"Provider=QSQLITE;Data Source=b.db", "QSQLITE", "b.db", "", -1, ""},
        {"Data Source=c.db", "QSQLITE", "c.db", "", -1, ""},
        {"Provider=PostgreSQL;Data Source=db.local:5433;Initial Catalog=sales;User ID=ann",
         "QPSQL", "sales", "db.local", 5433, "ann"},
        {"Provider=PGSQL;Server=h,6000;Database=d;UID=bob", "QPSQL", "d", "h", 6000, "bob"},
        {"Provider=QPSQL;Host=h;Port=7000;Database=d;User=cy", "QPSQL", "d", "h", 7000, "cy"},
        {"Provider=MSDASQL;DSN=sales;User ID=dan;Password=pw", "QODBC", "sales;UID=dan;PWD=pw;", "", -1, ""},
        {"DSN=sales", "QODBC", "sales;", "", -1, ""},
        {"DSN={my sales};Timeout=5", "QODBC", "{my sales};Timeout=5;", "", -1, ""},
        {"Driver={SQLite3 ODBC Driver};Database=/d/a.db", "QODBC",
         "Driver={SQLite3 ODBC Driver};Database=/d/a.db;", "", -1, ""},
    };
    for (const Case &c : cases) {
        const DataSource target = mapToDriver(ConnectionString::parse(QString::fromUtf8(c.text)));
        EXPECT_EQ(target.driver, QString::fromUtf8(c.driver)) << c.text;
        EXPECT_EQ(target.databaseName, QString::fromUtf8(c.database)) << c.text;
        EXPECT_EQ(target.host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(target.port, c.port) << c.text;
        EXPECT_EQ(target.userName, QString::fromUtf8(c.user)) << c.text;
    }
}

TEST(DataSource, PassesOnlyKnownPostgresOptionsAndLetsArgumentsOverride)
{
    // Only recognised options such as sslmode pass, single-quoted, and connect_timeout='15' is
    // added. requiressl and service are dropped. The user and password arguments override User ID
    // and Password; without them, the string's values are kept.
    const DataSource target = mapToDriver(
        ConnectionString::parse(QStringLiteral(
            "Provider=PostgreSQL;Server=h;Database=d;User ID=a;Password=pw;sslmode=require;"
            "requiressl=0;service=evil")),
        QStringLiteral("other"), QStringLiteral("secret"));
    EXPECT_EQ(target.connectOptions, QStringLiteral("sslmode='require';connect_timeout='15'"));
    EXPECT_EQ(target.userName, QStringLiteral("other"));
    EXPECT_EQ(target.password, QStringLiteral("secret"));
    const DataSource kept = mapToDriver(ConnectionString::parse(
        QStringLiteral("Provider=PostgreSQL;Server=h;User ID=a;Password=pw")));
    EXPECT_EQ(kept.userName, QStringLiteral("a"));
    EXPECT_EQ(kept.password, QStringLiteral("pw"));
}

TEST(DataSource, UnknownProviderIsNotFound)
{
    // Neither an empty string nor a string with no Provider, Data Source or DSN maps to a driver.
    for (const char *text : {"Provider=Oracle;Data Source=x;Password=pw", "", "User ID=a;Password=pw",
                             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c.mdb"}) {
        EXPECT_EQ(errorNumberOf([&] { mapToDriver(ConnectionString::parse(QString::fromUtf8(text))); }),
                  adoNumber(adErrProviderNotFound))
            << text;
    }
    // These pin the exact numbers that adoNumber yields, which is what scripts see in Err.Number.
    EXPECT_EQ(adoNumber(adErrProviderNotFound), -2146824582);
    EXPECT_EQ(adoNumber(adErrObjectClosed), -2146824584);
}

// Values reach the drivers quoted by their rules: none can end early and add a keyword
// ("host=", "hostaddr=", "port=" for PostgreSQL; "DSN=", "Database=" for ODBC).
TEST(DataSource, ValuesCannotAddKeywords)
{
    struct Case {
        const char *text;
        const char *userId;
        const char *password;
        const char *expected; // the connect options (PostgreSQL) or the ODBC string
    };
    // A doubled quote inside the connection string becomes one ', which the PostgreSQL options
    // then escape as \'. A backslash is doubled before a quote is escaped. For ODBC, the user and
    // password go into braces with } doubled. A quoted User ID is re-braced, and braces that no
    // value needs are dropped.
    const Case cases[] = {
        {R"(Provider=PostgreSQL;Server=h;sslmode='disable host=evil.example')", "", "",
         R"(sslmode='disable host=evil.example';connect_timeout='15')"},
        {R"(Provider=PostgreSQL;Server=h;connect_timeout="5 hostaddr=10.0.0.1 port=1")", "", "",
         R"(connect_timeout='5 hostaddr=10.0.0.1 port=1')"},
        {R"(Provider=PostgreSQL;Server=h;sslmode='a'' host=x ''')", "", "",
         R"(sslmode='a\' host=x \'';connect_timeout='15')"},
        {R"(Provider=PostgreSQL;Server=h;sslmode=a\' host=x)", "", "",
         R"(sslmode='a\\\' host=x';connect_timeout='15')"},
        {"DSN=sales", "u;DSN=other", "p}w;Database=x", "sales;UID={u;DSN=other};PWD={p}}w;Database=x};"},
        {R"(Driver={SQLite3};Database=a.db;User ID="a;b")", "", "", "Driver=SQLite3;Database=a.db;UID={a;b};"},
    };
    for (const Case &c : cases) {
        const DataSource target = mapToDriver(ConnectionString::parse(QString::fromUtf8(c.text)),
                                              QString::fromUtf8(c.userId), QString::fromUtf8(c.password));
        const bool postgres = target.driver == QLatin1String("QPSQL");
        EXPECT_EQ(postgres ? target.connectOptions : target.databaseName, QString::fromUtf8(c.expected)) << c.text;
        // For ODBC the user and password live only inside the string, so the separate fields must
        // stay empty.
        if (!postgres) {
            EXPECT_TRUE(target.userName.isEmpty() && target.password.isEmpty()) << c.text;
        }
    }
}
