/*
 * Checks that cScheduler reads and writes each schedule setting at a fixed element path of an XML
 * definition, driving its getters and setters through member-pointer tables so one loop covers
 * every field. A definition comes either from Create over the fixture's templates or from over(),
 * which hands a parsed literal to SetShedulerDefinition. Values are written, then read back after
 * reloaded(). Malformed or missing elements must raise Com errors whose source names the member,
 * and a failing setter must leave the XML as it was. Dates are kept as a DateValue/TimeValue pair
 * and read back as text.
 */
#include "editors/cScheduler.h"
#include "platform/com/DateValue.h"
#include "platform/com/RuntimeError.h"
#include "tests/editors/EditorsTestSupport.h"

using namespace EditorsTests;
using Olmeret::cScheduler;

namespace {

using NumberGetter = qint32 (cScheduler::*)() const;
using NumberSetter = void (cScheduler::*)(qint32);
using TextGetter = QString (cScheduler::*)() const;
using TextSetter = void (cScheduler::*)(const QString &);

// One row per numeric setting: the label its errors must carry as Get<member>() and Set<member>(),
// the accessor pair, and the element path below the Schedule root that the setter must write.
const struct NumberField {
    const char *member;
    NumberGetter get;
    NumberSetter set;
    const char *path;
} numberFields[] = {
    {"RecurrenceSecondsEvery", &cScheduler::GetRecurrenceSecondsEvery, &cScheduler::SetRecurrenceSecondsEvery,
     "Recurrence/Seconds/Every"},
    {"RecurrenceMinutesEvery", &cScheduler::GetRecurrenceMinutesEvery, &cScheduler::SetRecurrenceMinutesEvery,
     "Recurrence/Minutes/Every"},
    {"RecurrenceHoursEvery", &cScheduler::GetRecurrenceHoursEvery, &cScheduler::SetRecurrenceHoursEvery,
     "Recurrence/Hours/Every"},
    {"RecurrenceDailyEvery", &cScheduler::GetRecurrenceDailyEvery, &cScheduler::SetRecurrenceDailyEvery,
     "Recurrence/Daily/Every"},
    {"RecurrenceWeeklyEvery", &cScheduler::GetRecurrenceWeeklyEvery, &cScheduler::SetRecurrenceWeeklyEvery,
     "Recurrence/Weekdly/Every"},
    {"RecurrenceMonthlyEvery", &cScheduler::GetRecurrenceMonthlyEvery, &cScheduler::SetRecurrenceMonthlyEvery,
     "Recurrence/Monthly/Every"},
    {"RecurrenceMonthlyDateOfMonth", &cScheduler::GetRecurrenceMonthlyDateOfMonth,
     &cScheduler::SetRecurrenceMonthlyDateOfMonth, "Recurrence/Monthly/DateOfMonth/Day"},
    {"RecurrenceYearlyEvery", &cScheduler::GetRecurrenceYearlyEvery, &cScheduler::SetRecurrenceYearlyEvery,
     "Recurrence/Yearly/Every"},
    {"RecurrenceYearlyDay", &cScheduler::GetRecurrenceYearlyDay, &cScheduler::SetRecurrenceYearlyDay,
     "Recurrence/Yearly/DateOfYear/Day"},
    {"RecurrenceYearlyMonth", &cScheduler::GetRecurrenceYearlyMonth, &cScheduler::SetRecurrenceYearlyMonth,
     "Recurrence/Yearly/DateOfYear/Month"},
    {"RecurrenceEndAfterValue", &cScheduler::GetRecurrenceEndAfterValue,
     &cScheduler::SetRecurrenceEndAfterValue, "Recurrence/End/AfterOcurrence"},
};

// Text settings in the same form; value is written by the round-trip test and must come back
// unchanged after the reload.
const struct TextField {
    const char *member;
    TextGetter get;
    TextSetter set;
    const char *path;
    const char *value; // one of the kinds the schedule editor writes
} textFields[] = {
    {"ScheduleType", &cScheduler::GetScheduleType, &cScheduler::SetScheduleType, "Type", "RECURRENCE"},
    {"RecurrenceType", &cScheduler::GetRecurrenceType, &cScheduler::SetRecurrenceType, "Recurrence/Type",
     "WEEKDLY"},
    {"RecurrenceMonthlyType", &cScheduler::GetRecurrenceMonthlyType, &cScheduler::SetRecurrenceMonthlyType,
     "Recurrence/Monthly/Type", "PERIODE"},
    {"RecurrenceYearlyType", &cScheduler::GetRecurrenceYearlyType, &cScheduler::SetRecurrenceYearlyType,
     "Recurrence/Yearly/Type", "PERIODE"},
    {"RecurrenceEndType", &cScheduler::GetRecurrenceEndType, &cScheduler::SetRecurrenceEndType,
     "Recurrence/End/Type", "AFTEROCURRENCE"},
};

// Latin-1 conversion for the tables' ASCII paths, labels and values, also used to build expected
// texts.
QString path(const char *text)
{
    return QString::fromLatin1(text);
}

// Text of the element at a path of the model's definition.
QString at(const cScheduler &schedule, const char *elementPath)
{
    // Bypasses the getters so a test can see the raw stored text, untrimmed and unparsed.
    return schedule.GetShedulerDefinition().selectSingleNode(path(elementPath)).text();
}

// Scheduler holding a definition parsed from a literal; the literals carry a StartDateTime, and an
// existing one is left as it is when taken over, so the XML a test compares gains nothing on the
// way in.
cScheduler over(const char *text)
{
    cScheduler schedule;
    schedule.SetShedulerDefinition(parse(QString::fromUtf8(text)));
    return schedule;
}

} // namespace

