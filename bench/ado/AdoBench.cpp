// Reading rows × 3 columns from a SQLite file: through the ADO recordset (MoveNext and
// Fields(i).Value) against the raw SQLite C API, side by side. ILB_BENCH_ADO_ROWS sets the
// row count (1,000,000 by default).
#include "bench/support/TimeReporter.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <utility>
#include <stdexcept>
#include <string>

namespace {

int rowCount()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ILB_BENCH_ADO_ROWS", &ok);
    return ok && rows > 0 ? rows : 1000000;
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The database file, made once per run: id INTEGER, price REAL, name TEXT.
const QString &databaseFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        sqlite3 *db = nullptr;
        check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
        check(sqlite3_exec(db, "CREATE TABLE t (id INTEGER, price REAL, name TEXT); BEGIN", nullptr,
                           nullptr, nullptr),
              db, "create");
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?)", -1, &insert, nullptr), db, "prepare");
        const int rows = rowCount();
        for (int i = 0; i < rows; ++i) {
            const std::string name = "customer " + std::to_string(i);
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_double(insert, 2, i * 0.25);
            sqlite3_bind_text(insert, 3, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(insert), db, "insert");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        sqlite3_close(db);
        return path;
    }();
    return file;
}

const char *const Query = "SELECT id, price, name FROM t";

void RawSqlite(benchmark::State &state)
{
    const QByteArray path = databaseFile().toUtf8();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
        sqlite3_stmt *select = nullptr;
        check(sqlite3_prepare_v2(db, Query, -1, &select, nullptr), db, "prepare");
        std::int64_t rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(select, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(select, 2));
            benchmark::DoNotOptimize(sqlite3_column_bytes(select, 2));
            ++rows;
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        if (rows != rowCount())
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}

void Recordset(benchmark::State &state)
{
    const QString connectionString = QStringLiteral("Provider=SQLite;Data Source=\"%1\"").arg(databaseFile());
    const auto location = static_cast<qint32>(state.range(0));
    for (auto _ : state) {
        auto connection = std::make_shared<ADODB::Connection>();
        connection->setCursorLocation(location);
        connection->Open(connectionString);
        auto rs = connection->Execute(QString::fromLatin1(Query));
        const ADODB::Fields &fields = rs->Fields();
        std::int64_t rows = 0;
        while (!rs->Eof()) {
            for (qint32 i = 0; i < 3; ++i)
                benchmark::DoNotOptimize(fields.Item(i).Value());
            rs->MoveNext();
            ++rows;
        }
        rs->Close();
        connection->Close();
        if (rows != rowCount())
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}

BENCHMARK(RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(Recordset)->Arg(ADODB::adUseServer)->ArgName("server")->Unit(benchmark::kMillisecond);
BENCHMARK(Recordset)->Arg(ADODB::adUseClient)->ArgName("client")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Rows: %d x 3 columns\n", rowCount());
    databaseFile();
    Bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.ms("RawSqlite");
    if (raw <= 0)
        return 0;
    const std::pair<const char *, const char *> compared[] = {
        {"Recordset/server:2", "server-side recordset (reads as it moves)"},
        {"Recordset/client:3", "client-side recordset (first copies every row into memory)"},
    };
    for (const auto &[name, what] : compared) {
        if (const double ours = reporter.ms(name); ours > 0)
            std::printf("%s / raw SQLite C API: %.2fx (target at most 2x)\n", what, ours / raw);
    }
    benchmark::Shutdown();
    return 0;
}
