/*
 * Drives the ADO Connection, Recordset, Command and Fields classes against a small SQLite file.
 * The fixture writes that file through QSqlDatabase alone, so a setup fault cannot come from the
 * code under test. Most tests open a Connection through the fixture's open helper and run SQL with
 * Execute or Recordset::Open. They then walk rows with MoveNext and MoveFirst while reading values
 * through one Fields reference. Several checks run once with a server cursor and once with a
 * client cursor, because only client recordsets count their rows and keep them after the
 * connection closes.
 */
#include "platform/ado/AdoError.h"
#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "tests/support/ComErrorTesting.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ADODB;
using TestSupport::errorOf;

namespace {

// A real SQLite file with a few typed rows, made without the layer under test.
class AdoTest : public ::testing::Test {
protected:
    // Runs before each test, so each test gets its own temporary folder and a fresh database.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The space in the file name makes the connection string's quoting of Data Source matter.
        m_file = m_dir.filePath(QStringLiteral("sales data.db"));
        {
            // The database and query sit in an inner scope so that removeDatabase runs only after
            // both are destroyed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(m_file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The first row holds typed values with a non-ASCII name and a two-byte blob. The
            // second holds an id past the 32-bit range, an empty name and a NULL blob, and the
            // third is NULL in every column. The empty table gives a result with columns but no
            // rows.
            for (const char *sql :
                 {"CREATE TABLE t (id INTEGER, price REAL, name TEXT, data BLOB, note TEXT)",
                  "INSERT INTO t VALUES (1, 2.5, 'ñandú', x'00ff', NULL)",
                  "INSERT INTO t VALUES (5000000000, -0.25, '', NULL, 'n')",
                  "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL)",
                  "CREATE TABLE empty (a INTEGER)"}) {
                ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    QString connectionString() const
    {
        // Quotes the path so the space in it stays part of Data Source.
        return QStringLiteral("Provider=SQLite;Data Source=\"%1\";").arg(m_file);
    }

    // Opens with empty arguments and -1, so the connection string set just before is the one used;
    // the cursor location is set first because it must be set before Open.
    std::shared_ptr<Connection> open(qint32 cursorLocation = adUseServer)
    {
        auto connection = std::make_shared<Connection>();
        connection->setCursorLocation(cursorLocation);
        connection->setConnectionString(connectionString());
        connection->Open(QString(), QString(), QString(), -1);
        return connection;
    }

    QTemporaryDir m_dir;
    QString m_file;
};

} // namespace

TEST_F(AdoTest, ValuesKeepTheirTypesAndNulls)
{
    // SCOPED_TRACE labels each failure with the cursor location of that pass.
    for (const qint32 location : {adUseServer, adUseClient}) {
        SCOPED_TRACE(location);
        auto connection = open(location);
        auto rs = connection->Execute(QStringLiteral("SELECT id, price, name, data, note FROM t ORDER BY rowid"));
        ASSERT_EQ(rs->State(), adStateOpen);
        // Taken once and read after every move: the same Fields reference reports the values of
        // the current row.
        const Fields &fields = rs->Fields();
        ASSERT_EQ(fields.Count(), 5);
        EXPECT_EQ(fields.Item(2).Name(), QStringLiteral("name"));
        EXPECT_FALSE(rs->Bof());

        EXPECT_EQ(fields.Item(0).Value().typeId(), QMetaType::Int);
        EXPECT_EQ(fields.Item(0).Value().toInt(), 1);
        EXPECT_EQ(fields.Item(1).Value().typeId(), QMetaType::Double);
        EXPECT_EQ(fields.Item(1).Value().toDouble(), 2.5);
        // Lookup by name ignores case, so "NAME" finds the column named name.
        EXPECT_EQ(fields.Item(QStringLiteral("NAME")).Value(), QVariant(QStringLiteral("ñandú")));
        EXPECT_EQ(fields.Item(3).Value().toByteArray(), QByteArray("\x00\xff", 2));
        EXPECT_TRUE(isNullValue(fields.Item(4).Value()));

        rs->MoveNext();
        // 5000000000 is above 2147483647, so the value comes back as Double rather than a 32-bit
        // Int.
        EXPECT_EQ(fields.Item(0).Value().typeId(), QMetaType::Double) << "beyond a Long";
        EXPECT_EQ(fields.Item(0).Value().toDouble(), 5000000000.0);
        EXPECT_EQ(fields.Item(2).Value().typeId(), QMetaType::QString);
        EXPECT_FALSE(isNullValue(fields.Item(2).Value())) << "'' is not NULL";
        EXPECT_TRUE(isNullValue(fields.Item(3).Value()));

        rs->MoveNext();
        for (qint32 i = 0; i < fields.Count(); ++i)
            EXPECT_TRUE(isNullValue(fields.Item(i).Value())) << i;

        // With three rows, the third move lands on EOF, where reading a value or moving again
        // raises adErrNoCurrentRecord.
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof());
        EXPECT_EQ(errorOf([&] { fields.Item(0).Value(); }).number(), adoNumber(adErrNoCurrentRecord));
        EXPECT_EQ(errorOf([&] { rs->MoveNext(); }).number(), adoNumber(adErrNoCurrentRecord));
        // The five fields are indexed 0 to 4, so index 5 is not found.
        EXPECT_EQ(errorOf([&] { fields.Item(5); }).number(), adoNumber(adErrItemNotFound));
        EXPECT_EQ(errorOf([&] { fields.Item(QStringLiteral("nope")); }).number(),
                  adoNumber(adErrItemNotFound));

        rs->MoveFirst();
        EXPECT_EQ(fields.Item(0).Value().toInt(), 1);
        // Only a client cursor knows the row count; a server cursor reports -1.
        EXPECT_EQ(rs->RecordCount(), location == adUseClient ? 3 : -1);
    }
}

TEST_F(AdoTest, EmptyResultsAndStatementsWithoutRows)
{
    auto connection = open(adUseClient);
    auto rs = connection->Execute(QStringLiteral("SELECT a FROM empty"));
    // With no rows, EOF and BOF are both true at once, yet the column list is still known.
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->Fields().Count(), 1);
    EXPECT_EQ(errorOf([&] { rs->Fields().Item(0).Value(); }).number(), adoNumber(adErrNoCurrentRecord));

