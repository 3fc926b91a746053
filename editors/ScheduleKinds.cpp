/*
 * Maps each schedule kind to its stored text and back through one string list per choice. A kind's
 * enum value is its index in that list.
 */
#include "editors/ScheduleKinds.h"

#include <QStringList>

namespace Olmeret::ScheduleKinds {

namespace {

// The stored texts of each choice, in the order of its kinds.
const QStringList occursTexts{QStringLiteral("SECONDS"), QStringLiteral("MINUTES"), QStringLiteral("HOURS"),
                              QStringLiteral("DAILY"),   QStringLiteral("WEEKDLY"), QStringLiteral("MONTHLY"),
                              QStringLiteral("YEARLY")};
// The two lists hold DAY and PERIODE in opposite orders because MonthlyBy and YearlyBy order the
// same two choices oppositely.
const QStringList monthlyTexts{QStringLiteral("DAY"), QStringLiteral("PERIODE")};
const QStringList yearlyTexts{QStringLiteral("PERIODE"), QStringLiteral("DAY")};
const QStringList endingTexts{QStringLiteral("NOEND"), QStringLiteral("AFTEROCURRENCE"), QStringLiteral("ENDDATE")};

template <typename Kind>
std::optional<Kind> kindOf(const QStringList &texts, const QString &text)
{
    // The index becomes the kind, so "HOURS" at place 2 gives ByHours. An unknown text gives -1
    // and so nothing.
    const qsizetype place = texts.indexOf(text);
    if (place < 0)
        return std::nullopt;
    return static_cast<Kind>(place);
}

} // namespace

QString stored(Occurs kind)
{
    // QStringList::value returns an empty string for an index outside the list, such as an enum
    // cast from an out-of-range number.
    return occursTexts.value(kind);
}

QString stored(MonthlyBy kind)
{
    return monthlyTexts.value(kind);
}

QString stored(YearlyBy kind)
{
    return yearlyTexts.value(kind);
}

QString stored(Ending kind)
{
    return endingTexts.value(kind);
}

std::optional<Occurs> occursOf(const QString &text)
{
    return kindOf<Occurs>(occursTexts, text);
}

std::optional<MonthlyBy> monthlyOf(const QString &text)
{
    return kindOf<MonthlyBy>(monthlyTexts, text);
}

std::optional<YearlyBy> yearlyOf(const QString &text)
{
    return kindOf<YearlyBy>(yearlyTexts, text);
}

std::optional<Ending> endingOf(const QString &text)
{
    return kindOf<Ending>(endingTexts, text);
}

} // namespace Olmeret::ScheduleKinds
