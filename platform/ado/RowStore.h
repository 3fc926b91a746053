#pragma once

#include "platform/ado/CellView.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace ADODB {

// The rows of a client-side recordset, cell after cell, kept compactly: a kind byte and an
// 8-byte payload per cell (the number, or where its bytes are), text and blobs as bytes behind
// their length. Storage grows by blocks that never move, so a large result is not copied again
// and again as it grows. A cell becomes a field value only when it is read.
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
    CellView cell(qsizetype cell) const;
    void clear();

private:
    enum Kind : quint8 { Null, Integer, Real, Text, Blob, Value };
    static constexpr qsizetype CellBlock = 8192;
    static constexpr qsizetype ByteBlock = 64 * 1024;
    struct Block {
        qint64 payloads[CellBlock];
        Kind kinds[CellBlock];
    };

    void append(Kind kind, qint64 payload);
    void appendBytes(Kind kind, const void *bytes, qsizetype size);

    std::vector<std::unique_ptr<Block>> m_cells;
    qsizetype m_size = 0;
    std::vector<std::unique_ptr<char[]>> m_bytes;
    qsizetype m_bytesFree = 0;
    char *m_bytesNext = nullptr;
    std::vector<QVariant> m_values;
};

} // namespace ADODB