    // A statement that returns no rows still yields a recordset object, but a closed one.
    auto none = connection->Execute(QStringLiteral("INSERT INTO empty VALUES (7)"));
    EXPECT_EQ(none->State(), adStateClosed);
    const Com::ComError closed = errorOf([&] { none->Eof(); });
    // The closed-object error is checked as a literal number and exact text rather than through
    // adoNumber.
    EXPECT_EQ(closed.number(), -2146824584);
    EXPECT_EQ(closed.description(), QStringLiteral("Operation is not allowed when the object is closed."));
    // Reading back 7 shows that the INSERT took effect.
    EXPECT_EQ(connection->Execute(QStringLiteral("SELECT a FROM empty"))->Fields().Item(0).Value().toInt(), 7);
}

TEST_F(AdoTest, ClientRowsOutliveTheirConnectionServerRowsDoNot)
{
    auto connection = open();
    auto client = std::make_shared<Recordset>();
    client->setCursorLocation(adUseClient);
    // Property names match without regard to case; the value is read back below as "initial fetch
    // size".
    client->setProperty(QStringLiteral("Initial Fetch Size"), 25);
    client->Open(QStringLiteral("SELECT name FROM t ORDER BY rowid"), connection, -1, -1, 32);
    auto server = connection->Execute(QStringLiteral("SELECT name FROM t ORDER BY rowid"));

    // A client recordset can leave its connection, while a server recordset that is still open
    // refuses with adErrObjectOpen.
    client->setActiveConnection(nullptr);
    EXPECT_EQ(errorOf([&] { server->setActiveConnection(nullptr); }).number(), adoNumber(adErrObjectOpen));
    // Closing and dropping the connection leaves the client rows readable but closes the server
    // recordset.
    connection->Close();
    connection.reset();

    EXPECT_EQ(client->Property(QStringLiteral("initial fetch size")).toInt(), 25);
    EXPECT_EQ(client->RecordCount(), 3);
    client->MoveNext();
    // The second row's name is an empty string, not NULL.
    EXPECT_EQ(client->Fields().Item(0).Value(), QVariant(QString(QLatin1String(""))));
    client->MoveFirst();
    EXPECT_EQ(client->Fields().Item(0).Value(), QVariant(QStringLiteral("ñandú")));

    EXPECT_EQ(server->State(), adStateClosed);
    EXPECT_EQ(errorOf([&] { server->Eof(); }).number(), adoNumber(adErrObjectClosed));
    EXPECT_EQ(errorOf([&] { server->Fields().Item(0).Value(); }).number(), adoNumber(adErrObjectClosed));
}

