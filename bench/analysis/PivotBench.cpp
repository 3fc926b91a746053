// Grouping rows for the cube preview: read through the ADO layer, grouped in memory and laid out
// as the preview's grid (a row field of 100 values, a column field of 20, one Sum data field, with
// totals), against SQLite's own GROUP BY of the same rows through its C API, run to completion,
// on the same file. ILB_BENCH_PIVOT_ROWS sets the row count (1,000,000 by default).
#include "bench/support/Comparison.h"
#include "controls/analysis/PivotAggregator.h"
#include "controls/analysis/PivotModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

int rowCount()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ILB_BENCH_PIVOT_ROWS", &ok);
    return ok && rows > 0 ? rows : 1000000;
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The grand total of the amounts, to check both sides.
double expectedTotal = 0;

// The file, made once per run: region TEXT (100 values), year INTEGER (20 values), amount REAL,
// in a scattered order.
const QString &databaseFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("pivot.db"));
        sqlite3 *db = nullptr;
        check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
        check(sqlite3_exec(db, "CREATE TABLE sales (region TEXT, year INTEGER, amount REAL); BEGIN", nullptr,
                           nullptr, nullptr),
              db, "create");
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO sales VALUES (?, ?, ?)", -1, &insert, nullptr), db, "prepare");
        quint32 seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        const int rows = rowCount();
        for (int i = 0; i < rows; ++i) {
            const std::string region = "region " + std::to_string(next() % 100);
            const double amount = static_cast<double>(next() % 100000) / 100.0;
            expectedTotal += amount;
            sqlite3_bind_text(insert, 1, region.c_str(), static_cast<int>(region.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, 2000 + next() % 20);
            sqlite3_bind_double(insert, 3, amount);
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

QList<Pindrel::PivotFieldSettings> cubeFields()
{
    Pindrel::PivotFieldSettings region;
    region.name = region.caption = QStringLiteral("region");
    region.orientation = 2;
    Pindrel::PivotFieldSettings year;
    year.name = year.caption = QStringLiteral("year");
    year.orientation = 1;
    Pindrel::PivotFieldSettings amount;
    amount.name = amount.caption = QStringLiteral("amount");
    amount.orientation = 3;
    amount.numberFormat = QStringLiteral("#################0.00");
    amount.footerType = 1;
    amount.footerCaption = QStringLiteral("Total");
    amount.aggregate = 0;
    return {region, year, amount};
}

void Preview(benchmark::State &state)
{
    const QString connection = QStringLiteral("Provider=SQLite;Data Source=\"%1\"").arg(databaseFile());
    const QList<Pindrel::PivotFieldSettings> fields = cubeFields();
    for (auto _ : state) {
        auto data = std::make_shared<Pindrel::PivotAggregator>();
        data->read(connection, QStringLiteral("SELECT region, year, amount FROM sales"),
                   Pindrel::PivotModel::keyFields(fields), Pindrel::PivotModel::dataFields(fields));
        Pindrel::PivotModel model;
        model.load(std::move(data), fields);
        // 2 heading rows, 100 regions and the total row; the corner holds the grand total.
        const QModelIndex corner = model.index(model.rowCount() - 1, model.columnCount() - 1);
        if (model.rowCount() != 103 || model.columnCount() != 22
            || std::abs(model.data(corner).toString().toDouble() - expectedTotal) > 1.0) {
            state.SkipWithError("wrong grid");
            break;
        }
    }
}

void GroupBy(benchmark::State &state)
{
    const QByteArray path = databaseFile().toUtf8();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
        sqlite3_stmt *select = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT region, year, SUM(amount) FROM sales GROUP BY region, year", -1, &select,
                                 nullptr),
              db, "prepare");
        int groups = 0;
        double total = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 1));
            total += sqlite3_column_double(select, 2);
            ++groups;
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        if (groups != 2000 || std::abs(total - expectedTotal) > 1.0) {
            state.SkipWithError("wrong groups");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    databaseFile();
    Bench::compareTime("cube preview grouping vs SQLite GROUP BY: " + std::to_string(rowCount()) + " rows", 1.0,
                       Preview, GroupBy);
    return Bench::run(argc, argv);
}
