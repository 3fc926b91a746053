#pragma once

#include <QString>

namespace Com {

// The automation conversion of a text to a 32-bit signed integer: blanks around the number are
// ignored, a sign, a fraction and an exponent are allowed, a fraction is rounded half to even,
// "&H"/"&O" prefixes read hexadecimal/octal digits as a bit pattern. An empty or non-numeric
// text raises 13 (type mismatch); a value out of range raises 6 (overflow).
qint32 cvLong(const QString &text, const QString &source = {});

// The automation conversion of a text to a double (13 when it is no number).
double cvDouble(const QString &text, const QString &source = {});

// The automation conversion of a text to a boolean: a number is true unless it is 0; "True" and
// "False" in any letter case (blanks around ignored); anything else, "" included, raises 13.
bool cvBool(const QString &text, const QString &source = {});

// Rounds half to even, and raises 6 when the value does not fit a 32-bit signed integer.
qint32 roundToLong(double value, const QString &source = {});

// A hexadecimal text without prefix (at most 32 bits) read as the signed value of its bit
// pattern: "FFFFFFFF" is -1, "0000FF" is 255. 13 when it is no such number, 6 beyond 32 bits.
qint32 hexToLong(const QString &text, const QString &source = {});

// Trims the space character only: tabs and line breaks stay.
QString vbTrim(const QString &text);
QString vbLTrim(const QString &text);
QString vbRTrim(const QString &text);

// Unicode-aware upper and lower case.
QString vbUCase(const QString &text);
QString vbLCase(const QString &text);

} // namespace Com
