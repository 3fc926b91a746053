#pragma once

#include <QDateTime>
#include <QString>

// Automation date values: a double counting days from 30 December 1899 (day 0), the fraction
// being the time of day. Before day 0 the time still counts away from the day: -1.25 is
// 29 December 1899 at 06:00. Valid values run from 1 January 100 to 31 December 9999.
namespace Com {

// The value of a moment's wall-clock date and time (to the millisecond).
double dateValue(const QDateTime &moment);

// The moment of a value, rounded to the nearest second, in local time. 6 (overflow) outside
// the valid range.
QDateTime dateTimeOf(double value, const QString &source = {});

// The general date text of a value, the same on every system: "yyyy-MM-dd HH:mm:ss", the date
// alone at midnight, the time alone on day 0 ("00:00:00" for the value 0). 6 out of range.
QString generalDate(double value, const QString &source = {});

// Reads a date text: a date "yyyy-MM-dd", a time "HH:mm:ss" or "HH:mm" (on day 0), or both
// separated by a blank or "T"; blanks around it are ignored. 13 when it is no date.
double cvDate(const QString &text, const QString &source = {});

// The date and time pair that stores a value as two decimal texts: `date` the whole days (the
// greatest whole number not above the value), `time` the digits after the decimal separator of
// the day's fraction written with 15 significant digits (leading zeros count: "05" is 0.05 day;
// "" for midnight). Neither depends on the regional separator.
void splitDateValue(double value, QString &date, QString &time);

// The value of a stored pair: `date` plus `time` divided by ten to the power of its length, so
// leading zeros count ("05" is 0.05 day, "5" half a day). An empty text counts as "0"; a "," in
// `time` is read as the decimal point whatever the locale. 13 when a part is no number, 6 when
// the value overflows.
double mergeDateValue(const QString &date, const QString &time, const QString &source = {});

} // namespace Com
