#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// How the editors' definitions store their values, element by element. Every element is
// found by its path below the wrapped element, and a missing one is 91 (object not set);
// nothing here creates an element.
namespace Olmeret::ElementValues {

// The element at the path; 91 when nothing is wrapped or the path finds nothing.
Xml::Node need(const Xml::Node &element, const QString &path);

// A text value lives in the element's first child node, whatever its kind; an element without
// children gets a new CDATA section holding it. The text read is the whole text, untrimmed.
QString text(const Xml::Node &element, const QString &path);
void setText(const Xml::Node &element, const QString &path, const QString &value);

// A number value is the element's own text, the decimal text of a 32-bit whole number, which
// replaces every child. Reading: 13 for a text that is no number, 6 beyond the 32-bit range.
qint32 number(const Xml::Node &element, const QString &path);
void setNumber(const Xml::Node &element, const QString &path, qint32 value);

} // namespace Olmeret::ElementValues
