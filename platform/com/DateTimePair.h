#pragma once

#include <QDateTime>
#include <QString>

// Date-and-time values as the suite stores them. A value is a number of days: the whole part
// counts days from 30 December 1899, the fraction is the time of day (0.5 is noon); before that
// day the whole part is negative and the time of day keeps the sign (-1.25 is 29 December 1899,
// 06:00). Files keep a value as a pair of decimal texts, DateValue and TimeValue.
namespace Com {

double dateToDays(const QDateTime &value);
// The moment of a number of days, to the nearest second.
QDateTime daysToDate(double days);

// The platform's general date-and-time text: the system's short date with the full year, a
// blank, and "HH:mm:ss".
QString dateTimeText(const QDateTime &value);
// The moment a date-and-time text names: the general text above, the same without seconds, or
// ISO 8601. 13 (type mismatch) for any other text.
QDateTime cvDate(const QString &text, const QString &source = {});

// The pair of a value. DateValue: the greatest whole number not above it, in decimal.
// TimeValue: the digits after the decimal point of the remaining fraction written with 15
// significant digits, a fraction too small for plain notation expanded with its leading zeros
// (one second is "0000115740740740741"); empty for midnight.
void splitDays(double days, QString &dateValue, QString &timeValue);
// The value of a pair: DateValue plus TimeValue divided by ten to the power of its length, so
// leading zeros count ("05" is 0.05 day, "5" half a day). An empty text counts as "0"; a "," in
// TimeValue is read as the decimal point whatever the locale. 13 when a part is no number.
double mergeDays(const QString &dateValue, const QString &timeValue, const QString &source = {});

} // namespace Com
