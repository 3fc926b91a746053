/*
 * Keeps client-side recordset cells in fixed blocks of 8192 kind-and-payload pairs. Text and blob
 * bytes are copied into separate byte blocks behind a 4-byte length, and the payload holds their
 * address. Blocks are only ever added, and none is moved or freed before clear, which keeps those
 * addresses and the views handed out by cell valid. value and cell decode a cell by its index,
 * counted row after row.
 */
#include "platform/ado/RowStore.h"

#include "platform/ado/Field.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace ADODB {

namespace {

// Turns a Text or Blob payload back into the address of its length prefix.
const char *bytesAt(qint64 payload)
{
    return reinterpret_cast<const char *>(static_cast<quintptr>(payload));
}

} // namespace

void RowStore::append(Kind kind, qint64 payload)
{
    // For example, the 8193rd cell arrives with m_size 8192, gets slot 0 and starts a second
    // block. The new block is left unset because only written slots are ever read.
    const qsizetype slot = m_size % CellBlock;
    if (slot == 0)
        m_cells.push_back(std::make_unique_for_overwrite<Block>());
    Block &block = *m_cells.back();
    block.payloads[slot] = payload;
    block.kinds[slot] = kind;
    ++m_size;
}

void RowStore::appendNull()
{
    append(Null, 0);
}

void RowStore::appendInteger(qint64 number)
{
    append(Integer, number);
}

void RowStore::appendReal(double number)
{
    // The double's bits are kept unchanged in the 64-bit payload and are bit_cast back when read.
    append(Real, std::bit_cast<qint64>(number));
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
    // The length prefix holds 32 bits, so a larger value raises instead of being cut short.
    if (size > std::numeric_limits<qint32>::max())
        throw std::length_error("value too large");
    const auto length = static_cast<qint32>(size);
    const qsizetype needed = static_cast<qsizetype>(sizeof length) + size;
    if (needed > m_bytesFree) {
        // A value that does not fit in the space left starts a new block of at least 64 KiB, and
        // the rest of the old block stays unused. For example, a 10-byte text needs 14 bytes,
        // while a 100000-byte blob gets a block of its own of 100004 bytes.
        const qsizetype block = std::max(needed, ByteBlock);
        m_bytes.push_back(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(block)));
        m_bytesNext = m_bytes.back().get();
        m_bytesFree = block;
    }
    // memcpy is used because prefixes are packed without padding and may sit at any alignment.
    std::memcpy(m_bytesNext, &length, sizeof length);
    if (size > 0)
        std::memcpy(m_bytesNext + sizeof length, bytes, static_cast<std::size_t>(size));
    append(kind, static_cast<qint64>(reinterpret_cast<quintptr>(m_bytesNext)));
    m_bytesNext += needed;
    m_bytesFree -= needed;
}

void RowStore::appendValue(const QVariant &value)
{
    append(Value, static_cast<qint64>(m_values.size()));
    m_values.push_back(value);
}

QVariant RowStore::value(qsizetype cell) const
{
    const Block &block = *m_cells[static_cast<std::size_t>(cell / CellBlock)];
    const qint64 payload = block.payloads[cell % CellBlock];
    switch (block.kinds[cell % CellBlock]) {
    case Null:
        return nullValue();
    case Integer:
        return longOrDouble(payload);
    case Real:
        return QVariant(std::bit_cast<double>(payload));
    case Text:
    case Blob: {
        qint32 length = 0;
        std::memcpy(&length, bytesAt(payload), sizeof length);
        const char *bytes = bytesAt(payload) + sizeof length;
        if (block.kinds[cell % CellBlock] == Text)
            return QVariant(QString::fromUtf8(bytes, length));
        return QVariant(QByteArray(bytes, length));
    }
    case Value:
        break;
    }
    // Value cells index m_values in the order appendValue was called.
    return m_values[static_cast<std::size_t>(payload)];
}

CellView RowStore::cell(qsizetype cell) const
{
    const Block &block = *m_cells[static_cast<std::size_t>(cell / CellBlock)];
    const qint64 payload = block.payloads[cell % CellBlock];
    CellView view;
    switch (block.kinds[cell % CellBlock]) {
    case Null:
        break;
    case Integer:
        view.kind = CellView::Integer;
        view.integer = payload;
        break;
    case Real:
        view.kind = CellView::Real;
        view.real = std::bit_cast<double>(payload);
        break;
    case Text:
    case Blob: {
        qint32 length = 0;
        std::memcpy(&length, bytesAt(payload), sizeof length);
        view.kind = block.kinds[cell % CellBlock] == Text ? CellView::Text : CellView::Blob;
        view.bytes = bytesAt(payload) + sizeof length;
        view.size = length;
        break;
    }
    case Value:
        view.kind = CellView::Other;
        // This pointer stays valid only while m_values does not grow, that is, until the next
        // appendValue.
        view.other = &m_values[static_cast<std::size_t>(payload)];
        break;
    }
    return view;
}

// Assigning a fresh store frees every block and resets the counters, so views and addresses taken
// earlier must not be used afterwards.
void RowStore::clear()
{
    *this = RowStore();
}

} // namespace ADODB
