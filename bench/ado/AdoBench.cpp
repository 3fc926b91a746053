// Reading rows × 3 columns from a SQLite file: through the ADO recordset (MoveNext and
// Fields(i).Value) against the raw SQLite C API, side by side. A server-side recordset reads as
// it goes, as the raw read does; a client-side one holds every row first, so its baseline reads
// the rows into memory, then walks them. ILB_BENCH_ADO_ROWS sets the row count (1,000,000 by
// default).
#include "bench/support/Comparison.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads ILB_BENCH_ADO_ROWS and falls back to 1,000,000 when it is unset, not a number, zero or
// negative; "0", for example, parses but still gives 1,000,000. The file is built from this count
// and every side checks its rows against it.
int rowCount()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ILB_BENCH_ADO_ROWS", &ok);
    return ok && rows > 0 ? rows : 1000000;
}

// SQLITE_DONE and SQLITE_ROW count as success as well, because the same check wraps sqlite3_step;
// any other code throws with the connection's message.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The database file, made once per run: id INTEGER, price REAL, name TEXT.
const QString &databaseFile()
{
    // Both statics are set up once per process, so every side and every repetition reads the one
    // file, which stays until the temporary folder goes at exit.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        sqlite3 *db = nullptr;
        check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
        // The BEGIN opened here lets all the inserts commit together at the COMMIT below.
        check(sqlite3_exec(db, "CREATE TABLE t (id INTEGER, price REAL, name TEXT); BEGIN", nullptr,
                           nullptr, nullptr),
              db, "create");
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?)", -1, &insert, nullptr), db, "prepare");
        const int rows = rowCount();
        for (int i = 0; i < rows; ++i) {
            const std::string name = "customer " + std::to_string(i);
            sqlite3_bind_int64(insert, 1, i);
            // Each column follows from the row number: row 3 holds id 3, price 0.75 and name
            // "customer 3".
            sqlite3_bind_double(insert, 2, i * 0.25);
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because name is
            // destroyed at the end of each loop pass.
            sqlite3_bind_text(insert, 3, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(insert), db, "insert");
            // The statement must be reset before it can be stepped again; the next pass overwrites
            // all three bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        sqlite3_close(db);
        return path;
    }();
    return file;
}

// All three sides run this query, so they read the same columns in the same order.
const char *const Query = "SELECT id, price, name FROM t";

void RawSqlite(benchmark::State &state)
{
    const QByteArray path = databaseFile().toUtf8();
    // Each pass opens the file and prepares the query again, so connection setup is timed, as on
    // the recordset side, which opens a new connection every pass.
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
        sqlite3_stmt *select = nullptr;
        check(sqlite3_prepare_v2(db, Query, -1, &select, nullptr), db, "prepare");
        std::int64_t rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // DoNotOptimize keeps every column read, including the text's length, from being
            // dropped as unused.
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(select, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(select, 2));
            benchmark::DoNotOptimize(sqlite3_column_bytes(select, 2));
            ++rows;
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        // A short or long read marks the run failed and stops it, rather than reporting a time for
        // the wrong work.
        if (rows != rowCount()) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

void RawSqliteIntoMemory(benchmark::State &state)
{
    struct Row {
        std::int64_t id;
        double price;
        std::string name;
    };
    const QByteArray path = databaseFile().toUtf8();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
        sqlite3_stmt *select = nullptr;
        check(sqlite3_prepare_v2(db, Query, -1, &select, nullptr), db, "prepare");
        std::vector<Row> rows;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The text pointer is valid only until the next step, so the name is copied into a
            // std::string of column_bytes length.
            rows.push_back({sqlite3_column_int64(select, 0), sqlite3_column_double(select, 1),
                            std::string(reinterpret_cast<const char *>(sqlite3_column_text(select, 2)),
                                        static_cast<std::size_t>(sqlite3_column_bytes(select, 2)))});
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        // The walk over the held rows happens after the connection is closed, as it would for rows
        // already held in memory.
        for (const Row &row : rows) {
            benchmark::DoNotOptimize(row.id);
            benchmark::DoNotOptimize(row.price);
            benchmark::DoNotOptimize(row.name.data());
        }
        // rowCount is cast to size_t for the comparison; it is always positive.
        if (rows.size() != static_cast<std::size_t>(rowCount())) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

// location is passed to setCursorLocation on a new connection made in each pass, before Open and
// Execute run.
void Recordset(benchmark::State &state, qint32 location)
{
    const QString connectionString = QStringLiteral("Provider=SQLite;Data Source=\"%1\"").arg(databaseFile());
    for (auto _ : state) {
        auto connection = std::make_shared<ADODB::Connection>();
        connection->setCursorLocation(location);
        connection->Open(connectionString);
        auto rs = connection->Execute(QString::fromLatin1(Query));
        // The field collection is taken once, before the loop, and read again on every row.
        const ADODB::Fields &fields = rs->Fields();
        std::int64_t rows = 0;
        while (!rs->Eof()) {
            // The loop reads three columns, one for each column the query selects.
            for (qint32 i = 0; i < 3; ++i)
                benchmark::DoNotOptimize(fields.Item(i).Value());
            rs->MoveNext();
            ++rows;
        }
        rs->Close();
        connection->Close();
        if (rows != rowCount()) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The database is built here, before any benchmark starts, so its creation is not part of any
    // timed run.
    databaseFile();
    const std::string rows = std::to_string(rowCount()) + " rows x 3 columns";
    Bench::compareTime("recordset, server-side: " + rows, 2.0,
                       [](benchmark::State &state) { Recordset(state, ADODB::adUseServer); }, RawSqlite);
    Bench::compareTime("recordset, client-side, against rows read into memory: " + rows, 2.0,
                       [](benchmark::State &state) { Recordset(state, ADODB::adUseClient); }, RawSqliteIntoMemory);
    return Bench::run(argc, argv);
}