TEST_F(AdoTest, ErrorsNameTheProblemButNeverTheConnectionString)
{
    auto connection = open();
    // The description must carry SQLite's own message naming the table.
    const Com::ComError badSql = errorOf([&] { connection->Execute(QStringLiteral("SELECT * FROM missing")); });
    EXPECT_EQ(badSql.number(), ErrCommandFailed);
    EXPECT_TRUE(badSql.description().contains(QStringLiteral("no such table: missing")))
        << badSql.what();
    EXPECT_EQ(badSql.source(), QStringLiteral("ADODB.Connection Connection.Execute() "));
    // A batch with a second statement fails as a whole, and the count of 3 below shows the DROP
    // never ran.
    EXPECT_EQ(errorOf([&] { connection->Execute(QStringLiteral("SELECT 1; DROP TABLE t")); }).number(),
              ErrCommandFailed);
    EXPECT_EQ(connection->Execute(QStringLiteral("SELECT count(*) FROM t"))->Fields().Item(0).Value().toInt(), 3)
        << "nothing after the first statement ran";
    for (const qint32 location : {adUseServer, adUseClient}) {
        auto rs = std::make_shared<Recordset>();
        rs->setCursorLocation(location);
        // The smallest 64-bit integer has no positive counterpart, so abs overflows while the row
        // is produced. Both cursor locations must report this and leave the recordset closed.
        const Com::ComError overflow =
            errorOf([&] { rs->Open(QStringLiteral("SELECT abs(-9223372036854775807 - 1)"), connection); });
        EXPECT_EQ(overflow.number(), ErrCommandFailed) << location;
        EXPECT_TRUE(overflow.description().contains(QStringLiteral("integer overflow"))) << overflow.what();
        EXPECT_EQ(rs->State(), adStateClosed);
    }
    // An open connection refuses a second Open and a new string. After Close, a second Close and
    // an Execute fail with different errors.
    EXPECT_EQ(errorOf([&] { connection->Open(); }).number(), adoNumber(adErrObjectOpen));
    EXPECT_EQ(errorOf([&] { connection->setConnectionString(QString()); }).number(), adoNumber(adErrObjectOpen));
    connection->Close();
    EXPECT_EQ(errorOf([&] { connection->Close(); }).number(), adoNumber(adErrObjectClosed));
    EXPECT_EQ(errorOf([&] { connection->Execute(QStringLiteral("SELECT 1")); }).number(),
              adoNumber(adErrInvalidConnection));

    const QString missing = m_dir.filePath(QStringLiteral("missing.db"));
    Connection other;
    const Com::ComError notThere = errorOf([&] {
        // The error must name the missing path but not the password from the same string, and no
        // file may appear at that path.
        other.Open(QStringLiteral("Provider=SQLite;Data Source=%1;Password=pw1234").arg(missing));
    });
    EXPECT_EQ(notThere.number(), ErrProviderFailed);
    EXPECT_TRUE(notThere.description().contains(missing));
    EXPECT_FALSE(notThere.description().contains(QStringLiteral("pw1234")));
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a test of a mistyped path makes no database";
    EXPECT_EQ(other.State(), adStateClosed);

    const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The text is repeated so the file is long enough for SQLite to read a header and reject it as
    // not a database.
    notes.write(QByteArray("not a database, just some text that is long enough to have a header").repeated(20));
    notes.close();
    const Com::ComError notDatabase =
        errorOf([&] { other.Open(QStringLiteral("Provider=SQLite;Data Source=%1").arg(text)); });
    EXPECT_EQ(notDatabase.number(), ErrProviderFailed);
    EXPECT_TRUE(notDatabase.description().contains(QStringLiteral("not a database"))) << notDatabase.what();
    EXPECT_EQ(other.State(), adStateClosed);

    // An unknown provider fails with fixed text, which leaves out the string's password.
    EXPECT_EQ(errorOf([&] { other.Open(QStringLiteral("Provider=Nope;Password=pw1234")); }).description(),
              QStringLiteral("Provider cannot be found. It may not be properly installed."));

    // Runs only when Qt's PostgreSQL driver is available.
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        // Nothing listens on port 1: the driver's own text must not carry the password.
        const Com::ComError refused = errorOf([&] {
            other.Open(QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;"
                                      "Initial Catalog=d;User ID=u;Password=pw1234"));
        });
        EXPECT_EQ(refused.number(), ErrProviderFailed);
        EXPECT_FALSE(refused.description().isEmpty());
        EXPECT_FALSE(refused.description().contains(QStringLiteral("pw1234"))) << refused.what();
    }
}

TEST_F(AdoTest, RecordsetOpenChecksItsState)
{
    auto rs = std::make_shared<Recordset>();
    // Open fails without a connection, and 1 is refused as a cursor location.
    EXPECT_EQ(errorOf([&] { rs->Open(QStringLiteral("SELECT 1")); }).number(), adoNumber(adErrInvalidConnection));
    EXPECT_EQ(errorOf([&] { rs->setCursorLocation(1); }).number(), adoNumber(adErrInvalidArgument));
    // The connection from open() has no other owner here, so the reopen below with no connection
    // argument reaches it only through the recordset.
    rs->Open(QStringLiteral("SELECT 1 AS one"), open());
    EXPECT_EQ(errorOf([&] { rs->Open(QStringLiteral("SELECT 1")); }).number(), adoNumber(adErrObjectOpen));
    EXPECT_EQ(errorOf([&] { rs->setCursorLocation(adUseClient); }).number(), adoNumber(adErrObjectOpen));
    EXPECT_EQ(rs->Fields().Item(QStringLiteral("ONE")).Value().toInt(), 1);
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->Close(); }).number(), adoNumber(adErrObjectClosed));
    rs->Open(QStringLiteral("SELECT 2"));
    EXPECT_EQ(rs->Fields().Item(0).Value().toInt(), 2) << "reopens on its active connection";
}

