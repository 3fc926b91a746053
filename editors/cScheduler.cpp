/*
 * Keeps one schedule element in m_Node and reads or writes each value of it by a path relative to
 * that element. Numbers go through ElementValues::number and setNumber, texts are trimmed on the
 * way out and stored as given, and dates are exchanged as general date texts but kept as DateValue
 * and TimeValue pairs by readDate and writeDate. Week days are a list of WeekDay children that is
 * appended to without duplicates and emptied as a whole, while the monthly and yearly periods are
 * fixed groups of numbers joined with a caller's separator. Create or SetShedulerDefinition must
 * run first, since every other member works on m_Node, each inside Com::trail under its own label.
 */
#include "editors/cScheduler.h"

#include "editors/ElementValues.h"
#include "editors/Errors.h"
#include "editors/General.h"
#include "platform/com/Convert.h"
#include "platform/com/DateValue.h"
#include "platform/com/Trail.h"

#include <QDateTime>
#include <QStringList>
#include <tuple>

namespace Olmeret {

namespace {

// Unlike the other paths it has no slash, so SetShedulerDefinition can also pass it to
// createElement as the element name.
const QString startPath = QStringLiteral("StartDateTime");
const QString endDatePath = QStringLiteral("Recurrence/End/EndDate");
// The week-day getter, setter and clear all use this one path, so its spelling must stay exactly
// as stored.
const QString daysPath = QStringLiteral("Recurrence/Weekdly/DayOfWeek");
const QString monthlyPeriodePath = QStringLiteral("Recurrence/Monthly/PeriodeOfMonth");
const QString yearlyPeriodePath = QStringLiteral("Recurrence/Yearly/PeriodeOfYears");

// The order of these names is the order of the numbers: readNumbers joins them in it and
// writeNumbers pairs them with its values by position, so with "," the monthly getter returns
// "2,3" for Periode 2 and WeekDay 3.
QStringList monthlyPeriodeNames()
{
    return {QStringLiteral("Periode"), QStringLiteral("WeekDay")};
}

// SetRecurrenceYearlyPeriodeOfYear(1, 5, 12) writes Periode 1, WeekDay 5 and Month 12, and
// GetRecurrenceYearlyPeriodeOfYear("/") then returns "1/5/12".
QStringList yearlyPeriodeNames()
{
    return {QStringLiteral("Periode"), QStringLiteral("WeekDay"), QStringLiteral("Month")};
}

// The WeekDay entries of a DayOfWeek element, in document order; none when it is missing.
Xml::NodeList weekDays(const Xml::Node &days)
{
    // The null test matters for GetRecurrenceWeeklyAllDays, which passes a plain selectSingleNode
    // result, so a schedule without DayOfWeek yields an empty join.
    return days.isNull() ? Xml::NodeList() : days.selectNodes(QStringLiteral("WeekDay"));
}

// The current date and time to the second, as a general date text.
QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    // Building a new QTime from hour, minute and second drops the milliseconds, so 10:15:42.731 is
    // stored as 10:15:42.
    const QDateTime toSecond(now.date(), QTime(time.hour(), time.minute(), time.second()));
    return Com::generalDate(Com::dateValue(toSecond), errorSource);
}

// One part of a stored pair: its trimmed text when the element exists and holds a number,
// else "0", so that a damaged pair still reads.
QString pairPart(const Xml::Node &pair, const QString &name)
{
    // A missing pair, as when readDate finds no element at the path, and a missing part both come
    // out as "0".
    const Xml::Node part = pair.isNull() ? Xml::Node() : pair.selectSingleNode(name);
    if (part.isNull())
        return QStringLiteral("0");
    const QString text = Com::vbTrim(part.text());
    // The conversion only tests the text: on success the trimmed text itself is returned, not the
    // converted number, so " 45000 " gives "45000" and "abc" gives "0".
    try {
        std::ignore = Com::cvDouble(text);
    } catch (const Com::ComError &) {
        return QStringLiteral("0");
    }
    return text;
}

QString readDate(const Xml::Node &element, const QString &path)
{
    // Only the pair may be missing here; pairPart turns that into two "0" parts, so MergeDateTime
    // always receives two texts.
    const Xml::Node pair = required(element).selectSingleNode(path);
    return Com::generalDate(General::MergeDateTime(pairPart(pair, QStringLiteral("DateValue")),
                                                   pairPart(pair, QStringLiteral("TimeValue"))),
                            errorSource);
}

void writeDate(const Xml::Node &element, const QString &path, const QString &dateTime)
{
    QString date;
    QString time;
    General::SplitDateTime(dateTime, date, time);
    // Both elements are looked up before either text is set, so a failure finding TimeValue leaves
    // DateValue as it was.
    Xml::Node dateValue = ElementValues::need(element, path + QStringLiteral("/DateValue"));
    Xml::Node timeValue = ElementValues::need(element, path + QStringLiteral("/TimeValue"));
    dateValue.setText(date);
    timeValue.setText(time);
}

QString readNumbers(const Xml::Node &element, const QString &path, const QStringList &names,
                    const QString &separator)
{
    // Every name is read as a number from the same group, and each becomes plain decimal text
    // before the join.
    const Xml::Node group = ElementValues::need(element, path);
    QStringList values;
    for (const QString &name : names)
        values.append(QString::number(ElementValues::number(group, name)));
    return values.join(separator);
}

void writeNumbers(const Xml::Node &element, const QString &path, const QStringList &names,
                  const QList<qint32> &values)
{
    // Every element is found before any is written, so that a failure changes nothing.
    const Xml::Node group = ElementValues::need(element, path);
    // Values are matched to names by position, so values needs at least as many entries as names;
    // the two callers pass two and three values for two and three names.
    QList<Xml::Node> targets;
    for (const QString &name : names)
        targets.append(ElementValues::need(group, name));
    for (qsizetype i = 0; i < targets.size(); ++i)
        targets[i].setText(QString::number(values.at(i)));
}

} // namespace

