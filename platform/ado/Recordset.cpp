#include "platform/ado/Recordset.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/ProviderError.h"
#include "platform/com/Trail.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>

#include <limits>

namespace ADODB {

namespace {

const QString &source()
{
    static const QString name = QStringLiteral("ADODB.Recordset");
    return name;
}

QVariant fromInteger(qint64 number)
{
    if (number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
        return QVariant(static_cast<qint32>(number));
    return QVariant(static_cast<double>(number));
}

// A driver's value as the automation value a field gives.
QVariant toFieldValue(const QVariant &value)
{
    if (value.isNull())
        return nullValue();
    switch (value.typeId()) {
    case QMetaType::Int:
        return value;
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return fromInteger(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong number = value.toULongLong();
        return number <= static_cast<qulonglong>(std::numeric_limits<qint32>::max())
                   ? QVariant(static_cast<qint32>(number))
                   : QVariant(static_cast<double>(number));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QDateTime:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QDate:
        return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        return QVariant(QDateTime(QDate(1899, 12, 30), value.toTime()));
    default:
        return QVariant(value.toString());
    }
}

} // namespace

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
        if (m_open && (connection || m_query))
            throw adoError(adErrObjectOpen, source());
        m_connection = std::move(connection);
    });
}

QVariant Recordset::Property(const QString &name) const
{
    return Com::trail(u" Recordset.Properties() ", [&] {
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
        if (connection)
            m_connection = std::move(connection);
        if (!m_connection || m_connection->State() != adStateOpen)
            throw adoError(adErrInvalidConnection, source());
        m_source = sourceText;
        run();
    });
}

void Recordset::run()
{
    m_query.emplace(QSqlDatabase::database(m_connection->databaseName(), false));
    QSqlQuery &query = *m_query;
    query.setForwardOnly(true);
    if (!query.exec(m_source) || !query.isSelect()) {
        const QSqlError error = query.lastError();
        m_query.reset();
        if (error.isValid())
            throw providerError(ErrCommandFailed, error, source(), {m_connection->ConnectionString()});
        return; // no rows: the recordset stays closed
    }
    const QSqlRecord record = query.record();
    m_columns = record.count();
    QStringList names;
    for (qint32 i = 0; i < m_columns; ++i)
        names << record.fieldName(i);
    m_fields.reset(this, names);
    m_open = true;
    if (m_cursorLocation == adUseServer) {
        m_connection->attach(this);
        m_current.resize(m_columns);
        fetchServerRow();
        m_empty = m_row == nullptr;
        return;
    }
    while (query.next()) {
        for (qint32 i = 0; i < m_columns; ++i)
            m_rows.append(toFieldValue(query.value(i)));
    }
    const QSqlError error = query.lastError();
    m_query.reset();
    if (error.isValid()) {
        release();
        throw providerError(ErrCommandFailed, error, source(), {m_connection->ConnectionString()});
    }
    m_position = 0;
    m_empty = m_rows.isEmpty();
    m_row = m_empty ? nullptr : m_rows.constData();
}

void Recordset::fetchServerRow()
{
    QSqlQuery &query = *m_query;
    if (!query.next()) {
        m_row = nullptr;
        if (query.lastError().isValid()) {
            const QSqlError error = query.lastError();
            release();
            throw providerError(ErrCommandFailed, error, source(),
                                {m_connection ? m_connection->ConnectionString() : QString()});
        }
        return;
    }
    for (qint32 i = 0; i < m_columns; ++i)
        m_current[i] = toFieldValue(query.value(i));
    m_row = m_current.constData();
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
        return m_row == nullptr;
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
        if (!m_row)
            throw adoError(adErrNoCurrentRecord, source());
        if (m_query) {
            fetchServerRow();
            return;
        }
        ++m_position;
        const qsizetype at = m_position * m_columns;
        m_row = at < m_rows.size() ? m_rows.constData() + at : nullptr;
    });
}

void Recordset::MoveFirst()
{
    Com::trail(u" Recordset.MoveFirst() ", [&] {
        requireOpen();
        if (!m_query) {
            m_position = 0;
            m_row = m_empty ? nullptr : m_rows.constData();
            return;
        }
        if (!m_query->exec(m_source)) {
            const QSqlError error = m_query->lastError();
            release();
            throw providerError(ErrCommandFailed, error, source(), {m_connection->ConnectionString()});
        }
        fetchServerRow();
    });
}

qint32 Recordset::RecordCount() const
{
    return Com::trail(u" Recordset.RecordCount() ", [&] {
        requireOpen();
        if (m_query || m_columns == 0)
            return m_query ? -1 : 0;
        return static_cast<qint32>(m_rows.size() / m_columns);
    });
}

void Recordset::connectionClosed()
{
    m_query.reset();
    m_current.clear();
    m_row = nullptr;
    m_open = false;
}

void Recordset::throwNoCurrentRecord() const
{
    throw adoError(m_open ? adErrNoCurrentRecord : adErrObjectClosed, QStringLiteral("ADODB.Field"));
}

void Recordset::requireOpen() const
{
    if (!m_open)
        throw adoError(adErrObjectClosed, source());
}

void Recordset::release()
{
    if (m_query) {
        m_query.reset();
        if (m_connection)
            m_connection->detach(this);
    }
    m_rows.clear();
    m_current.clear();
    m_row = nullptr;
    m_open = false;
    m_empty = true;
}

} // namespace ADODB
