#include "designer/shell/DateTimeParts.h"

#include "platform/com/DateTimePair.h"
#include "platform/com/Trail.h"

namespace Halvane::General {

namespace {

const QString Source = QStringLiteral("Halvane");

} // namespace

void SplitDateTime(const QString &dateTime, QString &datePart, QString &timePart)
{
    Com::trail(u" General.SplitDateTime() ",
               [&] { Com::splitDays(Com::dateToDays(Com::cvDate(dateTime, Source)), datePart, timePart); });
}

void SplitDateTime(const QDateTime &dateTime, QString &datePart, QString &timePart)
{
    Com::trail(u" General.SplitDateTime() ", [&] { Com::splitDays(Com::dateToDays(dateTime), datePart, timePart); });
}

double MergeDateTime(const QString &datePart, const QString &timePart)
{
    return Com::trail(u" General.MergeDateTime() ", [&] { return Com::mergeDays(datePart, timePart, Source); });
}

} // namespace Halvane::General