void cScheduler::ClearRecurrenceWeeklyDayOfWeek()
{
    Com::trail(u" cScheduler.ClearRecurrenceWeeklyDayOfWeek() ", [&] {
        // The loop takes firstChild until there is none, so every child node goes, whatever its
        // kind, not only WeekDay elements.
        Xml::Node days = ElementValues::need(m_Node, daysPath);
        while (const Xml::Node child = days.firstChild())
            days.removeChild(child);
    });
}

void cScheduler::Create(const QString &pPathPatterns)
{
    Com::trail(u" cScheduler.Create() ", [&] {
        // The deep clone keeps the template returned by GetPattern unchanged when the start date
        // is written into the copy.
        const Xml::Node definition =
            General::GetPattern(QStringLiteral("Schedule"), pPathPatterns).cloneNode(true);
        writeDate(definition, startPath, nowText());
        // m_Node is replaced only after the clone and its start date are done, so a failure in
        // either leaves the earlier element.
        m_Node = definition;
    });
}

qint32 cScheduler::GetRecurrenceDailyEvery() const
{
    return Com::trail(u" cScheduler.GetRecurrenceDailyEvery() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Daily/Every"));
    });
}

qint32 cScheduler::GetRecurrenceEndAfterValue() const
{
    return Com::trail(u" cScheduler.GetRecurrenceEndAfterValue() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/End/AfterOcurrence"));
    });
}

QString cScheduler::GetRecurrenceEndDate() const
{
    // A pair with a missing or non-numeric DateValue or TimeValue reads with "0" in that part
    // instead of failing in pairPart.
    return Com::trail(u" cScheduler.GetRecurrenceEndDate() ", [&] { return readDate(m_Node, endDatePath); });
}

