/*
 * Handles automation date values. It turns moments into day-count doubles and back with range
 * checks, and writes and reads the fixed "yyyy-MM-dd HH:mm:ss" texts whatever the locale. It also
 * stores a value as a pair of decimal texts and reads the pair back. generalDate goes through
 * dateTimeOf, so it raises the same overflow (6). cvDate reads the date and time parts separately,
 * raises 13 for unreadable text, and builds the value with dateValue.
 */
#include "platform/com/DateValue.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

#include <cmath>

namespace Com {

namespace {

const QDate &epoch()
{
    static const QDate day0(1899, 12, 30);
    return day0;
}

constexpr qint64 secondsPerDay = 86400;
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss");

QDate readDate(QStringView text)
{
    return QDate::fromString(text.toString(), dateFormat);
}

QTime readTime(QStringView text)
{
    // Hours may have one or two digits, with or without seconds. The first format that parses
    // wins; an invalid QTime means neither fitted.
    for (const QString &format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text.toString(), format);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

double dateValue(const QDateTime &moment)
{
    const double days = static_cast<double>(epoch().daysTo(moment.date()));
    const double time = moment.time().msecsSinceStartOfDay() / (secondsPerDay * 1000.0);
    // The time of day keeps the sign of the whole part, so 06:00 on the day before day 0 gives
    // -1.25.
    return days < 0 ? days - time : days + time;
}

QDateTime dateTimeOf(double value, const QString &source)
{
    // NaN and the infinities have no date.
    if (!std::isfinite(value))
        throw runtimeError(ErrOverflow, source);
    double whole = std::trunc(value);
    qint64 seconds = std::llround(std::fabs(value - whole) * secondsPerDay);
    if (seconds >= secondsPerDay) {
        seconds -= secondsPerDay;
        // A fraction that rounds to a whole day moves one day away from day 0, following the
        // value's sign. 2.9999999 gives day 3 at 00:00, and -2.9999999 gives day -3.
        whole += value < 0 ? -1 : 1;
    }
    // The 4e6 bound keeps the cast and addDays to small counts. That many days lies far beyond
    // years 100 to 9999 either way, so such values fall into the overflow below.
    const QDate date = std::fabs(whole) < 4e6 ? epoch().addDays(static_cast<qint64>(whole)) : QDate();
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        throw runtimeError(ErrOverflow, source);
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

QString generalDate(double value, const QString &source)
{
    const QDateTime moment = dateTimeOf(value, source);
    const bool midnight = moment.time() == QTime(0, 0);
    // Day 0 is checked before midnight, so the value 0 gives "00:00:00" rather than the date
    // alone.
    if (moment.date() == epoch())
        return moment.time().toString(timeFormat);
    if (midnight)
        return moment.date().toString(dateFormat);
    return moment.toString(dateFormat + QLatin1Char(' ') + timeFormat);
}

double cvDate(const QString &text, const QString &source)
{
    const QString trimmed = text.trimmed();
    qsizetype gap = trimmed.indexOf(QLatin1Char(' '));
    // A blank is the separator when there is one; "T" is looked for only when there is none.
    if (gap < 0)
        gap = trimmed.indexOf(QLatin1Char('T'));
    QDate date;
    QTime time(0, 0);
    if (gap < 0) {
        date = readDate(trimmed);
        // A single part that is no date is read as a time on day 0: "06:00" gives 0.25.
        if (!date.isValid()) {
            date = epoch();
            time = readTime(trimmed);
        }
    } else {
        date = readDate(QStringView(trimmed).left(gap));
        time = readTime(QStringView(trimmed).mid(gap + 1).trimmed());
    }
    if (!date.isValid() || !time.isValid())
        throw runtimeError(ErrTypeMismatch, source);
    // Dates before year 100 are outside the valid range.
    if (date.year() < 100)
        throw runtimeError(ErrOverflow, source);
    return dateValue(QDateTime(date, time));
}

void splitDateValue(double value, QString &date, QString &time)
{
    double whole = std::floor(value);
    const QString fraction = QString::number(value - whole, 'g', 15);
    const qsizetype exponent = fraction.lastIndexOf(QLatin1Char('e'));
    // A fraction just under 1 prints as "1" at 15 digits. For example, 2.9999999999999996 gives
    // the pair "3" and "".
    if (fraction == QLatin1String("1")) {
        // A fraction within rounding of the next midnight is that midnight.
        whole += 1;
        time = QString();
    } else if (exponent < 0) {
        // A fraction of 0 prints as "0" and gives the empty text; 0.5 gives "5".
        time = fraction.mid(2);
    } else {
        // A very small fraction: its digits after as many zeros as the exponent says.
        QString digits = fraction.left(exponent);
        digits.remove(QLatin1Char('.'));
        // The exponent's digits follow "e-": "e-05" means 4 zeros before the mantissa's digits.
        const int zeros = fraction.mid(exponent + 2).toInt() - 1;
        time = QString(zeros, QLatin1Char('0')) + digits;
    }
    // The qint64 cast prints the whole days without a decimal point or exponent.
    date = QString::number(static_cast<qint64>(whole));
}

double mergeDateValue(const QString &date, const QString &time, const QString &source)
{
    QString digits = time;
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    const double value = cvDouble(date.isEmpty() ? QStringLiteral("0") : date, source) +
                         cvDouble(digits, source) / std::pow(10.0, static_cast<double>(digits.size()));
    // A date text too large for a double gives infinity here.
    if (!std::isfinite(value))
        throw runtimeError(ErrOverflow, source);
    return value;
}

} // namespace Com
