/*
 * Turns one SQL statement into a forward-only row reader. execute picks the path. When the Qt
 * connection's driver exposes a SQLite handle, SqliteReader prepares and steps the statement
 * through the C API that sqlite() loads. Otherwise QtReader drives a forward-only QSqlQuery. Both
 * readers run the statement in their constructor, so a statement without result columns has
 * already taken effect when rowsOf drops its reader and returns nullptr. The base class builds
 * store and cell from value(), while SqliteReader overrides both to pass on SQLite's own integers,
 * doubles and bytes without making a QVariant per cell.
 */
#include "platform/ado/RowReader.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Field.h"
#include "platform/ado/ProviderError.h"
#include "platform/ado/RowStore.h"
#include "platform/ado/SqliteLibrary.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ADODB {

namespace {

class QtReader : public RowReader {
public:
    QtReader(const QString &connectionName, const QString &sql, const QString &source)
        : m_query(QSqlDatabase::database(connectionName, false)), m_sql(sql), m_source(source)
    {
        // This must come before exec: a forward-only query does not cache the rows it has passed,
        // and going back is done by restart, which runs the statement again.
        m_query.setForwardOnly(true);
        run();
        // The column names are known once the statement has run, before the first row is fetched.
        const QSqlRecord record = m_query.record();
        for (qint32 i = 0; i < record.count(); ++i)
            m_names << record.fieldName(i);
    }

    bool returnsRows() const { return m_query.isSelect(); }
    const QStringList &names() const override { return m_names; }

    bool next() override
    {
        if (m_query.next())
            return true;
        // QSqlQuery::next returns false both at the end and on a failure; only a set error tells
        // the two apart.
        if (m_query.lastError().isValid())
            throw providerError(ErrCommandFailed, m_query.lastError(), m_source);
        return false;
    }

    QVariant value(qint32 index) const override { return fieldValue(m_query.value(index)); }
    void restart() override { run(); }

private:
    void run()
    {
        if (!m_query.exec(m_sql))
            throw providerError(ErrCommandFailed, m_query.lastError(), m_source);
    }

    QSqlQuery m_query;
    QString m_sql;
    QString m_source;
    QStringList m_names;
};

class SqliteReader : public RowReader {
public:
    SqliteReader(sqlite3 *db, const QString &sql, const QString &source)
        : m_api(sqlite(source)), m_db(db), m_statement(nullptr, m_api.finalize), m_source(source)
    {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        sqlite3_stmt *statement = nullptr;
        // Only the first statement of the text is prepared, and tail points at whatever follows
        // it. The statement goes into m_statement before rc is checked, so a partly made statement
        // is finalized when fail() throws out of the constructor.
        const int rc = m_api.prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, &tail);
        m_statement.reset(statement);
        if (rc != SQLITE_OK)
            fail();
        // Anything but white space after the first statement is refused. For example, "DELETE FROM
        // t; DELETE FROM u" raises instead of running only its first half.
        if (!QByteArray(tail).trimmed().isEmpty())
            throw Com::ComError(ErrCommandFailed,
                                QStringLiteral("Unable to execute multiple statements at a time"), m_source);
        const int columns = m_api.column_count(m_statement.get());
        for (int i = 0; i < columns; ++i)
            m_names << QString::fromUtf8(m_api.column_name(m_statement.get(), i));
        // With no result columns the statement is stepped once here so that it runs, because
        // rowsOf will discard this reader without reading it.
        if (columns == 0)
            next();
    }

    bool returnsRows() const { return !m_names.isEmpty(); }
    const QStringList &names() const override { return m_names; }

