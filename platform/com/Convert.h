#pragma once

#include <QString>
#include <QStringView>

namespace Com {

// What a text holds as a number, read by the automation rules (as the C locale writes numbers):
// - blanks (space, tab, CR, LF) around the number are ignored;
// - a decimal number: a sign, digits with an optional fraction, and an optional exponent that
//   starts with E or D ("1d3" is 1000);
// - "&H" or "&O" followed by hexadecimal or octal digits, read as a 32-bit pattern, signed:
//   "&HFFFF" is 65535, "&H8000" is 32768, "&HFFFFFFFF" is -1 (a script *literal* &HFFFF is the
//   16-bit Integer -1; that is the lexer's rule, not a text conversion's);
// - beyond 32 bits, or beyond the range of a double: Overflow.
// The same reading serves Com::cvDouble and the script engine's coercions.
enum class NumberText { Number, NotANumber, Overflow };
NumberText readNumber(QStringView text, double &out);

// The automation conversion of a text to a 32-bit signed integer: blanks around the number are
// ignored, a sign, a fraction and an exponent are allowed, a fraction is rounded half to even,
// "&H"/"&O" prefixes read hexadecimal/octal digits as a bit pattern. An empty or non-numeric
// text raises 13 (type mismatch); a value out of range raises 6 (overflow).
qint32 cvLong(const QString &text, const QString &source = {});

// The automation conversion of a text to a double, as readNumber reads it: 13 when the text is no
// number, 6 when it overflows.
double cvDouble(const QString &text, const QString &source = {});

// The automation conversion of a text to a boolean: a number is true unless it is 0; "True" and
// "False" in any letter case (blanks around ignored); anything else, "" included, raises 13.
bool cvBool(const QString &text, const QString &source = {});

// Rounds half to even, and raises 6 when the value does not fit a 32-bit signed integer.
qint32 roundToLong(double value, const QString &source = {});

// A hexadecimal text without prefix (at most 32 bits) read as the signed value of its bit
// pattern: "FFFFFFFF" is -1, "0000FF" is 255. 13 when it is no such number, 6 beyond 32 bits.
qint32 hexToLong(const QString &text, const QString &source = {});

// Trims the space character only: tabs and line breaks stay. A text of its own (a temporary)
// is trimmed where it stands, and one with nothing to trim comes back shared, never copied.
QString vbTrim(QString text);
QString vbLTrim(const QString &text);
QString vbRTrim(const QString &text);

// Unicode-aware upper and lower case.
QString vbUCase(const QString &text);
QString vbLCase(const QString &text);

} // namespace Com
