#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The value rules of the control panel's elements, shared by its two model classes.
namespace Wrenfal::Values {

// The element at `path` below `node`; 91 when there is none.
Xml::Node required(const Xml::Node &node, const QString &path);
// "1" or "0" as the element's whole text.
void writeFlag(const Xml::Node &element, bool value);
// True when the text is a number other than 0.
bool numericFlag(const QString &text);
// True when the trimmed text is a number that rounds (halves to even) to something other than 0.
bool roundedFlag(const QString &text);
// The text rounded to a whole number (halves to even); 0 when it is no number.
qint32 wholeOrZero(const QString &text);
// Blanks around the text removed (in place when the text is a temporary).
QString trimmed(QString text);

} // namespace Wrenfal::Values
