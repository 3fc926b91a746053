#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The description languages of the settings as the language editor changes them: a Languages
// element holding one Language per language, each with LanguageId and Default ("1" for the
// default language). Identifiers are compared in code as plain text, so any character works.
namespace Halvane::DocumentationLanguages {

struct Entry {
    QString id;
    bool isDefault = false;
};

// The Language children, in document order.
QList<Xml::Node> languagesOf(const Xml::Node &languages);
// The identifier and default mark of one Language: 91 when it lacks LanguageId or Default, 13
// when its Default is not a number.
Entry entryOf(const Xml::Node &language);
// Appends a new Language with the identifier as given (a CDATA section) and Default "0", built
// by the settings.
void add(Xml::Node &languages, const QString &id);
// Removes the first Language whose LanguageId is exactly `id`; false when none is.
bool remove(Xml::Node &languages, const QString &id);
// The first Default holding "1" becomes "0".
void clearDefault(const Xml::Node &languages);
// The Default of the first Language whose LanguageId is exactly `id` becomes "1"; 91 when that
// language has no Default.
void setDefault(const Xml::Node &languages, const QString &id);

} // namespace Halvane::DocumentationLanguages
