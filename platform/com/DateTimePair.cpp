/*
 * Converts between QDateTime moments and day-count doubles, writes and reads date-and-time texts
 * in the system locale, and splits a day count into its DateValue/TimeValue text pair and back.
 * dateToDays and daysToDate undo each other to the nearest second. splitDays and mergeDays undo
 * each other up to the 15 significant digits that splitDays keeps. The locale functions share
 * dateFormat(), so on the same system cvDate reads what dateTimeText writes.
 */
#include "platform/com/DateTimePair.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

#include <QLocale>
#include <cmath>

namespace Com {

namespace {

constexpr double SecondsPerDay = 86400.0;

QDate dayZero()
{
    return QDate(1899, 12, 30);
}

// The system's short date form with the year written in full.
QString dateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // A format that already holds "yyyy" is left as it is, because replacing in it would give
    // "yyyyyyyy"; "dd/MM/yy" becomes "dd/MM/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

double dateToDays(const QDateTime &value)
{
    const double days = static_cast<double>(dayZero().daysTo(value.date()));
    const double time = value.time().msecsSinceStartOfDay() / 1000.0 / SecondsPerDay;
    // The time of day takes the sign of the whole part: 06:00 one day before day zero gives -1 -
    // 0.25 = -1.25.
    return days >= 0 ? days + time : days - time;
}

QDateTime daysToDate(double days)
{
    const double whole = std::trunc(days);
    // fabs keeps the time of day positive for negative values. Rounding can reach a full 86400
    // seconds, as 0.9999999 day does.
    qint64 seconds = std::llround(std::fabs(days - whole) * SecondsPerDay);
    QDate date = dayZero().addDays(static_cast<qint64>(whole));
    // A fraction that rounds to a whole day becomes midnight of the next date.
    if (seconds >= static_cast<qint64>(SecondsPerDay)) {
        date = date.addDays(1);
        seconds -= static_cast<qint64>(SecondsPerDay);
    }
    // Wall-clock time of that day, whatever a change of daylight saving does to it.
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

QString dateTimeText(const QDateTime &value)
{
    return QLocale::system().toString(value.date(), dateFormat()) + QLatin1Char(' ')
        + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime cvDate(const QString &text, const QString &source)
{
    const QString trimmed = text.trimmed();
    const QLocale locale = QLocale::system();
    const QString date = dateFormat();
    // Tried from the fullest form to the date alone; the first valid parse wins.
    for (const QString &format : {date + QStringLiteral(" HH:mm:ss"), date + QStringLiteral(" H:mm:ss"),
                                  date + QStringLiteral(" HH:mm"), date}) {
        const QDateTime value = locale.toDateTime(trimmed, format);
        if (value.isValid())
            return value;
    }
    // ISO 8601 is the fallback, also with a blank in place of the "T". A result in UTC or with an
    // offset is turned into local time.
    for (const QString &form : {trimmed, QString(trimmed).replace(QLatin1Char(' '), QLatin1Char('T'))}) {
        const QDateTime value = QDateTime::fromString(form, Qt::ISODate);
        if (value.isValid())
            return value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    }
    throw runtimeError(ErrTypeMismatch, source);
}

void splitDays(double days, QString &dateValue, QString &timeValue)
{
    const double whole = std::floor(days);
    const double fraction = days - whole;
    const QString text = QString::number(fraction, 'g', 15);
    const qsizetype exponentAt = text.lastIndexOf(QLatin1Char('e'), -1, Qt::CaseInsensitive);
    QString time;
    if (exponentAt < 0) {
        // Without an exponent the text is "0." and digits, so 0.25 gives "25". A fraction of 0
        // prints as "0", so the time is empty.
        time = text.mid(2); // what follows "0."
    } else {
        // "1.15740740740741e-05": four zeros, then the mantissa's digits.
        QString mantissa = text.left(exponentAt);
        mantissa.remove(QLatin1Char('.'));
        mantissa.remove(QLatin1Char(','));
        // For "1.15740740740741e-05" the text after "e-" is "05", so the time gets 5 - 1 = 4 zeros
        // before "115740740740741".
        const int zeros = text.mid(exponentAt + 2).toInt() - 1;
        time = QString(zeros, QLatin1Char('0')) + mantissa;
    }
    dateValue = QString::number(whole, 'f', 0);
    timeValue = time;
}

double mergeDays(const QString &dateValue, const QString &timeValue, const QString &source)
{
    QString time = timeValue;
    time.replace(QLatin1Char(','), QLatin1Char('.'));
    if (time.isEmpty())
        time = QStringLiteral("0");
    const double date = cvDouble(dateValue.isEmpty() ? QStringLiteral("0") : dateValue, source);
    // Dividing by ten to the power of the length keeps leading zeros: "05" is 5 / 100 = 0.05,
    // while "5" is 0.5.
    const double fraction = cvDouble(time, source) / std::pow(10.0, static_cast<double>(time.size()));
    return date + fraction;
}

} // namespace Com