QString cScheduler::GetStartDateTime() const
{
    return Com::trail(u" cScheduler.GetStartDateTime() ", [&] { return readDate(m_Node, startPath); });
}

QString cScheduler::GetRecurrenceEndType() const
{
    return Com::trail(u" cScheduler.GetRecurrenceEndType() ", [&] {
        // Trimming applies only here: SetRecurrenceEndType stores the text as given, so " A "
        // reads back as "A".
        return Com::vbTrim(ElementValues::text(m_Node, QStringLiteral("Recurrence/End/Type")));
    });
}

qint32 cScheduler::GetRecurrenceHoursEvery() const
{
    return Com::trail(u" cScheduler.GetRecurrenceHoursEvery() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Hours/Every"));
    });
}

qint32 cScheduler::GetRecurrenceMinutesEvery() const
{
    return Com::trail(u" cScheduler.GetRecurrenceMinutesEvery() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Minutes/Every"));
    });
}

qint32 cScheduler::GetRecurrenceMonthlyDateOfMonth() const
{
    return Com::trail(u" cScheduler.GetRecurrenceMonthlyDateOfMonth() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Monthly/DateOfMonth/Day"));
    });
}

qint32 cScheduler::GetRecurrenceMonthlyEvery() const
{
    return Com::trail(u" cScheduler.GetRecurrenceMonthlyEvery() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Monthly/Every"));
    });
}

qint32 cScheduler::GetRecurrenceYearlyDay() const
{
    return Com::trail(u" cScheduler.GetRecurrenceYearlyDay() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Yearly/DateOfYear/Day"));
    });
}

qint32 cScheduler::GetRecurrenceYearlyMonth() const
{
    return Com::trail(u" cScheduler.GetRecurrenceYearlyMonth() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Yearly/DateOfYear/Month"));
    });
}

qint32 cScheduler::GetRecurrenceYearlyEvery() const
{
    return Com::trail(u" cScheduler.GetRecurrenceYearlyEvery() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Yearly/Every"));
    });
}

QString cScheduler::GetRecurrenceMonthlyPeriodeOfMonth(const QString &pSeparator) const
{
    return Com::trail(u" cScheduler.GetRecurrenceMonthlyPeriodeOfMonth() ", [&] {
        return readNumbers(m_Node, monthlyPeriodePath, monthlyPeriodeNames(), pSeparator);
    });
}

QString cScheduler::GetRecurrenceMonthlyType() const
{
    return Com::trail(u" cScheduler.GetRecurrenceMonthlyType() ", [&] {
        return Com::vbTrim(ElementValues::text(m_Node, QStringLiteral("Recurrence/Monthly/Type")));
    });
}

QString cScheduler::GetRecurrenceYearlyType() const
{
    return Com::trail(u" cScheduler.GetRecurrenceYearlyType() ", [&] {
        return Com::vbTrim(ElementValues::text(m_Node, QStringLiteral("Recurrence/Yearly/Type")));
    });
}

qint32 cScheduler::GetRecurrenceSecondsEvery() const
{
    return Com::trail(u" cScheduler.GetRecurrenceSecondsEvery() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Seconds/Every"));
    });
}

QString cScheduler::GetRecurrenceType() const
{
    return Com::trail(u" cScheduler.GetRecurrenceType() ", [&] {
        return Com::vbTrim(ElementValues::text(m_Node, QStringLiteral("Recurrence/Type")));
    });
}

QString cScheduler::GetRecurrenceWeeklyAllDays(const QString &pSeparator) const
{
    return Com::trail(u" cScheduler.GetRecurrenceWeeklyAllDays() ", [&] {
        QStringList days;
        // DayOfWeek is looked up without need, so a missing one reads as no days; each WeekDay
        // text is converted with cvLong and written back with QString::number, so the output holds
        // the converted numbers, not the stored texts.
        for (const Xml::Node &day : weekDays(required(m_Node).selectSingleNode(daysPath)))
            days.append(QString::number(Com::cvLong(day.text(), errorSource)));
        return days.join(pSeparator);
    });
}