// Fixture whose templates() supply the pattern Create reads; every number field of that pattern
// holds 1.
class EditorsSchedule : public EditorsTest {
protected:
    cScheduler created() const
    {
        cScheduler schedule;
        schedule.Create(templates());
        return schedule;
    }
};

TEST_F(EditorsSchedule, EveryValueIsWrittenAtItsPathAndSurvivesASavedFile)
{
    cScheduler schedule = created();
    // Each field gets its own value, -3, 4, 11 and so on in steps of 7, so a setter writing into
    // another field's element shows up as a wrong number after the reload.
    qint32 value = -3;
    for (const NumberField &field : numberFields) {
        EXPECT_EQ((schedule.*field.get)(), 1) << field.member; // the template's value
        (schedule.*field.set)(value);
        // The expected element is the path's last part wrapping the number: the seventh row,
        // "Recurrence/Monthly/DateOfMonth/Day", gets -3 + 6·7 = 39 and must read "<Day>39</Day>".
        EXPECT_EQ(
            schedule.GetShedulerDefinition().selectSingleNode(path(field.path)).xml(),
            QStringLiteral("<%1>%2</%1>").arg(path(field.path).section(QLatin1Char('/'), -1)).arg(value));
        value += 7;
    }
    for (const TextField &field : textFields)
        (schedule.*field.set)(path(field.value));
    // Clearing first keeps the template's days out, so the reload must give exactly the three days
    // set, in the order they were set.
    schedule.ClearRecurrenceWeeklyDayOfWeek();
    for (const qint32 day : {2, 4, 1})
        schedule.SetRecurrenceWeeklyDayOfWeek(day);
    // Group setters write several parts at once; the getters join them with the separator they are
    // given.
    schedule.SetRecurrenceMonthlyPeriodeOfMonth(3, 5);
    schedule.SetRecurrenceYearlyPeriodeOfYear(2, 6, 11);
    schedule.SetStartDateTime(QStringLiteral("2026-12-14 09:05:03"));
    schedule.SetRecurrenceEndDate(QStringLiteral("2027-01-31"));

    cScheduler again;
    // A fresh scheduler takes over the definition after reloaded(), so every value must survive
    // that round trip rather than only live in the node held in memory.
    again.SetShedulerDefinition(reloaded(schedule.GetShedulerDefinition()));
    // The sequence restarts, so each field must read -3 + 7·index again.
    value = -3;
    for (const NumberField &field : numberFields) {
        EXPECT_EQ((again.*field.get)(), value) << field.member;
        value += 7;
    }
    for (const TextField &field : textFields)
        EXPECT_EQ((again.*field.get)(), path(field.value)) << field.member;
    EXPECT_EQ(again.GetRecurrenceWeeklyAllDays(QStringLiteral("|")), QStringLiteral("2|4|1"));
    EXPECT_EQ(again.GetRecurrenceMonthlyPeriodeOfMonth(QStringLiteral("|")), QStringLiteral("3|5"));
    EXPECT_EQ(again.GetRecurrenceYearlyPeriodeOfYear(QStringLiteral("-")), QStringLiteral("2-6-11"));
    EXPECT_EQ(again.GetStartDateTime(), QStringLiteral("2026-12-14 09:05:03"));
    EXPECT_EQ(again.GetRecurrenceEndDate(), QStringLiteral("2027-01-31"));
    // SetRecurrenceEndDate writes a date only, so the end date's TimeValue carries no text.
    EXPECT_EQ(at(again, "Recurrence/End/EndDate/TimeValue"), QString());
}