TEST_F(AdoTest, CommandRunsOnItsActiveConnection)
{
    ADODB::Command command;
    command.setCommandText(QStringLiteral("SELECT name FROM t WHERE id = 1"));
    // Without an active connection, Execute fails before running anything.
    EXPECT_EQ(errorOf([&] { command.Execute(); }).number(), adoNumber(adErrInvalidConnection));
    command.setActiveConnection(open(adUseClient));
    // The connection uses client cursors, so the rows stay readable after both the recordset and
    // the command drop it.
    auto rs = command.Execute(-1);
    rs->setActiveConnection(nullptr);
    command.setActiveConnection(nullptr);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields().Item(0).Name(), QStringLiteral("name"));
}

TEST(FieldValue, DriverValuesBecomeAutomationValues)
{
    const QDateTime noon(QDate(2024, 2, 29), QTime(12, 0));
    struct Case {
        QVariant driver;
        QVariant field;
    };
    // A null variant of any type becomes the null value. Integers that fit in 32 bits become
    // qint32, while larger ones become double: 2^40 = 1099511627776, and unsigned 4000000000.
    // Shorts widen to qint32 and floats to double. A date becomes that day at midnight, and a time
    // is placed on 1899-12-30.
    const Case cases[] = {
        {QVariant(QMetaType::fromType<QString>()), nullValue()},
        {QVariant(QMetaType::fromType<qlonglong>()), nullValue()},
        {QVariant(qlonglong(-7)), QVariant(qint32(-7))},
        {QVariant(qlonglong(1) << 40), QVariant(double(qlonglong(1) << 40))},
        {QVariant(qulonglong(4000000000u)), QVariant(4000000000.0)},
        {QVariant(short(3)), QVariant(qint32(3))},
        {QVariant(1.5f), QVariant(1.5)},
        {QVariant(QStringLiteral("")), QVariant(QStringLiteral(""))},
        {QVariant(true), QVariant(true)},
        {QVariant(noon), QVariant(noon)},
        {QVariant(QDate(2024, 2, 29)), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)))},
        {QVariant(QTime(6, 30)), QVariant(QDateTime(QDate(1899, 12, 30), QTime(6, 30)))},
        {QVariant(QByteArray("\x01\x02", 2)), QVariant(QByteArray("\x01\x02", 2))},
    };
    for (const Case &c : cases) {
        const QVariant value = fieldValue(c.driver);
        // Type is checked on its own as well as value, so a value of the wrong type that still
        // compares equal fails.
        EXPECT_EQ(value.typeId(), c.field.typeId()) << c.driver.typeName();
        EXPECT_EQ(value, c.field) << c.driver.typeName();
    }
}

TEST_F(AdoTest, LargeClientResultsReadBackWhole)
{
    auto connection = open(adUseClient);
    // Builds 20000 rows: every seventh has a NULL fourth column, and row 12345 carries a
    // 100000-byte zero blob while the rest carry an empty string.
    auto rs = connection->Execute(QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
        "SELECT x, printf('row %d', x), x * 0.5, CASE WHEN x % 7 = 0 THEN NULL ELSE x END, "
        "CASE WHEN x = 12345 THEN zeroblob(100000) ELSE '' END FROM c"));
    // The connection closes before any row is read, so the client recordset must already hold all
    // 20000 rows.
    connection->Close();
    ASSERT_EQ(rs->RecordCount(), 20000);
    const Fields &fields = rs->Fields();
    // ASSERT stops at the first wrong row instead of reporting thousands.
    for (qint32 x = 1; !rs->Eof(); ++x, rs->MoveNext()) {
        ASSERT_EQ(fields.Item(0).Value().toInt(), x);
        ASSERT_EQ(fields.Item(1).Value().toString(), QStringLiteral("row %1").arg(x));
        ASSERT_EQ(fields.Item(2).Value().toDouble(), x * 0.5);
        ASSERT_EQ(isNullValue(fields.Item(3).Value()), x % 7 == 0);
        ASSERT_EQ(fields.Item(4).Value().toByteArray().size(), x == 12345 ? 100000 : 0);
    }
}
