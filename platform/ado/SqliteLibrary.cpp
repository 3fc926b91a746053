/*
 * Loads the SQLite library at run time and resolves each function the readers call, by name, into
 * one SqliteLibrary.
 */
#include "platform/ado/SqliteLibrary.h"

#include "platform/ado/AdoError.h"
#include "platform/com/ComError.h"
#include "platform/com/RuntimeLibrary.h"

namespace ADODB {

namespace {

Com::OpenedLibrary<SqliteLibrary> open()
{
    Com::RuntimeLibrary library(QStringLiteral("sqlite3"), 0, QStringLiteral("libsqlite3"));
    SqliteLibrary api;
    library.resolve(api.prepare_v2, "sqlite3_prepare_v2");
    library.resolve(api.finalize, "sqlite3_finalize");
    library.resolve(api.step, "sqlite3_step");
    library.resolve(api.reset, "sqlite3_reset");
    library.resolve(api.errmsg, "sqlite3_errmsg");
    library.resolve(api.column_count, "sqlite3_column_count");
    library.resolve(api.column_name, "sqlite3_column_name");
    library.resolve(api.column_type, "sqlite3_column_type");
    library.resolve(api.column_int64, "sqlite3_column_int64");
    library.resolve(api.column_double, "sqlite3_column_double");
    library.resolve(api.column_text, "sqlite3_column_text");
    library.resolve(api.column_bytes, "sqlite3_column_bytes");
    library.resolve(api.column_blob, "sqlite3_column_blob");
    // opened() yields either the filled table or the failure text that sqlite() reports.
    return library.opened(api);
}

} // namespace

const SqliteLibrary &sqlite(const QString &source)
{
    // This is initialized once, on the first call. A failed load is kept as well, so every later
    // call raises the same reason without trying again.
    static const Com::OpenedLibrary<SqliteLibrary> opened = open();
    if (!opened.api)
        throw Com::ComError(ErrCommandFailed, opened.failure, source);
    return *opened.api;
}

} // namespace ADODB
