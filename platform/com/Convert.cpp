#include "platform/com/Convert.h"

#include "platform/com/RuntimeError.h"

#include <cmath>
#include <limits>

namespace Com {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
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

// Reads digits of the given base as an unsigned bit pattern of at most 32 bits.
qint32 radixToLong(QStringView digits, int base, const QString &source)
{
    if (digits.isEmpty())
        throw runtimeError(ErrTypeMismatch, source);
    quint64 value = 0;
    for (QChar c : digits) {
        const int digit = c.isDigit() ? c.digitValue()
                          : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= base)
            throw runtimeError(ErrTypeMismatch, source);
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            throw runtimeError(ErrOverflow, source);
    }
    return static_cast<qint32>(static_cast<quint32>(value));
}

} // namespace

double cvDouble(const QString &text, const QString &source)
{
    const QStringView trimmed = stripBlanks(text);
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return radixToLong(trimmed.mid(2), 16, source);
    if (trimmed.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return radixToLong(trimmed.mid(2), 8, source);
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw runtimeError(ErrTypeMismatch, source);
    return value;
}

bool cvBool(const QString &text, const QString &source)
{
    const QStringView trimmed = stripBlanks(text);
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return cvDouble(text, source) != 0;
}

qint32 roundToLong(double value, const QString &source)
{
    const double rounded = std::nearbyint(value); // the default rounding mode is half to even
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
        throw runtimeError(ErrOverflow, source);
    return static_cast<qint32>(rounded);
}

qint32 cvLong(const QString &text, const QString &source)
{
    return roundToLong(cvDouble(text, source), source);
}

qint32 hexToLong(const QString &text, const QString &source)
{
    return radixToLong(stripBlanks(text), 16, source);
}

QString vbTrim(const QString &text)
{
    return vbRTrim(vbLTrim(text));
}

QString vbLTrim(const QString &text)
{
    qsizetype begin = 0;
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
