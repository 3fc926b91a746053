#pragma once

#include "platform/ado/CellView.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace ADODB {

class Connection;
class RowStore;

// Reads the rows of one statement, forward, as field values (see Field).
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual const QStringList &names() const = 0;
    // Moves to the next row; false after the last. Raises when the data source fails.
    virtual bool next() = 0;
    // Column i of the current row.
    virtual QVariant value(qint32 index) const = 0;
    // Keeps column i of the current row in `store`.
    virtual void store(qint32 index, RowStore &store) const;
    // Column i of the current row as it is held; by default the field value, as Other.
    virtual CellView cell(qint32 index) const;
    // Runs the statement again, before its first row.
    virtual void restart() = 0;

private:
    // The values the default cell() points at, one per column.
    mutable std::vector<QVariant> m_cells;
};

// Runs `sql` on the open connection. A statement that returns rows gives its reader, any other
// nullptr once it ran. A statement error raises with the data source's text, quoting nothing
// of the connection string. SQLite statements run on the C API under the Qt connection's own
// handle (the fast path for large results); other drivers go through QSqlQuery.
std::unique_ptr<RowReader> execute(const Connection &connection, const QString &sql,
                                   const QString &source);

} // namespace ADODB
