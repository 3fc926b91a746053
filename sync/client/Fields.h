#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// Readers shared by the server's records: the fields of a user or organization entry, and the
// fields that job and catalog entries have in common.
namespace Gorstel::Fields {

// Source of the errors the library raises itself.
inline const QString Library = QStringLiteral("Gorstel");

// Text of the child element `name` of `record`; "Error. <name> Node not defined" when the record
// holds no element or has no such child. Never raises.
QString textOrMissing(const Xml::Node &record, const QString &name);

// Text of the element at `path` below `entry`; "0" when it is blank (spaces only), else as read.
QString lastUpdate(const Xml::Node &entry, const QString &path);

// The description of the entry's default language: the first language marked "1", else the
// first child node of the languages.
QString defaultDescription(const Xml::Node &entry);

// Markup of the first child node of the entry's `Definition`.
QString definition(const Xml::Node &entry);

} // namespace Gorstel::Fields
