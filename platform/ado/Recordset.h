#pragma once

#include "platform/ado/Connection.h"
#include "platform/ado/Fields.h"
#include "platform/ado/RowReader.h"
#include "platform/ado/RowStore.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <memory>

namespace ADODB {

// An ADO recordset over Qt SQL.
// - Client-side (CursorLocation 3): Open reads every row into memory; the recordset stays
//   usable after its connection is set to none or closed, counts its rows and moves freely.
// - Server-side (2, the default): rows are read one by one as MoveNext goes (forward only;
//   MoveFirst runs the statement again); RecordCount is -1; it closes with its connection.
// EOF and BOF are `Eof()` and `Bof()`: EOF is a macro of the C library.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    qint32 CursorLocation() const { return m_cursorLocation; }
    // 2 or 3 (else 3001); 3705 while open.
    void setCursorLocation(qint32 location);
    std::shared_ptr<Connection> ActiveConnection() const { return m_connection; }
    // Setting none detaches an open client-side recordset (3705 for a server-side one).
    void setActiveConnection(std::shared_ptr<Connection> connection);
    // Dynamic properties ("Initial Fetch Size"); every row is fetched at once anyway.
    QVariant Property(const QString &name) const;
    void setProperty(const QString &name, const QVariant &value);

    // Runs `source` on `connection` (or ActiveConnection), which must be open (else 3709).
    // Cursor type, lock type and options (-1, 32 asynchronous fetch) are accepted and ignored.
    // A statement error raises with the data source's text.
    void Open(const QString &source, std::shared_ptr<Connection> connection = nullptr,
              qint32 cursorType = -1, qint32 lockType = -1, qint32 options = -1);
    void Close();
    qint32 State() const { return m_open ? adStateOpen : adStateClosed; }

    bool Eof() const;
    bool Bof() const;
    // 3021 at EOF.
    void MoveNext();
    void MoveFirst();
    // -1 for a server-side recordset.
    qint32 RecordCount() const;
    const ADODB::Fields &Fields() const { return m_fields; }

    // The value of column `index` of the current record (for Field).
    QVariant value(qint32 index) const
    {
        if (!m_hasRow)
            throwNoCurrentRecord();
        return m_query ? m_query->value(index) : m_rows.value(m_position * m_columns + index);
    }
    // The same value as it is held, for readers of many rows (see CellView); an index outside
    // the columns is the caller's fault.
    CellView cell(qint32 index) const
    {
        if (!m_hasRow)
            throwNoCurrentRecord();
        return m_query ? m_query->cell(index) : m_rows.cell(m_position * m_columns + index);
    }
private:
    friend class Connection;
    // The connection closes: a server-side recordset closes too.
    void connectionClosed();
    // Runs `sql` on the open ActiveConnection; its errors name `errorSource`.
    void openRows(const QString &sql, const QString &errorSource);

    [[noreturn]] void throwNoCurrentRecord() const;
    void requireOpen() const;
    void fetchServerRow();
    void release();

    qint32 m_cursorLocation = adUseServer;
    std::shared_ptr<Connection> m_connection;
    QHash<QString, QVariant> m_properties;
    bool m_open = false;
    ADODB::Fields m_fields;
    qint32 m_columns = 0;
    // Client-side: every row, row after row.
    RowStore m_rows;
    qsizetype m_position = 0;
    // Server-side: the running statement, on the current row.
    std::unique_ptr<RowReader> m_query;
    // False at BOF/EOF.
    bool m_hasRow = false;
    bool m_empty = true;
};

} // namespace ADODB
