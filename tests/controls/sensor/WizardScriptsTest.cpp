/*
 * Checks the two script builders a sensor wizard uses. The conditions builder is compared with an
 * exact VBScript text and then run on several values. The database builder is checked on chosen
 * lines of its output and then run against a real SQLite file. Both generated scripts run through
 * the local run helper, which loads the code into a fresh ScriptHost and calls its Main.
 */
#include "controls/sensor/WizardScripts.h"
#include "platform/ado/script/AdoScriptObjects.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptHost.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Tressik::Condition;

namespace {

// Runs Main of a script with the arguments; the error report when it fails.
QString run(const QString &script, const QList<Script::Variant> &args, Script::Variant &result)
{
    // A fresh host for each call, so no code or error from an earlier run carries into this one.
    Script::ScriptHost host;
    // A script that does not compile never reaches Run; the caller gets the compile report instead
    // of a result.
    if (!host.AddCode(script))
        return host.errorReport();
    result = host.Run(QStringLiteral("Main"), args);
    // An empty string means success, which lets callers assert the whole outcome with one
    // comparison against QString(). The result is only meaningful in that case.
    return host.Error().Number == 0 ? QString() : host.errorReport();
}

} // namespace

// The conditions script, exactly, and what it answers for a few values.
TEST(WizardScripts, ConditionsScriptIsExactAndRuns)
{
    // The field " pSsrValue " is trimmed, and the first row's connective is dropped: only the
    // second row's "Or" joins the two tests in the expected text.
    const QString script = Tressik::ConditionsScript({{QStringLiteral("Or"), QStringLiteral(" pSsrValue "), QStringLiteral(">"), QStringLiteral("10")},
                                                       {QStringLiteral("Or"), QStringLiteral("pSsrValue"), QStringLiteral("="), QStringLiteral("0")}});
    // Each numeric comparison wraps the field in cdbl, so a value passed as text is compared as a
    // number.
    EXPECT_EQ(script, QStringLiteral("Function Main(pSsrValue)\r\nIF cdbl(pSsrValue) > 10 Or cdbl(pSsrValue) = 0 THEN\r\n"
                                     "\t\tMain=TRUE\r\nELSE\r\n\t\tMain=FALSE\r\nEND IF\r\nEnd Function"));
    struct Case {
        Script::Variant value;
        bool reached;
    };
    // The string "12" reaches the level through cdbl just as 11.0 does. Both 0 and 5 are integers:
    // 0 matches "= 0", while 5 fails both tests.
    for (const Case &c : {Case{11.0, true}, Case{0, true}, Case{5, false}, Case{QStringLiteral("12"), true}}) {
        Script::Variant answer;
        ASSERT_EQ(run(script, {c.value}, answer), QString());
        EXPECT_EQ(Script::reachesLevel(answer), c.reached) << Script::toString(c.value).toStdString();
    }

    // A value with blanks is a number written as typed; a text is a string literal, its quotes doubled.
    const QString text = Tressik::ConditionsScript({{QString(), QStringLiteral("pSsrValue"), QStringLiteral(">="), QStringLiteral(" 10 ")},
                                                     {QStringLiteral("And"), QStringLiteral("Len(pSsrValue)"), QStringLiteral("<>"),
                                                      QStringLiteral(" say \"hi\" ")}});
    // The numeric " 10 " keeps its blanks, giving the double spaces around it. The text is
    // trimmed, its quotes are doubled, and it is wrapped in quotes. Its field gets no cdbl because
    // it is compared with a text.
    EXPECT_TRUE(text.contains(QStringLiteral("IF cdbl(pSsrValue) >=  10  And Len(pSsrValue) <> \"say \"\"hi\"\"\" THEN")))
        << text.toStdString();
    Script::Variant answer;
    EXPECT_EQ(run(text, {QStringLiteral("12")}, answer), QString());
    EXPECT_TRUE(Script::reachesLevel(answer));

    // Blanks around a number and the &H hex form count as numeric. A comma, an inner blank, a
    // word, an empty string and an exponent without digits do not.
    for (const auto &[value, numeric] : std::initializer_list<std::pair<const char *, bool>>{
             {"10", true}, {" -1.5e3 ", true}, {".5", true}, {"&HFF", true}, {"1,5", false}, {"1 0", false},
             {"ten", false}, {"", false}, {"1e", false}})
        EXPECT_EQ(Tressik::isNumericLiteral(QString::fromUtf8(value)), numeric) << value;
}

// The database script, exactly where it holds the query and the connection string, and run on a
// real SQLite file: the first field of the first row, Empty without rows.
TEST(WizardScripts, DatabaseScriptRunsOnSqlite)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("sensor \"values\".db"));
    {
        // The named connection keeps this setup apart from the default one. Closing the block
        // destroys `db` before removeDatabase runs, because Qt warns when a connection is removed
        // while a handle to it is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wizard"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE \"readings\" (id INTEGER, name TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO readings VALUES (2, 'second'), (1, 'it''s first')")));
    }
    // Releases the setup connection, so the script below reaches the file through its own
    // connection string.
    QSqlDatabase::removeDatabase(QStringLiteral("wizard"));
    // Must run before the database script, which creates connection and recordset objects while it
    // runs.
    AdoScript::registerAdoScriptObjects();

    const QString connection = QStringLiteral("Provider=SQLite;Data Source=") + file;
    const QString script = Tressik::DatabaseScript(QStringLiteral("SELECT \"name\"\r\nFROM readings ORDER BY id"), connection);
    const QStringList lines = script.split(QStringLiteral("\r\n"));
    // The script is checked line by line after splitting on CRLF, so a change in its length or
    // line order fails here first.
    ASSERT_EQ(lines.size(), 33);
    // The query's quotes are doubled for the VBScript literal. Its CRLF becomes a `" & vbCrLf & "`
    // join instead of a raw line break inside the string.
    EXPECT_EQ(lines[13], QStringLiteral("\tSql=\"SELECT \"\"name\"\"\" & vbCrLf & \"FROM readings ORDER BY id\""));
    // The file name was chosen with a blank and quotes, so the connection string shows the same
    // quote doubling as the query.
    EXPECT_EQ(lines[17], QStringLiteral("\tCnn.ConnectionString=\"Provider=SQLite;Data Source=") + folder.path()
                             + QStringLiteral("/sensor \"\"values\"\".db\""));
    EXPECT_EQ(lines[24], QStringLiteral("\tif  Not Rs Is Nothing Then"));
    EXPECT_EQ(lines[32], QStringLiteral("End Function"));

    Script::Variant value;
    ASSERT_EQ(run(script, {}, value), QString());
    // ORDER BY id puts the row with id 1 first, though it was inserted second. Its doubled SQL
    // quote comes back as a single apostrophe.
    EXPECT_EQ(Script::toString(value), QStringLiteral("it's first"));

    const QString none = Tressik::DatabaseScript(QStringLiteral("SELECT name FROM readings WHERE id > 5"), connection);
    ASSERT_EQ(run(none, {}, value), QString());
    // A query with no rows still runs without error, and Main is left Empty rather than an empty
    // string.
    EXPECT_EQ(value.type(), Script::Variant::Type::Empty);
}
