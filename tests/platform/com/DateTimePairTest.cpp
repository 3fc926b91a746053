/*
 * Checks the conversion between moments and day counts, and the split of a day count into a
 * whole-day text and a fraction-digits text. Day 0 is 1899-12-30, and the fraction is the share of
 * the day, so 12:00 gives "5" and 06:00 gives "25". splitDays and mergeDays must undo each other
 * through daysToDate. cvDate must also read back the text that dateTimeText writes.
 */
#include "platform/com/DateTimePair.h"
#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using namespace Com;
using TestSupport::errorOf;

namespace {

// Builds a QDateTime with any unset time parts at zero.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace

TEST(DateTimePair, SplitsAsStored)
{
    const struct {
        QDateTime moment;
        const char *date;
        const char *time;
    } cases[] = {
        {at(2024, 3, 5, 12), "45356", "5"},
        {at(2024, 3, 5), "45356", ""},
        {at(2024, 3, 5, 6), "45356", "25"},
        {at(1899, 12, 30, 0, 0, 1), "0", "0000115740740740741"}, // exponent form expanded
        {at(1899, 12, 30, 0, 14, 24), "0", "01"},
        {at(1899, 12, 29, 6), "-2", "75"},                      // -1.25: the fraction stays positive
        {at(1800, 1, 1, 18), "-36523", "25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString());
        QString date;
        QString time;
        splitDays(dateToDays(c.moment), date, time);
        EXPECT_EQ(date, QLatin1String(c.date));
        EXPECT_EQ(time, QLatin1String(c.time));
        // Merging must give back the exact moment. One second is 1/86400 of a day, written out as
        // plain digits. 00:14:24 is 864 seconds, exactly 0.01 day, giving "01".
        EXPECT_EQ(daysToDate(mergeDays(date, time)), c.moment);
    }
}

TEST(DateTimePair, MergesLeadingZerosAndEitherSeparator)
{
    const struct {
        const char *date;
        const char *time;
        double days;
    } cases[] = {
        {"", "", 0.0},
        {"2", "75", 2.75},
        {"0", "5", 0.5},
        {"0", "05", 0.05},
        {"45356", "", 45356.0},
        {"-2", "75", -1.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.date) + "/" + c.time);
        EXPECT_DOUBLE_EQ(mergeDays(QLatin1String(c.date), QLatin1String(c.time)), c.days);
    }
    // One second merges back to one second.
    EXPECT_EQ(daysToDate(mergeDays(QStringLiteral("0"), QStringLiteral("0000115740740740741"))), at(1899, 12, 30, 0, 0, 1));
    // A half that is not plain digits fails with error 13.
    EXPECT_EQ(errorOf([] { mergeDays(QStringLiteral("x"), QString()); }).number(), 13);
    EXPECT_EQ(errorOf([] { mergeDays(QStringLiteral("1"), QStringLiteral("5a")); }).number(), 13);
}

TEST(DateTimePair, TheGeneralTextOfNowRoundTripsToTheSecond)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Drops the milliseconds, since the text form keeps whole seconds only.
    const QDateTime second = now.addMSecs(-now.time().msec());
    EXPECT_EQ(cvDate(dateTimeText(now)), second);
    QString date;
    QString time;
    splitDays(dateToDays(cvDate(dateTimeText(now))), date, time);
    EXPECT_EQ(daysToDate(mergeDays(date, time)), second);

    // Date and time parse with either T or a space between them.
    EXPECT_EQ(cvDate(QStringLiteral("2024-03-05T12:30:00")), at(2024, 3, 5, 12, 30));
    EXPECT_EQ(cvDate(QStringLiteral("2024-03-05 12:30:00")), at(2024, 3, 5, 12, 30));
    EXPECT_EQ(errorOf([] { cvDate(QStringLiteral("not a date")); }).number(), 13);
}
