#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Olmeret {

// The schedule definition `Schedule`: when a job runs, once at its start or recurring from it
// by seconds, minutes, hours, days, weeks, months or years until an end. The model holds one live
// element and reads and writes each value by its path; element names and kind values are the
// stored format and are written as they stand ("Weekdly", "PeriodeOfYears", "AfterOcurrence").
// Number values are 32-bit whole numbers (13 for a text that is no number, 6 out of range), text
// values are read trimmed and written as given; a missing element is 91, also before `Create`
// or `SetShedulerDefinition`. Dates are exchanged as general date texts (Com::generalDate) and
// stored as date and time pairs. A setter that fails changes nothing.
class cScheduler {
public:
    // Removes every child of Recurrence/Weekdly/DayOfWeek.
    void ClearRecurrenceWeeklyDayOfWeek();
    // A new definition from the template "Schedule" of the folder, starting now (to the second).
    // A failure keeps the element held before.
    void Create(const QString &pPathPatterns);
    qint32 GetRecurrenceDailyEvery() const;
    qint32 GetRecurrenceEndAfterValue() const;
    QString GetRecurrenceEndDate() const;
    QString GetStartDateTime() const;
    QString GetRecurrenceEndType() const;
    qint32 GetRecurrenceHoursEvery() const;
    qint32 GetRecurrenceMinutesEvery() const;
    qint32 GetRecurrenceMonthlyDateOfMonth() const;
    qint32 GetRecurrenceMonthlyEvery() const;
    qint32 GetRecurrenceYearlyDay() const;
    qint32 GetRecurrenceYearlyMonth() const;
    qint32 GetRecurrenceYearlyEvery() const;
    // Periode, the separator and WeekDay of Recurrence/Monthly/PeriodeOfMonth.
    QString GetRecurrenceMonthlyPeriodeOfMonth(const QString &pSeparator) const;
    QString GetRecurrenceMonthlyType() const;
    QString GetRecurrenceYearlyType() const;
    qint32 GetRecurrenceSecondsEvery() const;
    QString GetRecurrenceType() const;
    // The week-day numbers of Recurrence/Weekdly/DayOfWeek in document order, joined by the
    // separator; "" when there are none or DayOfWeek is missing.
    QString GetRecurrenceWeeklyAllDays(const QString &pSeparator) const;
    qint32 GetRecurrenceWeeklyEvery() const;
    // Periode, WeekDay and Month of Recurrence/Yearly/PeriodeOfYears joined by the separator.
    QString GetRecurrenceYearlyPeriodeOfYear(const QString &pSeparator) const;
    QString GetScheduleType() const;
    // The element held (live), or nothing.
    Xml::Node GetShedulerDefinition() const;
    void SetRecurrenceDailyEvery(qint32 pValue);
    void SetRecurrenceEndAfterValue(qint32 pValue);
    void SetRecurrenceEndDate(const QString &pDateTime);
    void SetStartDateTime(const QString &pDateTime);
    void SetRecurrenceEndType(const QString &pValue);
    void SetRecurrenceHoursEvery(qint32 pValue);
    void SetRecurrenceMinutesEvery(qint32 pValue);
    void SetRecurrenceMonthlyDateOfMonth(qint32 pValue);
    void SetRecurrenceMonthlyEvery(qint32 pValue);
    void SetRecurrenceYearlyDay(qint32 pValue);
    void SetRecurrenceYearlyMonth(qint32 pValue);
    void SetRecurrenceYearlyEvery(qint32 pValue);
    void SetRecurrenceMonthlyPeriodeOfMonth(qint32 pPeriode, qint32 pWeekDay);
    void SetRecurrenceMonthlyType(const QString &pValue);
    void SetRecurrenceYearlyType(const QString &pValue);
    void SetRecurrenceSecondsEvery(qint32 pValue);
    void SetRecurrenceType(const QString &pValue);
    // Appends a WeekDay entry for the day unless one holds it already (compared as numbers).
    void SetRecurrenceWeeklyDayOfWeek(qint32 pDay);
    void SetRecurrenceWeeklyEvery(qint32 pValue);
    void SetRecurrenceYearlyPeriodeOfYear(qint32 pPeriode, qint32 pWeekDay, qint32 pMonth);
    void SetScheduleType(const QString &pValue);
    // Takes over the element itself; one without StartDateTime gets one, last, starting now.
    // No element: 91, and the model holds nothing.
    void SetShedulerDefinition(const Xml::Node &pNode);

private:
    Xml::Node m_Node;
};

} // namespace Olmeret
