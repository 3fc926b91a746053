/*
 * Checks the day-number date value. dateValue turns a moment into days since 1899-12-30, and
 * dateTimeOf turns days back into a moment rounded to the second. splitDateValue and
 * mergeDateValue store a value as two digit strings, and generalDate and cvDate convert to and
 * from text. A time is a fraction of a day, so 18:00 is .75. The tests cover both directions, the
 * range limit of dateTimeOf, and the error number and source for text that is no date.
 */
#include "platform/com/DateValue.h"
#include "platform/com/RuntimeError.h"
#include "tests/support/ComErrorTesting.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Com;
using TestSupport::errorOf;

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace

TEST(DateValue, PairOfAMoment)
{
    const struct {
        QDateTime moment;
        const char *date;
        const char *time;
    } cases[] = {
        {at(1899, 12, 30), "0", ""},
        {at(1899, 12, 30, 12), "0", "5"},
        {at(1899, 12, 30, 0, 0, 1), "0", "0000115740740740741"},
        {at(1900, 1, 1, 18), "2", "75"},
        // Before day 0 the time counts away from the day; the pair holds the positive
        // fraction above the whole number below the value.
        {at(1899, 12, 29, 6), "-2", "75"},
        {at(2024, 2, 29, 6), "45351", "25"},
    };
    for (const auto &c : cases) {
        // Both outputs start as "x", so a split that leaves either one unassigned fails the check.
        QString date = QStringLiteral("x");
        QString time = QStringLiteral("x");
        splitDateValue(dateValue(c.moment), date, time);
        EXPECT_EQ(date, QString::fromLatin1(c.date)) << c.moment.toString().toStdString();
        EXPECT_EQ(time, QString::fromLatin1(c.time)) << c.moment.toString().toStdString();
    }
}

TEST(DateValue, MomentOfAValueRoundsToTheSecondAndChecksTheRange)
{
    // 2.75 is day 2 plus three quarters, 1900-01-01 at 18:00. -1.25 is day -1 with 0.25 counted
    // away from it, 1899-12-29 at 06:00.
    EXPECT_EQ(dateTimeOf(2.75), at(1900, 1, 1, 18));
    EXPECT_EQ(dateTimeOf(-1.25), at(1899, 12, 29, 6));
    // 0.6 of a second rounds up to one second. 0.99999999 is 0.864 ms short of a whole day, so it
    // rounds to midnight of the next day.
    EXPECT_EQ(dateTimeOf(1.0 / 86400 * 0.6), at(1899, 12, 30, 0, 0, 1));
    EXPECT_EQ(dateTimeOf(0.99999999), at(1899, 12, 31));
    // Each of these values lies outside the accepted range and raises ErrOverflow, whether just
    // past the limit or as large as 1e300.
    for (const double value : {-657435.0, 2958466.0, 1e300})
        EXPECT_EQ(errorOf([&] { dateTimeOf(value, QStringLiteral("Test")); }).number(), ErrOverflow) << value;
}

TEST(DateValue, GeneralTextRoundTrips)
{
    const struct {
        QDateTime moment;
        const char *text;
    } cases[] = {
        {at(1899, 12, 30), "00:00:00"},
        {at(1899, 12, 30, 9, 5, 3), "09:05:03"},
        {at(2026, 12, 14), "2026-12-14"},
        {at(2026, 12, 14, 9, 5, 3), "2026-12-14 09:05:03"},
        {at(1850, 6, 1, 23, 59, 59), "1850-06-01 23:59:59"},
    };
    for (const auto &c : cases) {
        // A moment on day 0 prints as time only, and a midnight prints as date only.
        const QString text = generalDate(dateValue(c.moment));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(cvDate(text), dateValue(c.moment)) << c.text;
    }
    // cvDate trims spaces and accepts a T separator, a one-digit hour and a missing seconds field.
    EXPECT_DOUBLE_EQ(cvDate(QStringLiteral(" 2026-12-14T9:05 ")), dateValue(at(2026, 12, 14, 9, 5)));
}

TEST(DateValue, TextThatIsNoDateIsATypeMismatch)
{
    // Month 13, hour 25, a slash date and trailing text are all rejected, and the source passed in
    // travels on the error.
    for (const char *text :
         {"", "tomorrow", "2026-13-01", "2026-12-14 25:00", "12/14/2026", "2026-12-14 x"}) {
        const ComError error = errorOf([&] { cvDate(QString::fromLatin1(text), QStringLiteral("Test")); });
        EXPECT_EQ(error.number(), ErrTypeMismatch) << text;
        EXPECT_EQ(error.source(), QStringLiteral("Test"));
    }
}

TEST(DateValue, SplitOfNowMergesBackToTheSameSecond)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime moment(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    QString date;
    QString time;
    splitDateValue(dateValue(moment), date, time);
    // Merges by hand: the time digits form a fraction with as many places as there are digits, so
    // "45356" and "25" give 45356 + 25/100.
    const double merged =
        date.toDouble() + (time.isEmpty() ? 0 : time.toDouble() / std::pow(10.0, time.size()));
    EXPECT_EQ(dateTimeOf(merged), moment);
}

TEST(DateValue, PairsSplitAndMergeAsStored)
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
        splitDateValue(dateValue(c.moment), date, time);
        EXPECT_EQ(date, QLatin1String(c.date));
        EXPECT_EQ(time, QLatin1String(c.time));
        // Merging must give back the exact moment for every case, including the negative day and
        // the one-second fraction.
        EXPECT_EQ(dateTimeOf(mergeDateValue(date, time)), c.moment);
    }
}

TEST(DateValue, PairsMergeLeadingZerosAndEitherSeparator)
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
        EXPECT_DOUBLE_EQ(mergeDateValue(QLatin1String(c.date), QLatin1String(c.time)), c.days);
    }
    // One second merges back to one second.
    EXPECT_EQ(dateTimeOf(mergeDateValue(QStringLiteral("0"), QStringLiteral("0000115740740740741"))), at(1899, 12, 30, 0, 0, 1));
    // A half that is not plain digits fails with error 13.
    EXPECT_EQ(errorOf([] { mergeDateValue(QStringLiteral("x"), QString()); }).number(), 13);
    EXPECT_EQ(errorOf([] { mergeDateValue(QStringLiteral("1"), QStringLiteral("5a")); }).number(), 13);
}
