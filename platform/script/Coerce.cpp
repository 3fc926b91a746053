/*
 * Converts script variants to doubles, 32- and 16-bit integers, Booleans, strings and date
 * serials, raising a runtime error where no conversion exists. Each converter first dereferences
 * its argument, and an object is reduced to its default member through defaultValue before the
 * converter recurses on the result. Dates are doubles counting days from 1899-12-30, with the time
 * of day as the fraction: dateSerial and splitDate move between this form and calendar parts, and
 * parseDate and formatDate handle it as text. typeName and varType report a value's type without
 * converting it.
 */
#include "platform/script/Coerce.h"

#include "platform/script/ScriptErrors.h"
#include "platform/script/ScriptObject.h"

#include "platform/com/Convert.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

namespace Script {

Variant defaultValue(const Variant &value)
{
    // Each function here dereferences its argument before looking at the type.
    const Variant &v = value.deref();
    if (!v.isObject())
        return v;
    if (!v.objectValue())
        throw runtimeError(ErrObjectNotSet);
    // An empty member name read with InvokeKind::Get asks the object for its default member.
    Variant result = v.objectValue()->invoke(QString(), InvokeKind::Get, {});
    // Only one level is unwrapped: an object result is a type mismatch, so the converters that
    // recurse on defaultValue always end after one step.
    if (result.isObject())
        throw runtimeError(ErrTypeMismatch);
    return result;
}

bool parseNumber(QStringView text, double &out)
{
    return Com::readNumber(text, out) == Com::NumberText::Number;
}

double dateSerial(int year, int month, int day)
{
    // Months beyond 1..12 carry into the year, days beyond the month carry on, as DateSerial does.
    year += (month - 1) / 12;
    // Example: month 14 adds 13/12 = 1 to the year and leaves month 13 % 12 + 1 = 2, February of
    // the next year.
    month = (month - 1) % 12 + 1;
    // C++ division truncates toward zero, so a month of 0 or less leaves a value from -10 to 0
    // here, which borrows one more year. Example: month 0 gives (-1)/12 = 0 and (-1)%12+1 = 0,
    // then December of the year before.
    if (month < 1) {
        month += 12;
        --year;
    }
    // Only the first of the month is checked; the day is added as an offset, so day 0 or day 32
    // moves into the neighbouring month instead of failing.
    const QDate first(year, month, 1);
    if (!first.isValid())
        throw runtimeError(ErrInvalidCall);
    static const QDate epoch(1899, 12, 30);
    // Example: 1900-01-01 lies two days after the epoch, so dateSerial(1900, 1, 1) is 2 and
    // dateSerial(1900, 1, 0) is 1.
    return static_cast<double>(epoch.daysTo(first) + (day - 1));
}

void splitDate(double serial, int &year, int &month, int &day, int &hour, int &minute, int &second)
{
    // The whole part is truncated toward zero and the time comes from the magnitude of the
    // fraction: -1.25 is day -1 at 6:00, not day -2 at 18:00.
    double whole = std::trunc(serial);
    qint64 secs = std::llround(std::fabs(serial - whole) * 86400.0);
    // Rounding to the nearest second can reach a full day: 0.999999 gives llround(86399.91) =
    // 86400, which rolls over to the next day away from zero.
    if (secs >= 86400) {
        secs -= 86400;
        whole += serial < 0 ? -1 : 1;
    }
    static const QDate epoch(1899, 12, 30);
    const QDate date = epoch.addDays(static_cast<qint64>(whole));
    year = date.year();
    month = date.month();
    day = date.day();
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

bool parseDate(QStringView text, double &out)
{
    // Surrounding blanks are ignored, and blank text is never a date.
    const QString t = text.trimmed().toString();
    if (t.isEmpty())
        return false;
    // Forms are tried in order and the first that yields a valid date wins, so "1/2/2020" reads as
    // January 2 by the month-first form.
    static const char *dateForms[] = {"M/d/yyyy", "M/d/yy", "yyyy-MM-dd", "yyyy/M/d", "d MMMM yyyy",
                                      "MMMM d, yyyy", "d-MMM-yyyy", "MMM d, yyyy", "d MMM yyyy"};
    static const char *timeForms[] = {"h:mm:ss AP", "h:mm AP", "H:mm:ss", "H:mm", "h AP"};
    // The C locale keeps month names and AM/PM in English whatever the system locale is.
    const QLocale c = QLocale::c();
    auto timeOf = [&](const QString &s, double &frac) {
        for (const char *f : timeForms) {
            const QTime tm = c.toTime(s, QString::fromLatin1(f));
            if (tm.isValid()) {
                // Example: 6:00 is 21600000 ms, giving 21600000 / 86400000 = 0.25.
                frac = tm.msecsSinceStartOfDay() / 86400000.0;
                return true;
            }
        }
        return false;
    };
    auto dateOf = [&](const QString &s, double &serial) {
        for (const char *f : dateForms) {
            const QDate d = c.toDate(s, QString::fromLatin1(f));
            if (d.isValid()) {
                serial = dateSerial(d.year(), d.month(), d.day());
                return true;
            }
        }
        return false;
    };
    double serial = 0;
    double frac = 0;
    if (dateOf(t, serial)) {
        out = serial;
        return true;
    }
    // A time alone has no day part, so it lands on day 0, the epoch.
    if (timeOf(t, frac)) {
        out = frac;
        return true;
    }
    // A date and a time: try every split at a blank, the date on the left.
    for (qsizetype i = t.indexOf(u' '); i > 0; i = t.indexOf(u' ', i + 1)) {
        // The time is checked only after the left part reads as a date; the first split where both
        // parts read wins.
        if (dateOf(t.left(i), serial) && timeOf(t.mid(i + 1).trimmed(), frac)) {
            // The fraction takes the sign of the day so that splitDate, which reads the fraction's
            // magnitude, gives the same time back: day -1 at 6:00 becomes -1.25.
            out = serial + (serial < 0 ? -frac : frac);
            return true;
        }
    }
    // The ISO form with a time is tried last; a date-only ISO text has already matched
    // "yyyy-MM-dd" above.
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid()) {
        const QDate d = iso.date();
        out = dateSerial(d.year(), d.month(), d.day()) + iso.time().msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    return false;
}

double toDouble(const Variant &value)
{
    const Variant &v = value.deref();
    switch (v.type()) {
    // Empty converts to 0 instead of failing.
    case Variant::Type::Empty: return 0;
    case Variant::Type::Null: throw runtimeError(ErrInvalidNull);
    // True is -1, all bits set, so that Not and the bitwise operators agree with it.
    case Variant::Type::Boolean: return v.boolValue() ? -1 : 0;
    case Variant::Type::Byte:
    case Variant::Type::Integer:
    case Variant::Type::Long: return v.longValue();
    case Variant::Type::Single:
    case Variant::Type::Double:
    case Variant::Type::Currency:
    case Variant::Type::Date: return v.doubleValue();
    case Variant::Type::String: {
        double d = 0;
        // Numeric text is read by the automation number rules: too large a number is an overflow,
        // anything else unreadable a type mismatch.
        switch (Com::readNumber(v.stringValue(), d)) {
        case Com::NumberText::Number: return d;
        case Com::NumberText::Overflow: throw runtimeError(ErrOverflow);
        case Com::NumberText::NotANumber: break;
        }
        throw runtimeError(ErrTypeMismatch);
    }
    // defaultValue never returns an object, so this recursion is one level deep.
    case Variant::Type::Object: return toDouble(defaultValue(v));
    // Every other type, such as an array, has no numeric value.
    default: throw runtimeError(ErrTypeMismatch);
    }
}

qint32 roundLong(double value)
{
    // nearbyint follows the current rounding mode, round half to even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The negated test also rejects NaN, for which every comparison is false.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw runtimeError(ErrOverflow);
    return static_cast<qint32>(r);
}

qint32 toLong(const Variant &value)
{
    const Variant &v = value.deref();
    // Integral types skip the double; a Boolean counts as integral here, with True as -1.
    if (v.isIntegral())
        return v.type() == Variant::Type::Boolean ? (v.boolValue() ? -1 : 0) : v.longValue();
    return roundLong(toDouble(v));
}

qint16 toInteger(const Variant &value)
{
    const qint32 l = toLong(value);
    // Rounding happens before the range test, so 32767.6 rounds to 32768 and overflows.
    if (l < -32768 || l > 32767)
        throw runtimeError(ErrOverflow);
    return static_cast<qint16>(l);
}

bool toBool(const Variant &value)
{
    const Variant &v = value.deref();
    switch (v.type()) {
    case Variant::Type::Boolean: return v.boolValue();
    case Variant::Type::Empty: return false;
    case Variant::Type::Null: throw runtimeError(ErrInvalidNull);
    case Variant::Type::String: {
        const QString &s = v.stringValue();
        // The texts are compared without trimming, so " True" does not match here and falls to the
        // number reading.
        if (s.compare(u"True", Qt::CaseInsensitive) == 0 || s.compare(u"#TRUE#", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"False", Qt::CaseInsensitive) == 0 || s.compare(u"#FALSE#", Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        // Any nonzero number in the text is True.
        if (parseNumber(s, d))
            return d != 0;
        throw runtimeError(ErrTypeMismatch);
    }
    case Variant::Type::Object: return toBool(defaultValue(v));
    case Variant::Type::Array: throw runtimeError(ErrTypeMismatch);
    default: return toDouble(v) != 0;
    }
}

bool isTrue(const Variant &value)
{
    const Variant &v = value.deref();
    if (v.type() == Variant::Type::Boolean)
        return v.boolValue();
    // Null gives False here where toBool would raise; Empty reaches toBool, which returns False.
    if (v.isNull())
        return false;
    return toBool(v);
}

bool reachesLevel(const Variant &value)
{
    const Variant &v = value.deref();
    switch (v.type()) {
    case Variant::Type::Boolean: return v.boolValue();
    case Variant::Type::Empty:
    case Variant::Type::Null:
    case Variant::Type::Object:
    case Variant::Type::Array:
    case Variant::Type::Missing: return false;
    case Variant::Type::String: {
        const QString &s = v.stringValue();
        // Only "True" is trimmed before the compare; numbers are read from the untrimmed text.
        if (s.trimmed().compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        double d = 0;
        // Only a text that reads as exactly -1 counts; "1" or "-1.5" does not.
        return parseNumber(s, d) && d == -1;
    }
    default: return v.isNumber() && toDouble(v) == -1;
    }
}

QString formatDouble(double value, int digits)
{
    // The test also catches -0, which prints as "0" rather than "-0".
    if (value == 0)
        return QStringLiteral("0");
    // 'g' keeps at most `digits` significant digits and drops trailing zeros: 1/3 gives
    // "0.333333333333333" at 15 digits and 1e20 gives "1e+20", which becomes "1E+20" below.
    QString text = QString::number(value, 'g', digits);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0)
        text[e] = u'E';
    return text;
}

QString formatDate(double serial)
{
    int y, mo, d, h, mi, s;
    splitDate(serial, y, mo, d, h, mi, s);
    QString date = QStringLiteral("%1/%2/%3").arg(mo).arg(d).arg(y);
    // Hour 0 shows as 12 AM and hour 13 as 1 PM.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    QString time = QStringLiteral("%1:%2:%3 %4")
                       .arg(h12)
                       .arg(mi, 2, 10, QLatin1Char('0'))
                       .arg(s, 2, 10, QLatin1Char('0'))
                       .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    const bool hasTime = h != 0 || mi != 0 || s != 0;
    // A time on day 0 prints alone; serial 0 itself has no time part and prints as the date
    // 12/30/1899.
    if (std::trunc(serial) == 0 && hasTime)
        return time;
    return hasTime ? date + u' ' + time : date;
}

QString toString(const Variant &value)
{
    const Variant &v = value.deref();
    switch (v.type()) {
    // Empty converts to the empty string.
    case Variant::Type::Empty: return QString();
    case Variant::Type::Null: throw runtimeError(ErrInvalidNull);
    case Variant::Type::Boolean: return v.boolValue() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::Type::Byte:
    case Variant::Type::Integer:
    case Variant::Type::Long: return QString::number(v.longValue());
    // The digit count follows the type's precision: 7 for Single, 15 for Double, 19 for Currency.
    case Variant::Type::Single: return formatDouble(v.doubleValue(), 7);
    case Variant::Type::Double: return formatDouble(v.doubleValue(), 15);
    case Variant::Type::Currency: return formatDouble(v.doubleValue(), 19);
    case Variant::Type::Date: return formatDate(v.doubleValue());
    case Variant::Type::String: return v.stringValue();
    case Variant::Type::Object: return toString(defaultValue(v));
    default: throw runtimeError(ErrTypeMismatch);
    }
}

double toDate(const Variant &value)
{
    const Variant &v = value.deref();
    // Text is tried as a date before as a number; numeric text that no date form accepts is taken
    // as a serial directly.
    if (v.isString()) {
        double d = 0;
        if (parseDate(v.stringValue(), d))
            return d;
        if (parseNumber(v.stringValue(), d))
            return d;
        throw runtimeError(ErrTypeMismatch);
    }
    // Anything else converts like a number, so True becomes the serial -1.
    return toDouble(v);
}

QString typeName(const Variant &value)
{
    const Variant &v = value.deref();
    switch (v.type()) {
    case Variant::Type::Empty: return QStringLiteral("Empty");
    case Variant::Type::Null: return QStringLiteral("Null");
    case Variant::Type::Boolean: return QStringLiteral("Boolean");
    case Variant::Type::Byte: return QStringLiteral("Byte");
    case Variant::Type::Integer: return QStringLiteral("Integer");
    case Variant::Type::Long: return QStringLiteral("Long");
    case Variant::Type::Single: return QStringLiteral("Single");
    case Variant::Type::Double: return QStringLiteral("Double");
    case Variant::Type::Currency: return QStringLiteral("Currency");
    case Variant::Type::Date: return QStringLiteral("Date");
    case Variant::Type::String: return QStringLiteral("String");
    case Variant::Type::Object:
        // An object variant with no object is reported as Nothing.
        return v.objectValue() ? v.objectValue()->typeName() : QStringLiteral("Nothing");
    case Variant::Type::Array: return QStringLiteral("Variant()");
    // Any type not listed above reports as Error.
    default: return QStringLiteral("Error");
    }
}

qint32 varType(const Variant &value)
{
    const Variant &v = value.deref();
    switch (v.type()) {
    case Variant::Type::Empty: return 0;
    case Variant::Type::Null: return 1;
    case Variant::Type::Integer: return 2;
    case Variant::Type::Long: return 3;
    case Variant::Type::Single: return 4;
    case Variant::Type::Double: return 5;
    case Variant::Type::Currency: return 6;
    case Variant::Type::Date: return 7;
    case Variant::Type::String: return 8;
    case Variant::Type::Object: return 9;
    case Variant::Type::Boolean: return 11;
    case Variant::Type::Byte: return 17;
    case Variant::Type::Array: return 8204;
    // Types not listed above, such as Missing, give 10.
    default: return 10;
    }
}

} // namespace Script
