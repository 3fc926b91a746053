#pragma once

#include <QVariant>

#include <memory>
#include <vector>

namespace ADODB {

// The rows of a client-side recordset, cell after cell, kept compactly: numbers in place, text
// and blobs as bytes. Storage grows by blocks that never move, so a large result is not copied
// again and again as it grows. A cell becomes a field value only when it is read.
class RowStore {
public:
    void appendNull();
    void appendInteger(qint64 number);
    void appendReal(double number);
    void appendText(const char *utf8, qsizetype size);
    void appendBlob(const void *bytes, qsizetype size);
    // A value of another kind, kept as it is.
    void appendValue(const QVariant &value);

    qsizetype size() const { return m_size; }
    QVariant value(qsizetype cell) const;
    void clear();

private:
    enum Kind : quint8 { Null, Integer, Real, Text, Blob, Value };
    struct Cell {
        qint64 payload; // the number, its bits, where its bytes are, or the index of its value
        qint32 size;
        Kind kind;
    };
    static_assert(sizeof(Cell) == 16);
    static constexpr qsizetype CellBlock = 4096;
    static constexpr qsizetype ByteBlock = 64 * 1024;

    static const char *bytesOf(const Cell &cell);
    void append(const Cell &cell);
    void appendBytes(Kind kind, const void *bytes, qsizetype size);

    std::vector<std::unique_ptr<Cell[]>> m_cells;
    qsizetype m_size = 0;
    std::vector<std::unique_ptr<char[]>> m_bytes;
    qsizetype m_bytesFree = 0;
    char *m_bytesNext = nullptr;
    std::vector<QVariant> m_values;
};

} // namespace ADODB
