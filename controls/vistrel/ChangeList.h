#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The change list a control panel hands back with its job: one Data entry per change of an
// activity's flags, oldest first, later entries winning.
namespace Wrenfal::ChangeList {

// "<Data><id>…</id><TraceTime>1|0</TraceTime><ActivityTime>1|0</ActivityTime>
// <CountInstanceActivity>1|0</CountInstanceActivity></Data>".
QString Entry(const QString &id, bool traceTime, bool activityTime, bool countInstances);

// The exchange text with the list as an ItemsChange element after its FreeDefinition: the
// closing "</FreeDefinition></DataExchange>" at the very end of the text becomes
// "</FreeDefinition><ItemsChange>" + list + "</ItemsChange></DataExchange>". A text that does
// not end so comes back as it is.
QString WithItemsChange(QString exchangeText, const QString &changes);

// The same for an exchange as a DOM: the list as an ItemsChange element after its last child,
// the FreeDefinition, so that its text is WithItemsChange's. 5 for entries that are not a list
// of elements.
void AppendItemsChange(Xml::Node exchange, const QString &changes);

} // namespace Wrenfal::ChangeList
