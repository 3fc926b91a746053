#pragma once

#include "platform/script/Variant.h"

#include <QString>
#include <QStringView>

namespace Script {

// The value of a variant for coercion: an object gives its default member (91 for Nothing).
Variant defaultValue(const Variant &value);

// Reads a numeric text by the automation rules (Com::readNumber): false when it is no number
// or overflows.
[[nodiscard]] bool parseNumber(QStringView text, double &out);
// Reads a date or time text (several common forms, the US order first); false when none fits.
[[nodiscard]] bool parseDate(QStringView text, double &out);

double toDouble(const Variant &value);       // 13 for a non-numeric text, 94 for Null
qint32 toLong(const Variant &value);         // rounded half to even; 6 out of range
qint16 toInteger(const Variant &value);
bool toBool(const Variant &value);           // 13 when no Boolean reading exists, 94 for Null
// The truth of a condition: Null and Empty are false.
bool isTrue(const Variant &value);
QString toString(const Variant &value);      // CStr: 94 for Null, 13 for an array
double toDate(const Variant &value);         // CDate

// Whether a level script's answer reaches its level: a Boolean true, or a value that converts
// to the number -1 ("-1", "True"). Empty, Null, objects, arrays and texts that do not convert
// do not reach it; nothing here raises an error.
bool reachesLevel(const Variant &value);

// Number formatting of CStr: up to 15 significant digits ("0.333333333333333", "1E+20").
QString formatDouble(double value, int digits = 15);
// The general date format: "12/14/2026 9:05:03 AM"; a date alone or a time alone when the
// other part is zero.
QString formatDate(double serial);

// Rounds half to even to a 32-bit integer (6 when out of range).
qint32 roundLong(double value);

// Date serials: days since 1899-12-30, the fraction is the time of day.
double dateSerial(int year, int month, int day);
void splitDate(double serial, int &year, int &month, int &day, int &hour, int &minute, int &second);

// TypeName and VarType of a value.
QString typeName(const Variant &value);
qint32 varType(const Variant &value);

} // namespace Script
