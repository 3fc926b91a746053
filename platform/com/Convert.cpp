/*
 * Reads numbers from text by the automation rules and provides the space-only trims and case
 * functions. readNumber strips blanks, then sends "&H"/"&O" text to readRadix and all other text
 * to readDecimal. cvDouble, cvLong and cvBool turn its three outcomes into a value, error 6 or
 * error 13. hexToLong calls readRadix directly.
 */
#include "platform/com/Convert.h"

#include "platform/com/RuntimeError.h"

#include <cmath>
#include <limits>

namespace Com {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QStringView stripBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // 99 marks a non-digit. It exceeds every base used here, so the caller's digit >= base test
    // rejects it.
    return 99;
}

// Digits of the given base as an unsigned pattern of at most 32 bits.
NumberText readRadix(QStringView digits, int base, quint32 &out)
{
    if (digits.isEmpty())
        return NumberText::NotANumber;
    quint64 value = 0;
    bool overflow = false;
    for (QChar c : digits) {
        const int digit = digitValue(c);
        if (digit >= base)
            return NumberText::NotANumber;
        value = value * static_cast<quint64>(base) + static_cast<quint64>(digit);
        // Past 32 bits the value is zeroed so the 64-bit accumulator cannot overflow on later
        // digits. Reading goes on, so a later bad character still reports NotANumber and not
        // Overflow.
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0;
        }
    }
    out = static_cast<quint32>(value);
    return overflow ? NumberText::Overflow : NumberText::Number;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

NumberText readDecimal(QStringView t, double &out)
{
    qsizetype i = 0;
    // t is never empty here, because readNumber returns early on empty text, so t[0] exists.
    if (t[i] == u'+' || t[i] == u'-')
        ++i;
    qsizetype digits = 0;
    while (i < t.size() && isAsciiDigit(t[i])) { ++i; ++digits; }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i])) { ++i; ++digits; }
    }
    // Digits on both sides of the point count together: ".5" and "5." are numbers, but "." and "+"
    // are not.
    if (digits == 0)
        return NumberText::NotANumber;
    qsizetype exponent = -1;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        exponent = i++;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < t.size() && isAsciiDigit(t[i])) { ++i; ++expDigits; }
        if (expDigits == 0)
            return NumberText::NotANumber;
    }
    // Anything left after the number, as in "12abc", makes the whole text NotANumber.
    if (i != t.size())
        return NumberText::NotANumber;
    // Every character has passed the ASCII checks above, so the Latin-1 conversion loses nothing.
    QByteArray latin = t.toLatin1();
    if (exponent >= 0)
        latin[exponent] = 'e';
    bool ok = false;
    out = latin.toDouble(&ok);
    // "1e400", syntactically fine but too large for a double, ends here as Overflow.
    if (!ok || !std::isfinite(out))
        return NumberText::Overflow;   // every syntax error is caught above
    return NumberText::Number;
}

} // namespace

NumberText readNumber(QStringView text, double &out)
{
    const QStringView t = stripBlanks(text);
    if (t.isEmpty())
        return NumberText::NotANumber;
    if (t[0] == u'&') {
        // A lone "&" gets a null prefix and so reads as NotANumber.
        const QChar prefix = t.size() > 1 ? t[1].toUpper() : QChar();
        if (prefix != u'H' && prefix != u'O')
            return NumberText::NotANumber;
        quint32 pattern = 0;
        const NumberText read = readRadix(t.mid(2), prefix == u'H' ? 16 : 8, pattern);
        // The unsigned pattern is taken as signed: "&O37777777777" becomes -1 and "&H80000000"
        // becomes -2147483648.
        out = static_cast<qint32>(pattern);
        return read;
    }
    return readDecimal(t, out);
}

double cvDouble(const QString &text, const QString &source)
{
    double value = 0;
    // "1e400" raises 6, and "abc" falls out of the switch and raises 13.
    switch (readNumber(text, value)) {
    case NumberText::Number: return value;
    case NumberText::Overflow: throw runtimeError(ErrOverflow, source);
    case NumberText::NotANumber: break;
    }
    throw runtimeError(ErrTypeMismatch, source);
}

bool cvBool(const QString &text, const QString &source)
{
    const QStringView trimmed = stripBlanks(text);
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Other text goes to cvDouble, which strips blanks itself. "2" is true, "0.0" is false and
    // "yes" raises 13.
    return cvDouble(text, source) != 0;
}

qint32 roundToLong(double value, const QString &source)
{
    const double rounded = std::nearbyint(value); // the default rounding mode is half to even
    // 2.5 becomes 2 and 3.5 becomes 4. The negated range test also rejects NaN, which fails both
    // comparisons.
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
        throw runtimeError(ErrOverflow, source);
    return static_cast<qint32>(rounded);
}

qint32 cvLong(const QString &text, const QString &source)
{
    // "2.5" reads as 2.5 and rounds to 2, while "1e10" reads as a double and then raises 6.
    return roundToLong(cvDouble(text, source), source);
}

qint32 hexToLong(const QString &text, const QString &source)
{
    quint32 pattern = 0;
    // No prefix and no sign are taken: "&HFF" and "-1" hit a non-hex character and raise 13.
    switch (readRadix(stripBlanks(text), 16, pattern)) {
    case NumberText::Number: return static_cast<qint32>(pattern);
    case NumberText::Overflow: throw runtimeError(ErrOverflow, source);
    case NumberText::NotANumber: break;
    }
    throw runtimeError(ErrTypeMismatch, source);
}

QString vbTrim(QString text)
{
    // The text may run to megabytes.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    // The cut at the end comes first so that begin still indexes the same character for the
    // removal.
    text.truncate(end);
    text.remove(0, begin);
    return text;
}

QString vbLTrim(const QString &text)
{
    qsizetype begin = 0;
    // Only U+0020 is skipped here, unlike stripBlanks, which the number readers use.
    while (begin < text.size() && text[begin] == QLatin1Char(' '))
        ++begin;
    return text.mid(begin);
}

QString vbRTrim(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString vbUCase(const QString &text)
{
    return text.toUpper();
}

QString vbLCase(const QString &text)
{
    return text.toLower();
}

} // namespace Com
