#pragma once

#include "platform/xml/Dom.h"

#include <QList>
#include <QString>

// The entries of a multilingual list: a `Languages` element holding one `Language` per language,
// each with `LanguageId`, `Default` ("1" marks the default) and, in a description, `Description`.
// Ids are compared as exact text, in code: an id never becomes part of a selection path.
// A missing list (nothing) holds no entries.
namespace Olmeret::LanguageEntries {

QList<Xml::Node> all(const Xml::Node &list);
// The first entry whose LanguageId is `id`, or nothing.
Xml::Node find(const Xml::Node &list, const QString &id);
// The child `name` of the first entry with that id that has one, or nothing.
Xml::Node childOf(const Xml::Node &list, const QString &id, const QString &name);
// The first entry whose Default is "1", or nothing.
Xml::Node firstMarked(const Xml::Node &list);
// The LanguageId text of an entry; 91 when it has none.
QString idOf(const Xml::Node &entry);

// Every entry's Default becomes "0"; 91, with nothing changed, when an entry has no Default.
void clearDefaults(const Xml::Node &list);
// The Default of the first entry with that id that has one becomes "1"; the others keep their
// marks. Nothing happens when there is no such entry.
void markDefault(const Xml::Node &list, const QString &id);

} // namespace Olmeret::LanguageEntries
