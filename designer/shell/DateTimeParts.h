#pragma once

#include <QDateTime>
#include <QString>

// The stored date-and-time pair (DateValue, TimeValue) of server records and schedules.
namespace Halvane::General {

// Writes the pair of a date-and-time text (Com::generalDate's text or ISO 8601). 13 when the
// text is no date; the parts are then left as they were.
void SplitDateTime(const QString &dateTime, QString &datePart, QString &timePart);
// The same for a moment at hand.
void SplitDateTime(const QDateTime &dateTime, QString &datePart, QString &timePart);

// The number of days a pair stands for (Com::dateTimeOf makes it a moment). 13 when a part is
// no number.
double MergeDateTime(const QString &datePart, const QString &timePart);

} // namespace Halvane::General