qint32 cScheduler::GetRecurrenceWeeklyEvery() const
{
    return Com::trail(u" cScheduler.GetRecurrenceWeeklyEvery() ", [&] {
        return ElementValues::number(m_Node, QStringLiteral("Recurrence/Weekdly/Every"));
    });
}

QString cScheduler::GetRecurrenceYearlyPeriodeOfYear(const QString &pSeparator) const
{
    return Com::trail(u" cScheduler.GetRecurrenceYearlyPeriodeOfYear() ", [&] {
        return readNumbers(m_Node, yearlyPeriodePath, yearlyPeriodeNames(), pSeparator);
    });
}

QString cScheduler::GetScheduleType() const
{
    return Com::trail(u" cScheduler.GetScheduleType() ",
                      [&] { return Com::vbTrim(ElementValues::text(m_Node, QStringLiteral("Type"))); });
}

Xml::Node cScheduler::GetShedulerDefinition() const
{
    // Returned directly, outside Com::trail; it is a null node before Create or
    // SetShedulerDefinition has run.
    return m_Node;
}

void cScheduler::SetRecurrenceDailyEvery(qint32 pValue)
{
    // Each setter passes its value straight to ElementValues; no range is checked in this file, so
    // 0 or a negative count goes through as given.
    Com::trail(u" cScheduler.SetRecurrenceDailyEvery() ",
               [&] { ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Daily/Every"), pValue); });
}

void cScheduler::SetRecurrenceEndAfterValue(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceEndAfterValue() ", [&] {
        ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/End/AfterOcurrence"), pValue);
    });
}

void cScheduler::SetRecurrenceEndDate(const QString &pDateTime)
{
    Com::trail(u" cScheduler.SetRecurrenceEndDate() ", [&] { writeDate(m_Node, endDatePath, pDateTime); });
}

void cScheduler::SetStartDateTime(const QString &pDateTime)
{
    Com::trail(u" cScheduler.SetStartDateTime() ", [&] { writeDate(m_Node, startPath, pDateTime); });
}

void cScheduler::SetRecurrenceEndType(const QString &pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceEndType() ",
               [&] { ElementValues::setText(m_Node, QStringLiteral("Recurrence/End/Type"), pValue); });
}

void cScheduler::SetRecurrenceHoursEvery(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceHoursEvery() ",
               [&] { ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Hours/Every"), pValue); });
}

void cScheduler::SetRecurrenceMinutesEvery(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceMinutesEvery() ",
               [&] { ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Minutes/Every"), pValue); });
}

void cScheduler::SetRecurrenceMonthlyDateOfMonth(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceMonthlyDateOfMonth() ", [&] {
        ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Monthly/DateOfMonth/Day"), pValue);
    });
}

void cScheduler::SetRecurrenceMonthlyEvery(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceMonthlyEvery() ",
               [&] { ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Monthly/Every"), pValue); });
}

void cScheduler::SetRecurrenceYearlyDay(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceYearlyDay() ", [&] {
        ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Yearly/DateOfYear/Day"), pValue);
    });
}

void cScheduler::SetRecurrenceYearlyMonth(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceYearlyMonth() ", [&] {
        ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Yearly/DateOfYear/Month"), pValue);
    });
}

void cScheduler::SetRecurrenceYearlyEvery(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceYearlyEvery() ",
               [&] { ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Yearly/Every"), pValue); });
}

void cScheduler::SetRecurrenceMonthlyPeriodeOfMonth(qint32 pPeriode, qint32 pWeekDay)
{
    Com::trail(u" cScheduler.SetRecurrenceMonthlyPeriodeOfMonth() ", [&] {
        // The braced list follows monthlyPeriodeNames, so pPeriode lands in Periode and pWeekDay
        // in WeekDay.
        writeNumbers(m_Node, monthlyPeriodePath, monthlyPeriodeNames(), {pPeriode, pWeekDay});
    });
}

void cScheduler::SetRecurrenceMonthlyType(const QString &pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceMonthlyType() ",
               [&] { ElementValues::setText(m_Node, QStringLiteral("Recurrence/Monthly/Type"), pValue); });
}

