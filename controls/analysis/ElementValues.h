#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// How the analysis definition stores its values in the children of a wrapped element.
namespace Pindrel::ElementValues {

// The child at `path` of `element`; 91 when the element or the child is missing.
Xml::Node need(const Xml::Node &element, const QString &path);
// The child's text.
QString text(const Xml::Node &element, const QString &path);
// A string value: the child's first node gets the text; a child without nodes gets a new CDATA
// section holding it.
void setString(const Xml::Node &element, const QString &path, const QString &value);
// The child's text as a Long: 13 when it is no number (empty included).
qint32 number(const Xml::Node &element, const QString &path);
// A number, written as the child's whole text.
void setNumber(const Xml::Node &element, const QString &path, qint32 value);

} // namespace Pindrel::ElementValues
