/*
 * Converts between a date-and-time value and the stored date and time parts, in both directions,
 * each conversion run inside Com::trail under its General label.
 */
#include "designer/shell/DateTimeParts.h"

#include "designer/shell/ErrorReport.h"
#include "platform/com/DateValue.h"
#include "platform/com/Trail.h"

namespace Halvane::General {

void SplitDateTime(const QString &dateTime, QString &datePart, QString &timePart)
{
    // cvDate reads the text before any part is written, so a read that fails leaves both parts as
    // they were.
    Com::trail(u" General.SplitDateTime() ",
               [&] { Com::splitDateValue(Com::cvDate(dateTime, DesignerSource), datePart, timePart); });
}

void SplitDateTime(const QDateTime &dateTime, QString &datePart, QString &timePart)
{
    Com::trail(u" General.SplitDateTime() ", [&] { Com::splitDateValue(Com::dateValue(dateTime), datePart, timePart); });
}

double MergeDateTime(const QString &datePart, const QString &timePart)
{
    return Com::trail(u" General.MergeDateTime() ", [&] { return Com::mergeDateValue(datePart, timePart, DesignerSource); });
}

} // namespace Halvane::General