    bool next() override
    {
        const int rc = m_api.step(m_statement.get());
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

    QVariant value(qint32 index) const override
    {
        switch (m_api.column_type(m_statement.get(), index)) {
        case SQLITE_INTEGER:
            return longOrDouble(m_api.column_int64(m_statement.get(), index));
        case SQLITE_FLOAT:
            return QVariant(m_api.column_double(m_statement.get(), index));
        case SQLITE_TEXT:
            // column_text is called before column_bytes so that the byte count is that of the
            // UTF-8 text just produced.
            return QVariant(QString::fromUtf8(
                reinterpret_cast<const char *>(m_api.column_text(m_statement.get(), index)),
                m_api.column_bytes(m_statement.get(), index)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(m_api.column_blob(m_statement.get(), index)),
                                       m_api.column_bytes(m_statement.get(), index)));
        default:
            return nullValue();
        }
    }

    void store(qint32 index, RowStore &store) const override
    {
        sqlite3_stmt *statement = m_statement.get();
        switch (m_api.column_type(statement, index)) {
        case SQLITE_INTEGER:
            store.appendInteger(m_api.column_int64(statement, index));
            break;
        case SQLITE_FLOAT:
            store.appendReal(m_api.column_double(statement, index));
            break;
        case SQLITE_TEXT:
            store.appendText(reinterpret_cast<const char *>(m_api.column_text(statement, index)),
                             m_api.column_bytes(statement, index));
            break;
        case SQLITE_BLOB:
            store.appendBlob(m_api.column_blob(statement, index), m_api.column_bytes(statement, index));
            break;
        default:
            store.appendNull();
        }
    }

    // The bytes point into SQLite's own buffers and are valid only until the statement steps or is
    // reset. A SQL NULL leaves the view as constructed.
    CellView cell(qint32 index) const override
    {
        sqlite3_stmt *statement = m_statement.get();
        CellView cell;
        switch (m_api.column_type(statement, index)) {
        case SQLITE_INTEGER:
            cell.kind = CellView::Integer;
            cell.integer = m_api.column_int64(statement, index);
            break;
        case SQLITE_FLOAT:
            cell.kind = CellView::Real;
            cell.real = m_api.column_double(statement, index);
            break;
        case SQLITE_TEXT:
            cell.kind = CellView::Text;
            cell.bytes = reinterpret_cast<const char *>(m_api.column_text(statement, index));
            cell.size = m_api.column_bytes(statement, index);
            break;
        case SQLITE_BLOB:
            cell.kind = CellView::Blob;
            cell.bytes = static_cast<const char *>(m_api.column_blob(statement, index));
            cell.size = m_api.column_bytes(statement, index);
            break;
        default:
            break;
        }
        return cell;
    }

    // sqlite3_reset puts the statement back before its first row, so the next step runs it again.
    void restart() override { m_api.reset(m_statement.get()); }

private:
    [[noreturn]] void fail() const
    {
        // The message is the connection's latest error, read from the handle the statement was
        // prepared on.
        throw Com::ComError(ErrCommandFailed, QString::fromUtf8(m_api.errmsg(m_db)), m_source);
    }

    const SqliteLibrary &m_api;
    sqlite3 *m_db;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> m_statement;
    QString m_source;
    QStringList m_names;
};

// The SQLite handle under a Qt SQLite connection, as Qt documents for QSqlDriver::handle().
sqlite3 *sqliteHandle(const QString &connectionName)
{
    // Passing false keeps database() from opening the connection; execute expects it to be open
    // already.
    const QVariant handle = QSqlDatabase::database(connectionName, false).driver()->handle();
    // Drivers other than Qt's SQLite one give another type name or no handle, and their statements
    // go through QtReader.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

template <class Reader>
std::unique_ptr<RowReader> rowsOf(std::unique_ptr<Reader> reader)
{
    // For a statement that returns no rows, the reader is destroyed here, after its constructor
    // has already run the statement.
    if (!reader->returnsRows())
        return nullptr;
    return reader;
}

} // namespace

void RowReader::store(qint32 index, RowStore &store) const
{
    store.appendValue(value(index));
}

CellView RowReader::cell(qint32 index) const
{
    // m_cells grows to the highest column read and keeps one QVariant per column, so the pointer
    // in the returned view stays valid until the same column is read again.
    if (m_cells.size() <= static_cast<std::size_t>(index))
        m_cells.resize(static_cast<std::size_t>(index) + 1);
    QVariant &value = m_cells[static_cast<std::size_t>(index)];
    value = this->value(index);
    CellView cell;
    // A null value leaves the view as constructed, as SqliteReader does for SQL NULL.
    if (!isNullValue(value)) {
        cell.kind = CellView::Other;
        cell.other = &value;
    }
    return cell;
}

std::unique_ptr<RowReader> execute(const Connection &connection, const QString &sql,
                                   const QString &source)
{
    // A SQLite handle chooses the C API path; without one, the same statement goes through
    // QSqlQuery.
    if (sqlite3 *db = sqliteHandle(connection.databaseName()))
        return rowsOf(std::make_unique<SqliteReader>(db, sql, source));
    return rowsOf(std::make_unique<QtReader>(connection.databaseName(), sql, source));
}

} // namespace ADODB
