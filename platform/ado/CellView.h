#pragma once

#include <QVariant>

namespace ADODB {

// One value of the current row as the data source holds it, without making a field value: what
// a reader of many rows needs when it only compares and adds values. Valid until the row moves.
struct CellView {
    enum Kind : quint8 { Null, Integer, Real, Text, Blob, Other };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    // Text (UTF-8) and Blob.
    const char *bytes = nullptr;
    qsizetype size = 0;
    // Other: the value as a field gives it (dates, booleans and the values of other drivers).
    const QVariant *other = nullptr;
};

} // namespace ADODB
