#pragma once

#include <QString>
#include <optional>

// The kinds that a schedule definition (cScheduler) stores, by name. Each choice among kinds is an
// array of option buttons in the schedule dialog, and each kind's value is the place of its
// button in that array, first to last.
namespace Olmeret::ScheduleKinds {

// Recurrence/Type: how often a recurring schedule runs.
enum Occurs : int { BySeconds, ByMinutes, ByHours, Daily, Weekly, Monthly, Yearly };
// Recurrence/Monthly/Type: on a date of the month, or on a week day by its place in the month.
enum MonthlyBy : int { MonthlyOnDate, MonthlyOnWeekDay };
// Recurrence/Yearly/Type: on a week day by its place in a month, or on a date.
enum YearlyBy : int { YearlyOnWeekDay, YearlyOnDate };
// Recurrence/EndType: never, after a number of runs, or at a date.
enum Ending : int { NoEnd, AfterOccurrences, AtEndDate };
// The week-day numbers of Recurrence/Weekdly/DayOfWeek.
enum WeekDay : int { Sunday = 1, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// The stored text of a kind ("WEEKDLY" for Weekly, as the format spells it).
QString stored(Occurs kind);
QString stored(MonthlyBy kind);
QString stored(YearlyBy kind);
QString stored(Ending kind);

// The kind a stored text names, compared exactly; nothing for any other text.
std::optional<Occurs> occursOf(const QString &text);
std::optional<MonthlyBy> monthlyOf(const QString &text);
std::optional<YearlyBy> yearlyOf(const QString &text);
std::optional<Ending> endingOf(const QString &text);

} // namespace Olmeret::ScheduleKinds
