#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The operations on one language of a multilingual description: a Languages element holding a
// Language per language, each with LanguageId, Description and Default ("1" for the default
// language). Languages are matched by the exact text of their LanguageId, in code; when several
// carry the id, the first of them that has the needed child serves.
namespace Castowe::Languages {

// The description in that language; "" when Languages is missing or no language has the id,
// 91 when the languages with the id have no Description.
QString descriptionIn(const Xml::Node &element, const QString &languagesPath, const QString &id);
// The text setter on that language's Description; 91, with nothing changed or created, when
// there is none.
void setDescriptionIn(const Xml::Node &element, const QString &languagesPath, const QString &id,
                      const QString &value);
// Writes "1" as the own text of that language's Default; the other languages keep their marks.
// Nothing happens when no language has the id; 91 when those that have it lack Default.
void markDefault(const Xml::Node &element, const QString &languagesPath, const QString &id);
// Writes "0" into the Default of every language, in order; 91 at a language without Default,
// the ones before it keeping their "0". Nothing happens when Languages is missing.
void clearDefaults(const Xml::Node &element, const QString &languagesPath);

} // namespace Castowe::Languages