TEST_F(EditorsSchedule, BadNumbersAndMissingElementsRaiseWithTheMembersLabel)
{
    // Only StartDateTime is present, so every field's element is missing; bareText lets the last
    // check show that no failing setter created one.
    cScheduler bare = over("<Schedule><StartDateTime/></Schedule>");
    const QString bareText = bare.GetShedulerDefinition().xml();
    for (const NumberField &field : numberFields) {
        // errorOf runs the call and returns the ComError it raised; its source is "Olmeret
        // cScheduler." followed by the accessor and a trailing space.
        const Com::ComError get = errorOf([&] { (bare.*field.get)(); });
        EXPECT_EQ(get.number(), Com::ErrObjectNotSet) << field.member;
        EXPECT_EQ(get.source(), QStringLiteral("Olmeret cScheduler.Get%1() ").arg(path(field.member)));
        const Com::ComError set = errorOf([&] { (bare.*field.set)(1); });
        EXPECT_EQ(set.source(), QStringLiteral("Olmeret cScheduler.Set%1() ").arg(path(field.member)));
    }
    for (const TextField &field : textFields) {
        EXPECT_EQ(errorOf([&] { (bare.*field.get)(); }).number(), Com::ErrObjectNotSet) << field.member;
        EXPECT_EQ(errorOf([&] { (bare.*field.set)(QStringLiteral("X")); }).number(), Com::ErrObjectNotSet);
    }
    EXPECT_EQ(bare.GetShedulerDefinition().xml(), bareText);

    // Texts for Daily/Every that cannot be read as a qint32: empty or non-digit text is a type
    // mismatch, a number past the qint32 range an overflow.
    const struct {
        const char *text;
        qint32 number;
    } numbers[] = {
        {"", Com::ErrTypeMismatch}, {"seven", Com::ErrTypeMismatch}, {"99999999999", Com::ErrOverflow}};
    cScheduler schedule = created();
    for (const auto &c : numbers) {
        schedule.GetShedulerDefinition()
            .selectSingleNode(QStringLiteral("Recurrence/Daily/Every"))
            .setText(path(c.text));
        EXPECT_EQ(errorOf([&] { schedule.GetRecurrenceDailyEvery(); }).number(), c.number) << c.text;
    }
    // Surrounding spaces and leading zeros are accepted, so " 0012 " reads as 12.
    schedule.GetShedulerDefinition()
        .selectSingleNode(QStringLiteral("Recurrence/Daily/Every"))
        .setText(QStringLiteral(" 0012 "));
    EXPECT_EQ(schedule.GetRecurrenceDailyEvery(), 12);

    // A scheduler never given a definition holds a null node, and both single and list getters
    // raise ErrObjectNotSet on it.
    const cScheduler nothing;
    EXPECT_TRUE(nothing.GetShedulerDefinition().isNull());
    EXPECT_EQ(errorOf([&] { nothing.GetScheduleType(); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { nothing.GetRecurrenceWeeklyAllDays(QStringLiteral("|")); }).number(),
              Com::ErrObjectNotSet);
}

TEST_F(EditorsSchedule, TextValuesAreStoredAsGivenAndReadTrimmed)
{
    // Recurrence/Type holds text and a child element, to show that a setter replaces only the
    // text.
    cScheduler schedule =
        over("<Schedule><Type/><StartDateTime/><Recurrence><Type>old<x/></Type></Recurrence></Schedule>");
    // The setter stores the value as given, spaces and all, which the XML shows as a CDATA
    // section, while the getter returns it trimmed.
    schedule.SetScheduleType(QStringLiteral(" SOMETIMES "));
    EXPECT_EQ(at(schedule, "Type"), QStringLiteral(" SOMETIMES "));
    EXPECT_EQ(schedule.GetShedulerDefinition().selectSingleNode(QStringLiteral("Type")).xml(),
              QStringLiteral("<Type><![CDATA[ SOMETIMES ]]></Type>"));
    EXPECT_EQ(schedule.GetScheduleType(), QStringLiteral("SOMETIMES"));

    // The <x/> child stays after the new text.
    schedule.SetRecurrenceType(QStringLiteral("HOURS"));
    EXPECT_EQ(schedule.GetShedulerDefinition().selectSingleNode(QStringLiteral("Recurrence/Type")).xml(),
              QStringLiteral("<Type>HOURS<x/></Type>"));
}

TEST_F(EditorsSchedule, WeekDaysAreAListWithoutRepeats)
{
    // The stored days carry spaces, a leading zero and a comment between them; reading trims and
    // parses each WeekDay and skips the comment.
    cScheduler schedule = over("<Schedule><StartDateTime/><Recurrence><Weekdly><DayOfWeek>"
                               "<WeekDay> 02 </WeekDay><!-- note "
                               "--><WeekDay>6</WeekDay></DayOfWeek></Weekdly></Recurrence></Schedule>");
    EXPECT_EQ(schedule.GetRecurrenceWeeklyAllDays(QStringLiteral(", ")), QStringLiteral("2, 6"));
    // Days already in the list are not added again, so it stays "2|6".
    schedule.SetRecurrenceWeeklyDayOfWeek(2);
    schedule.SetRecurrenceWeeklyDayOfWeek(6);
    EXPECT_EQ(schedule.GetRecurrenceWeeklyAllDays(QStringLiteral("|")), QStringLiteral("2|6"));

    // Clearing removes every child of DayOfWeek, the comment included, and the empty list then
    // reads as an empty string.
    schedule.ClearRecurrenceWeeklyDayOfWeek();
    EXPECT_EQ(at(schedule, "Recurrence/Weekdly/DayOfWeek"), QString());
    EXPECT_FALSE(schedule.GetShedulerDefinition()
                     .selectSingleNode(QStringLiteral("Recurrence/Weekdly/DayOfWeek"))
                     .hasChildNodes());
    EXPECT_EQ(schedule.GetRecurrenceWeeklyAllDays(QStringLiteral("|")), QString());
    // The second 4 is dropped; the other days keep the order they were set in.
    for (const qint32 day : {2, 4, 1, 4})
        schedule.SetRecurrenceWeeklyDayOfWeek(day);
    EXPECT_EQ(schedule.GetRecurrenceWeeklyAllDays(QStringLiteral("|")), QStringLiteral("2|4|1"));
    EXPECT_EQ(schedule.GetShedulerDefinition()
                  .selectSingleNode(QStringLiteral("Recurrence/Weekdly/DayOfWeek"))
                  .xml(),
              QStringLiteral(
                  "<DayOfWeek><WeekDay>2</WeekDay><WeekDay>4</WeekDay><WeekDay>1</WeekDay></DayOfWeek>"));

    // A non-numeric stored day makes both reading the list and adding a day fail with a type
    // mismatch.
    cScheduler broken =
        over("<Schedule><StartDateTime/><Recurrence><Weekdly><DayOfWeek><WeekDay>Mon</WeekDay>"
             "</DayOfWeek></Weekdly></Recurrence></Schedule>");
    EXPECT_EQ(errorOf([&] { broken.GetRecurrenceWeeklyAllDays(QStringLiteral("|")); }).number(),
              Com::ErrTypeMismatch);
    EXPECT_EQ(errorOf([&] { broken.SetRecurrenceWeeklyDayOfWeek(3); }).number(), Com::ErrTypeMismatch);

    // Without a Weekdly element the list reads as empty, while adding and clearing raise
    // ErrObjectNotSet.
    cScheduler without = over("<Schedule><StartDateTime/></Schedule>");
    EXPECT_EQ(without.GetRecurrenceWeeklyAllDays(QStringLiteral("|")), QString());
    EXPECT_EQ(errorOf([&] { without.SetRecurrenceWeeklyDayOfWeek(3); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { without.ClearRecurrenceWeeklyDayOfWeek(); }).number(), Com::ErrObjectNotSet);
}

TEST_F(EditorsSchedule, GroupSettersWriteAllOrNothing)
{
    // Each group misses an element its setter needs: StartDateTime has no TimeValue,
    // PeriodeOfYears lacks a part for the third value, and there is no Monthly element; the final
    // compare shows the parts that do exist are not written either.
    cScheduler schedule =
        over("<Schedule><StartDateTime><DateValue>5</DateValue></StartDateTime><Recurrence>"
             "<Yearly><PeriodeOfYears><Periode>1</Periode><Month>1</Month></PeriodeOfYears></Yearly>"
             "</Recurrence></Schedule>");
    const QString before = schedule.GetShedulerDefinition().xml();
    const Com::ComError yearly = errorOf([&] { schedule.SetRecurrenceYearlyPeriodeOfYear(4, 5, 6); });
    EXPECT_EQ(yearly.number(), Com::ErrObjectNotSet);
    EXPECT_EQ(yearly.source(), QStringLiteral("Olmeret cScheduler.SetRecurrenceYearlyPeriodeOfYear() "));
    EXPECT_EQ(errorOf([&] { schedule.SetStartDateTime(QStringLiteral("2026-01-01 12:00:00")); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { schedule.SetRecurrenceMonthlyPeriodeOfMonth(1, 2); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(schedule.GetShedulerDefinition().xml(), before);
}

TEST_F(EditorsSchedule, DatesAreStoredAsThePairAndReadBackAsText)
{
    cScheduler schedule = created();
    schedule.SetStartDateTime(QStringLiteral("1900-01-01 18:00:00"));
    // DateValue counts days from 1899-12-30, the base the creation test also uses, so 1900-01-01
    // is 2; the time part is stored apart in TimeValue.
    EXPECT_EQ(at(schedule, "StartDateTime/DateValue"), QStringLiteral("2"));
    EXPECT_EQ(at(schedule, "StartDateTime/TimeValue"), QStringLiteral("75"));
    EXPECT_EQ(schedule.GetStartDateTime(), QStringLiteral("1900-01-01 18:00:00"));

    // Text that cannot be split into date and time raises a type mismatch from
    // General.SplitDateTime, the trail entries joined by two spaces, and the pair stays as it was.
    const QString before = schedule.GetShedulerDefinition().xml();
    const Com::ComError error = errorOf([&] { schedule.SetStartDateTime(QStringLiteral("next Tuesday")); });
    EXPECT_EQ(error.number(), Com::ErrTypeMismatch);
    EXPECT_EQ(error.source(),
              QStringLiteral("Olmeret General.SplitDateTime()  cScheduler.SetStartDateTime() "));
    EXPECT_EQ(schedule.GetShedulerDefinition().xml(), before);

    // A damaged pair reads its missing or non-numeric parts as 0.
    const struct {
        const char *pair;
        const char *text;
    } damaged[] = {
        {"<StartDateTime><TimeValue/></StartDateTime>", "00:00:00"},
        {"<StartDateTime/>", "00:00:00"},
        {"<StartDateTime><DateValue> 2 </DateValue><TimeValue>noon</TimeValue></StartDateTime>",
         "1900-01-01"},
        {"<StartDateTime><DateValue>x</DateValue><TimeValue>5</TimeValue></StartDateTime>", "12:00:00"},
    };
    // Each pair is wrapped in a Schedule root; with a zero date only the time is shown, and with a
    // zero time and a non-zero date only the date, as the cases expect.
    for (const auto &c : damaged) {
        const cScheduler held =
            over(QStringLiteral("<Schedule>%1</Schedule>").arg(path(c.pair)).toUtf8().constData());
        EXPECT_EQ(held.GetStartDateTime(), path(c.text)) << c.pair;
    }
    // A day count too large for a date overflows on reading.
    const cScheduler far =
        over("<Schedule><StartDateTime><DateValue>99999999</DateValue></StartDateTime></Schedule>");
    EXPECT_EQ(errorOf([&] { far.GetStartDateTime(); }).number(), Com::ErrOverflow);
}

TEST_F(EditorsSchedule, NewAndTakenOverDefinitionsStartNow)
{
    // The text read back keeps whole seconds only, so the lower bound is moved back 999 ms to
    // allow for the dropped fraction.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
    cScheduler schedule = created();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime start = Com::dateTimeOf(Com::cvDate(schedule.GetStartDateTime()));
    EXPECT_GE(start, before);
    EXPECT_LE(start, after);
    // DateValue must be the day count from 1899-12-30 to the start date.
    EXPECT_EQ(at(schedule, "StartDateTime/DateValue"),
              QString::number(QDate(1899, 12, 30).daysTo(start.date())));
    // The definition Create builds has no parent node.
    EXPECT_TRUE(schedule.GetShedulerDefinition().parentNode().isNull());

    const Xml::Node element = parse(QStringLiteral("<Schedule><Type>SINGLE</Type></Schedule>"));
    cScheduler takenOver;
    // The same node is kept, not a copy: a missing StartDateTime is appended to the caller's
    // element as its last child, set to now.
    takenOver.SetShedulerDefinition(element);
    EXPECT_EQ(takenOver.GetShedulerDefinition(), element);
    EXPECT_EQ(element.lastChild().nodeName(), QStringLiteral("StartDateTime"));
    EXPECT_GE(Com::dateTimeOf(Com::cvDate(takenOver.GetStartDateTime())), before);

    const Xml::Node empty = parse(QStringLiteral("<Schedule><StartDateTime/><Type>SINGLE</Type></Schedule>"));
    const QString emptyText = empty.xml();
    // An empty StartDateTime already present is left untouched.
    takenOver.SetShedulerDefinition(empty);
    EXPECT_EQ(empty.xml(), emptyText);

    // A null node raises ErrObjectNotSet, and the scheduler then holds a null definition instead
    // of the one before.
    const Com::ComError error = errorOf([&] { takenOver.SetShedulerDefinition(Xml::Node()); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(takenOver.GetShedulerDefinition().isNull());
}

TEST_F(EditorsSchedule, FailedCreateKeepsTheDefinitionHeldBefore)
{
    cScheduler schedule = created();
    const Xml::Node held = schedule.GetShedulerDefinition();
    // A folder without templates fails in General.GetPattern with a "DOM : " error, and the
    // definition held before stays in place.
    const Com::ComError error = errorOf([&] { schedule.Create(homePath(QStringLiteral("nowhere"))); });
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("DOM : ")));
    EXPECT_EQ(error.source(), QStringLiteral("Olmeret General.GetPattern()  cScheduler.Create() "));
    EXPECT_EQ(schedule.GetShedulerDefinition(), held);
}
