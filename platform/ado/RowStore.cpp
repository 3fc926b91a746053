#include "platform/ado/RowStore.h"

#include "platform/ado/Field.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace ADODB {

void RowStore::append(const Cell &cell)
{
    if (m_size % CellBlock == 0)
        m_cells.push_back(std::make_unique_for_overwrite<Cell[]>(CellBlock));
    m_cells.back()[m_size % CellBlock] = cell;
    ++m_size;
}

void RowStore::appendNull()
{
    append({0, 0, Null});
}

void RowStore::appendInteger(qint64 number)
{
    append({number, 0, Integer});
}

void RowStore::appendReal(double number)
{
    append({std::bit_cast<qint64>(number), 0, Real});
}

void RowStore::appendText(const char *utf8, qsizetype size)
{
    appendBytes(Text, utf8, size);
}

void RowStore::appendBlob(const void *bytes, qsizetype size)
{
    appendBytes(Blob, bytes, size);
}

void RowStore::appendBytes(Kind kind, const void *bytes, qsizetype size)
{
    if (size > std::numeric_limits<qint32>::max())
        throw std::length_error("value too large");
    if (size > m_bytesFree) {
        const qsizetype block = std::max(size, ByteBlock);
        m_bytes.push_back(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(block)));
        m_bytesNext = m_bytes.back().get();
        m_bytesFree = block;
    }
    if (size > 0)
        std::memcpy(m_bytesNext, bytes, static_cast<std::size_t>(size));
    append({static_cast<qint64>(reinterpret_cast<quintptr>(m_bytesNext)), static_cast<qint32>(size), kind});
    m_bytesNext += size;
    m_bytesFree -= size;
}

void RowStore::appendValue(const QVariant &value)
{
    append({static_cast<qint64>(m_values.size()), 0, Value});
    m_values.push_back(value);
}

const char *RowStore::bytesOf(const Cell &cell)
{
    return reinterpret_cast<const char *>(static_cast<quintptr>(cell.payload));
}

QVariant RowStore::value(qsizetype cell) const
{
    const Cell &c = m_cells[static_cast<std::size_t>(cell / CellBlock)][cell % CellBlock];
    switch (c.kind) {
    case Null:
        return nullValue();
    case Integer:
        return longOrDouble(c.payload);
    case Real:
        return QVariant(std::bit_cast<double>(c.payload));
    case Text:
        return QVariant(QString::fromUtf8(bytesOf(c), c.size));
    case Blob:
        return QVariant(QByteArray(bytesOf(c), c.size));
    case Value:
        break;
    }
    return m_values[static_cast<std::size_t>(c.payload)];
}

void RowStore::clear()
{
    *this = RowStore();
}

} // namespace ADODB
