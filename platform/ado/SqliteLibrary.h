#pragma once

#include <QString>
#include <sqlite3.h>

// SQLite's C API, opened on the first statement read through it rather than linked: Qt's SQLite
// driver, which makes the handles, loads the library itself when a database opens, and a job
// control that never opens one need not load it at its start.
namespace ADODB {

struct SqliteLibrary {
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_column_count) column_count = nullptr;
    decltype(&sqlite3_column_name) column_name = nullptr;
    decltype(&sqlite3_column_type) column_type = nullptr;
    decltype(&sqlite3_column_int64) column_int64 = nullptr;
    decltype(&sqlite3_column_double) column_double = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&sqlite3_column_blob) column_blob = nullptr;
};

// The library's functions, opened once for the process and kept. A failed command (with
// `source`) and the loader's reason when it is missing.
const SqliteLibrary &sqlite(const QString &source);

} // namespace ADODB
