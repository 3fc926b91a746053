#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The value rules of the sensor's elements, shared by the four wrappers of the model.
namespace Tressik::SensorNodes {

// "Function Main()" CR LF TAB "Main=True" CR LF "End Function": the general script of a new sensor.
QString defaultScript();
// The same with the argument pSsrValue: the script of the default event.
QString defaultEventScript();

// The element at `path` under `base`; 91 when the base is nothing or the element is missing.
Xml::Node required(const Xml::Node &base, const QString &path);

// Text rule: the element's text as stored, untrimmed.
QString readText(const Xml::Node &base, const QString &path);
// Text rule: the first child takes the value, or a new CDATA section holds it.
void writeText(const Xml::Node &base, const QString &path, const QString &value);

// Number rule: a text that is no number (empty too) gives `fallback`; a number is rounded half
// to even; one beyond 32 bits raises 6.
qint32 readNumber(const Xml::Node &base, const QString &path, qint32 fallback);
// Number rule: the decimal text becomes the element's only content.
void writeNumber(const Xml::Node &base, const QString &path, qint32 value);

// A reference value as stored: "." as decimal point (as the script host writes numbers), up to
// 15 significant digits, whole numbers without a fraction.
QString decimalText(double value);
// Reads "." first; a text whose only separator is a single "," reads it as the decimal point,
// so files written under a comma locale stay readable. 13 when the text is no number.
double readDecimal(const QString &text);

// A detached element and a detached CDATA section, each of a new document.
Xml::Node newElement(const QString &name);
Xml::Node newCData(const QString &text);

} // namespace Tressik::SensorNodes