void cScheduler::SetRecurrenceYearlyType(const QString &pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceYearlyType() ",
               [&] { ElementValues::setText(m_Node, QStringLiteral("Recurrence/Yearly/Type"), pValue); });
}

void cScheduler::SetRecurrenceSecondsEvery(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceSecondsEvery() ",
               [&] { ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Seconds/Every"), pValue); });
}

void cScheduler::SetRecurrenceType(const QString &pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceType() ",
               [&] { ElementValues::setText(m_Node, QStringLiteral("Recurrence/Type"), pValue); });
}

void cScheduler::SetRecurrenceWeeklyDayOfWeek(qint32 pDay)
{
    Com::trail(u" cScheduler.SetRecurrenceWeeklyDayOfWeek() ", [&] {
        // Unlike the getter, this uses need on DayOfWeek, and entries are compared after cvLong,
        // not as text, so a stored "3" matches pDay 3 and the early return adds nothing.
        Xml::Node days = ElementValues::need(m_Node, daysPath);
        for (const Xml::Node &day : weekDays(days)) {
            if (Com::cvLong(day.text(), errorSource) == pDay)
                return;
        }
        Xml::Node day =
            General::GetNewNode(static_cast<qint32>(Xml::NodeType::Element), QStringLiteral("WeekDay"));
        day.setText(QString::number(pDay));
        // Appending keeps insertion order: adding 5 and then 2 makes
        // GetRecurrenceWeeklyAllDays(",") return "5,2".
        days.appendChild(day);
    });
}

void cScheduler::SetRecurrenceWeeklyEvery(qint32 pValue)
{
    Com::trail(u" cScheduler.SetRecurrenceWeeklyEvery() ",
               [&] { ElementValues::setNumber(m_Node, QStringLiteral("Recurrence/Weekdly/Every"), pValue); });
}

void cScheduler::SetRecurrenceYearlyPeriodeOfYear(qint32 pPeriode, qint32 pWeekDay, qint32 pMonth)
{
    Com::trail(u" cScheduler.SetRecurrenceYearlyPeriodeOfYear() ", [&] {
        writeNumbers(m_Node, yearlyPeriodePath, yearlyPeriodeNames(), {pPeriode, pWeekDay, pMonth});
    });
}

void cScheduler::SetScheduleType(const QString &pValue)
{
    Com::trail(u" cScheduler.SetScheduleType() ",
               [&] { ElementValues::setText(m_Node, QStringLiteral("Type"), pValue); });
}

void cScheduler::SetShedulerDefinition(const Xml::Node &pNode)
{
    Com::trail(u" cScheduler.SetShedulerDefinition() ", [&] {
        // m_Node is replaced before anything is checked, so if required fails on pNode, the model
        // still holds pNode.
        m_Node = pNode;
        // An existing StartDateTime is kept as it is, even without DateValue or TimeValue; those
        // then read as "0" through pairPart.
        if (required(m_Node).selectSingleNode(startPath))
            return;
        Xml::Document document = m_Node.ownerDocument();
        // The new StartDateTime, with empty DateValue and TimeValue children, is made in pNode's
        // own document and appended as the last child, then writeDate fills both parts with the
        // current time.
        Xml::Node start = document.createElement(startPath);
        start.appendChild(document.createElement(QStringLiteral("DateValue")));
        start.appendChild(document.createElement(QStringLiteral("TimeValue")));
        m_Node.appendChild(start);
        writeDate(m_Node, startPath, nowText());
    });
}

} // namespace Olmeret
