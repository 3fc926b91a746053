/*
 * Opens and walks result rows in one of two modes chosen by the cursor location. A server-side
 * recordset keeps the RowReader as m_query, registers with the connection and fetches one row at a
 * time. A client-side one copies every value into m_rows up front and moves the index m_position
 * over them. m_open, m_hasRow and m_empty drive Eof, Bof and each method's checks. release and
 * connectionClosed return the object to closed, and only release detaches from the connection.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/AdoError.h"
#include "platform/com/Trail.h"

namespace ADODB {

namespace {

const QString &source()
{
    static const QString name = QStringLiteral("ADODB.Recordset");
    return name;
}

} // namespace

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    release();
}

void Recordset::setCursorLocation(qint32 location)
{
    Com::trail(u" Recordset.CursorLocation() ", [&] {
        if (m_open)
            throw adoError(adErrObjectOpen, source());
        if (location != adUseServer && location != adUseClient)
            throw adoError(adErrInvalidArgument, source());
        m_cursorLocation = location;
    });
}

void Recordset::setActiveConnection(std::shared_ptr<Connection> connection)
{
    Com::trail(u" Recordset.ActiveConnection() ", [&] {
        // While open, only clearing the connection of a client-side recordset is allowed, because
        // its rows are already copied; a server-side one still reads through it.
        if (m_open && (connection || m_query))
            throw adoError(adErrObjectOpen, source());
        m_connection = std::move(connection);
    });
}

QVariant Recordset::Property(const QString &name) const
{
    return Com::trail(u" Recordset.Properties() ", [&] {
        // Names are lowercased on both set and get, so property lookups ignore case.
        const auto it = m_properties.constFind(name.toLower());
        if (it == m_properties.constEnd())
            throw adoError(adErrItemNotFound, source());
        return *it;
    });
}

void Recordset::setProperty(const QString &name, const QVariant &value)
{
    m_properties.insert(name.toLower(), value);
}

void Recordset::Open(const QString &sourceText, std::shared_ptr<Connection> connection,
                     qint32 /*cursorType*/, qint32 /*lockType*/, qint32 /*options*/)
{
    Com::trail(u" Recordset.Open() ", [&] {
        if (m_open)
            throw adoError(adErrObjectOpen, source());
        // A given connection replaces the stored one even if the open then fails.
        if (connection)
            m_connection = std::move(connection);
        if (!m_connection || m_connection->State() != adStateOpen)
            throw adoError(adErrInvalidConnection, source());
        openRows(sourceText, source());
    });
}

void Recordset::openRows(const QString &sql, const QString &errorSource)
{
    std::unique_ptr<RowReader> reader = execute(*m_connection, sql, errorSource);
    // No reader means a statement without rows; the recordset stays closed but keeps its
    // connection.
    if (!reader)
        return; // no rows: the recordset stays closed
    m_columns = static_cast<qint32>(reader->names().size());
    m_fields.reset(this, reader->names());
    if (m_cursorLocation == adUseServer) {
        m_query = std::move(reader);
        m_open = true;
        m_connection->attach(this);
        // If the first fetch throws, release clears the query and detaches, so the connection
        // keeps no pointer to a recordset that failed to open.
        try {
            fetchServerRow();
        } catch (...) {
            release();
            throw;
        }
        // Bof reads m_empty, so it is true only for a result with no rows.
        m_empty = !m_hasRow;
        return;
    }
    RowStore rows;
    while (reader->next()) {
        // Values are stored row after row, so row r and column c sit at r * m_columns + c; the
        // store's size counts values, not rows.
        for (qint32 i = 0; i < m_columns; ++i)
            reader->store(i, rows);
    }
    m_rows = std::move(rows);
    m_open = true;
    m_position = 0;
    m_empty = m_rows.size() == 0;
    m_hasRow = !m_empty;
}

void Recordset::fetchServerRow()
{
    m_hasRow = m_query->next();
}

void Recordset::Close()
{
    Com::trail(u" Recordset.Close() ", [&] {
        requireOpen();
        release();
    });
}

bool Recordset::Eof() const
{
    return Com::trail(u" Recordset.EOF() ", [&] {
        requireOpen();
        return !m_hasRow;
    });
}

bool Recordset::Bof() const
{
    return Com::trail(u" Recordset.BOF() ", [&] {
        requireOpen();
        return m_empty;
    });
}

void Recordset::MoveNext()
{
    Com::trail(u" Recordset.MoveNext() ", [&] {
        requireOpen();
        if (!m_hasRow)
            throw adoError(adErrNoCurrentRecord, source());
        if (m_query) {
            fetchServerRow();
            return;
        }
        ++m_position;
        // Example: 3 columns and 2 rows give 6 values; at position 2, 6 < 6 is false, so EOF.
        m_hasRow = m_position * m_columns < m_rows.size();
    });
}

void Recordset::MoveFirst()
{
    Com::trail(u" Recordset.MoveFirst() ", [&] {
        requireOpen();
        if (!m_query) {
            m_position = 0;
            m_hasRow = !m_empty;
            return;
        }
        // Rewinds the reader and reads the first row again; m_empty keeps what was found at open.
        m_query->restart();
        fetchServerRow();
    });
}

qint32 Recordset::RecordCount() const
{
    return Com::trail(u" Recordset.RecordCount() ", [&] {
        requireOpen();
        // Server-side counts are unknown (-1); a client-side result with no columns gives 0
        // instead of dividing by zero.
        if (m_query || m_columns == 0)
            return m_query ? -1 : 0;
        return static_cast<qint32>(m_rows.size() / m_columns);
    });
}

void Recordset::connectionClosed()
{
    // The connection has already dropped this recordset from its set, so there is no detach here.
    m_query.reset();
    m_hasRow = false;
    m_open = false;
}

void Recordset::throwNoCurrentRecord() const
{
    // Named as a field error: no current record while open, object closed otherwise.
    throw adoError(m_open ? adErrNoCurrentRecord : adErrObjectClosed, QStringLiteral("ADODB.Field"));
}

void Recordset::requireOpen() const
{
    if (!m_open)
        throw adoError(adErrObjectClosed, source());
}

void Recordset::release()
{
    // Only server-side recordsets are attached, so detach goes with holding a query.
    if (m_query) {
        m_query.reset();
        if (m_connection)
            m_connection->detach(this);
    }
    m_rows.clear();
    m_hasRow = false;
    m_open = false;
    m_empty = true;
}

} // namespace ADODB
