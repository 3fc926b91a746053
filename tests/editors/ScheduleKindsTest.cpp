#include "editors/ScheduleKinds.h"
#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using namespace Olmeret::ScheduleKinds;

namespace {

// Each kind of a choice, first to last, gives its stored text and is read back from it; any
// other text, also in another letter case, names none.
template <typename Kind>
void expectStored(const QStringList &texts, std::optional<Kind> (*read)(const QString &))
{
    for (int place = 0; place < texts.size(); ++place) {
        SCOPED_TRACE(texts[place].toStdString());
        EXPECT_EQ(stored(static_cast<Kind>(place)), texts[place]);
        EXPECT_EQ(read(texts[place]), static_cast<Kind>(place));
        EXPECT_EQ(read(texts[place].toLower()), std::nullopt);
    }
    EXPECT_EQ(read(QString()), std::nullopt);
}

} // namespace

TEST(ScheduleKinds, EachOptionStandsForItsStoredKind)
{
    expectStored<Occurs>({QStringLiteral("SECONDS"), QStringLiteral("MINUTES"), QStringLiteral("HOURS"),
                          QStringLiteral("DAILY"), QStringLiteral("WEEKDLY"), QStringLiteral("MONTHLY"),
                          QStringLiteral("YEARLY")},
                         &occursOf);
    expectStored<MonthlyBy>({QStringLiteral("DAY"), QStringLiteral("PERIODE")}, &monthlyOf);
    expectStored<YearlyBy>({QStringLiteral("PERIODE"), QStringLiteral("DAY")}, &yearlyOf);
    expectStored<Ending>({QStringLiteral("NOEND"), QStringLiteral("AFTEROCURRENCE"), QStringLiteral("ENDDATE")},
                         &endingOf);
}
