// Scripts using the data access layer through CreateObject and new ActiveXObject, against a
// real SQLite file.
#include "../script/QueryWizardScript.h"
#include "../script/ScriptTestSupport.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Field.h"
#include "platform/ado/script/AdoScriptObjects.h"
#include "platform/ado/script/AdoValues.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Script;
using ScriptTest::evalMain;
using ScriptTest::queryWizardScript;

namespace {

// Each test gets a new temporary directory holding an SQLite file. Table t has three rows covering
// integer, real, text, blob and NULL values, and one of its ids does not fit in 32 bits. There is
// also an empty table.
class AdoScripts : public ::testing::Test {
protected:
    // Registers the script objects once for the whole suite, before any test creates them through
    // CreateObject or new ActiveXObject.
    static void SetUpTestSuite() { ::AdoScript::registerAdoScriptObjects(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The space in the file name puts an inner space into the Data Source value, which the
        // connection string carries unquoted.
        m_file = m_dir.filePath(QStringLiteral("plant data.db"));
        {
            // The inner scope destroys db and q before removeDatabase runs, since Qt warns when a
            // connection is removed while a QSqlDatabase copy is still alive. Removing it also
            // keeps TearDown's empty-list check true.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(m_file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const char *sql :
                 {"CREATE TABLE t (id INTEGER, level REAL, name TEXT, raw BLOB, note TEXT)",
                  "INSERT INTO t VALUES (1, 2.5, 'tank', x'00ff', NULL)",
                  "INSERT INTO t VALUES (5000000000, -0.25, 'pump', NULL, 'n')",
                  "INSERT INTO t VALUES (3, NULL, 'valve', NULL, NULL)",
                  "CREATE TABLE empty (a INTEGER)"}) {
                ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    void TearDown() override
    {
        // Releasing the script's last reference closed every database it opened.
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()) << QSqlDatabase::connectionNames().join(u',').toStdString();
    }

    QString connectionString() const { return QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_file); }

    // Main of a VBScript whose first line is `Const Cs = "<connection string>"`.
    QString withConnection(const QString &body) const
    {
        // The \r\n ends the Const line, so the body always starts on the script's second line.
        return QStringLiteral("Const Cs = \"") + connectionString() + QStringLiteral("\"\r\n") + body;
    }

    QTemporaryDir m_dir;
    QString m_file;
};

} // namespace

TEST_F(AdoScripts, QueryWizardScriptReadsTheFirstFieldOfARealDatabase)
{
    struct Case {
        const char *query;
        QString expected;
    } cases[] = {
        {"SELECT COUNT(*) FROM t", QStringLiteral("Long 3")},
        {"SELECT level FROM t WHERE id = 1", QStringLiteral("Double 2.5")},
        {"SELECT name FROM t ORDER BY id DESC", QStringLiteral("String pump")},
        {"SELECT note FROM t WHERE id = 1", QStringLiteral("Null")},
        {"SELECT a FROM empty", QStringLiteral("Empty ")},
    };
    for (const Case &c : cases) {
        // A new host per case keeps one query's error out of the next. The error report is printed
        // only when the comparison fails.
        ScriptHost host;
        EXPECT_EQ(evalMain(queryWizardScript(QString::fromUtf8(c.query), connectionString()), &host), c.expected)
            << c.query << ": " << host.errorReport().toStdString();
    }
}

TEST_F(AdoScripts, JScriptReadsRowsThroughActiveXObject)
{
    ScriptHost host;
    ASSERT_TRUE(host.setLanguage(QStringLiteral("JScript")));
    // The rows come back ordered by id: 1, 3, then 5000000000, which must keep its full value in
    // JScript.
    const QString code = QStringLiteral(
        "function Main() {\n"
        "  var cnn = new ActiveXObject('ADODB.Connection');\n"
        "  cnn.ConnectionString = '%1';\n"
        "  cnn.CursorLocation = 3;\n"
        "  cnn.Open();\n"
        "  var rs = cnn.Execute('SELECT id, name FROM t ORDER BY id');\n"
        "  var names = [];\n"
        "  while (!rs.EOF) { names.push(rs('name') + '/' + rs.Fields(0).Value); rs.MoveNext(); }\n"
        "  var out = names.join(',') + ' ' + rs.RecordCount + ' ' + rs.Fields.Count + ' ' + cnn.State;\n"
        "  rs.Close();\n"
        "  cnn.Close();\n"
        "  return out + ' ' + cnn.State;\n"
        "}")
                             .arg(connectionString());
    ASSERT_TRUE(host.AddCode(code)) << host.errorReport().toStdString();
    const Variant v = host.Run(QStringLiteral("Main"));
    ASSERT_EQ(host.Error().Number, 0) << host.errorReport().toStdString();
    // Traced: the three name/id pairs, then RecordCount 3, then 2 fields, then State 1 while open
    // and 0 after Close.
    EXPECT_EQ(toString(v), QStringLiteral("tank/1,valve/3,pump/5000000000 3 2 1 0"));
}

TEST_F(AdoScripts, RecordsetOpensOnAConnectionOrAConnectionStringAndWalksItsFields)
{
    // rs(name) and rs(index) read a field; For Each goes over the Field objects in order.
    const QString body = QStringLiteral(
        "Function Walk(rs)\r\n"
        "  Dim f, s\r\n"
        "  Do Until rs.EOF\r\n"
        "    For Each f In rs.Fields\r\n"
        "      s = s & f.Name & \"=\" & TypeName(f.Value) & \";\"\r\n"
        "    Next\r\n"
        "    s = s & rs(\"NAME\") & rs(0) & \"|\"\r\n"
        "    rs.MoveNext\r\n"
        "  Loop\r\n"
        "  Walk = s\r\n"
        "End Function\r\n"
        "Function Main()\r\n"
        "  Dim cnn, rs, viaString\r\n"
        "  Set rs = CreateObject(\"ADODB.Recordset\")\r\n"
        "  rs.Open \"SELECT id, level, name, raw, note FROM t WHERE id < 4 ORDER BY id\", Cs, 0, 1\r\n"
        "  viaString = Walk(rs)\r\n"
        "  Set cnn = CreateObject(\"ADODB.Connection\")\r\n"
        "  cnn.Open Cs\r\n"
        "  Set rs = CreateObject(\"ADODB.Recordset\")\r\n"
        "  rs.CursorLocation = 3\r\n"
        "  rs.Open \"SELECT id FROM t\", cnn\r\n"
        "  rs.MoveNext\r\n"
        "  rs.MoveFirst\r\n"
        "  Main = viaString & \" \" & rs.BOF & rs.RecordCount & rs.Fields(\"id\") & TypeName(rs.ActiveConnection)\r\n"
        "End Function");
    // Walk over the string-opened recordset sees ids 1 and 3. The blob in row 1 is an array whose
    // TypeName is Variant(), NULLs read as Null, and rs("NAME") finds the name column despite the
    // case. The second part is BOF False after MoveNext and MoveFirst, RecordCount 3, id 1 and the
    // type name Connection.
    EXPECT_EQ(evalMain(withConnection(body)),
              QStringLiteral("String id=Long;level=Double;name=String;raw=Variant();note=Null;tank1|"
                             "id=Long;level=Null;name=String;raw=Null;note=Null;valve3| False31Connection"));
}

TEST_F(AdoScripts, AdoErrorsReachErrWithTheirNumbersAndNeverTheConnectionString)
{
    // A password that must not show up in any message.
    const QString secret = QStringLiteral("Hunter2secret");
    const QString good = connectionString() + QStringLiteral(";Password=") + secret;
    // This string points at a file that does not exist, so the failure comes from Open rather than
    // from Execute.
    const QString missing = QStringLiteral("Provider=SQLite;Data Source=") + m_dir.filePath(QStringLiteral("gone.db")) +
                            QStringLiteral(";Password=") + secret;
    // With On Error Resume Next every path reaches the last line, which overwrites any earlier
    // value of Try with number|source|description. The rs.EOF step exists so that a closed
    // recordset raises its own error.
    const QString code = QStringLiteral(
        "Function Try(sql, cs)\r\n"
        "  Dim cnn, rs\r\n"
        "  On Error Resume Next\r\n"
        "  Set cnn = CreateObject(\"ADODB.Connection\")\r\n"
        "  cnn.Open cs\r\n"
        "  If Err.Number = 0 Then Set rs = cnn.Execute(sql)\r\n"
        "  If Err.Number = 0 Then Try = rs.EOF\r\n"
        "  Try = Err.Number & \"|\" & Err.Source & \"|\" & Err.Description\r\n"
        "End Function");
    ScriptHost vbscript;
    ASSERT_TRUE(vbscript.AddCode(code)) << vbscript.errorReport().toStdString();
    ScriptHost jscript;
    ASSERT_TRUE(jscript.setLanguage(QStringLiteral("JScript")));
    // JScript reads the same error through the thrown object's number, source and description.
    ASSERT_TRUE(jscript.AddCode(QStringLiteral(
        "function Try(sql, cs) {\n"
        "  try { var cnn = new ActiveXObject('ADODB.Connection'); cnn.Open(cs); return String(cnn.Execute(sql).EOF); }\n"
        "  catch (e) { return e.number + '|' + e.source + '|' + e.description; }\n"
        "}")));
    struct Case {
        QString sql;
        QString cs;
        qint32 number;
        QString source;
    } cases[] = {
        {QStringLiteral("SELEC nonsense"), good, ADODB::ErrCommandFailed, QStringLiteral("ADODB.Connection")},
        {QStringLiteral("SELECT * FROM nowhere"), good, ADODB::ErrCommandFailed, QStringLiteral("ADODB.Connection")},
        {QStringLiteral("SELECT 1"), missing, ADODB::ErrProviderFailed, QStringLiteral("ADODB.Connection")},
        {QStringLiteral("SELECT 1"), QStringLiteral("Provider=Nowhere;Password=") + secret,
         ADODB::adoNumber(ADODB::adErrProviderNotFound), QStringLiteral("ADODB.Connection")},
        // A statement without rows gives a closed recordset.
        {QStringLiteral("DELETE FROM empty"), good, ADODB::adoNumber(ADODB::adErrObjectClosed),
         QStringLiteral("ADODB.Recordset")},
    };
    for (const Case &c : cases) {
        for (ScriptHost *host : {&vbscript, &jscript}) {
            // Each Try handles its own error, so Run itself must report 0. The failure shows only
            // in the returned text.
            const QString result = toString(host->Run(QStringLiteral("Try"), {Variant(c.sql), Variant(c.cs)}));
            ASSERT_EQ(host->Error().Number, 0) << host->errorReport().toStdString();
            SCOPED_TRACE(c.sql.toStdString() + " in " + host->Language().toStdString() + ": " + result.toStdString());
            const QStringList parts = result.split(u'|');
            ASSERT_EQ(parts.size(), 3);
            EXPECT_EQ(parts[0], QString::number(c.number));
            EXPECT_EQ(parts[1], c.source);
            // The description must be present, yet it must carry neither the password nor the
            // whole connection string.
            EXPECT_FALSE(parts[2].isEmpty());
            EXPECT_FALSE(parts[2].contains(secret));
            EXPECT_FALSE(parts[2].contains(c.cs));
        }
    }

    // Unhandled, the error stops the run and lands in the host's Error.
    ScriptHost host;
    // The same kind of failure, left unhandled in the query wizard script, ends the run with an
    // empty result. The number, source and line go into the host's Error.
    ASSERT_TRUE(host.AddCode(queryWizardScript(QStringLiteral("SELECT nope FROM t"), good)));
    EXPECT_TRUE(host.Run(QStringLiteral("Main")).isEmpty());
    EXPECT_EQ(host.Error().Number, ADODB::ErrCommandFailed);
    EXPECT_EQ(host.Error().Source, QStringLiteral("ADODB.Connection"));
    EXPECT_EQ(host.Error().Line, 24);
    EXPECT_FALSE(host.errorReport().contains(secret));
}

TEST(AdoScriptValues, DriverValuesBecomeScriptVariants)
{
    using ::AdoScript::toVariant;
    // An invalid QVariant becomes Empty, whereas the driver's null value becomes Null, so the two
    // stay distinct in scripts.
    EXPECT_TRUE(toVariant(QVariant()).isEmpty());
    EXPECT_TRUE(toVariant(ADODB::nullValue()).isNull());
    EXPECT_EQ(toVariant(QVariant(true)).type(), Variant::Type::Boolean);
    const Variant date = toVariant(QVariant(QDateTime(QDate(2026, 12, 14), QTime(6, 0))));
    ASSERT_EQ(date.type(), Variant::Type::Date);
    EXPECT_EQ(formatDate(date.doubleValue()), QStringLiteral("12/14/2026 6:00:00 AM"));
    // Before the automation epoch the time still counts away from the day.
    EXPECT_DOUBLE_EQ(toVariant(QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))).doubleValue(), -1.25);
    // A QByteArray becomes an array of Byte variants, one per byte, so 0xff reads back as 255.
    const Variant bytes = toVariant(QVariant(QByteArray("\x00\xff", 2)));
    ASSERT_TRUE(bytes.isArray());
    ASSERT_EQ(bytes.arrayValue()->data.size(), 2u);
    EXPECT_EQ(bytes.arrayValue()->data[1].type(), Variant::Type::Byte);
    EXPECT_EQ(bytes.arrayValue()->data[1].longValue(), 255);
}
