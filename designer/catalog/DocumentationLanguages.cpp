/*
 * Reads and edits the description-language list of the settings, a Languages element whose
 * Language children each hold a LanguageId and a Default. The readers look children up by name,
 * and childOf turns a missing child into a ComError naming it. The editors change the element in
 * place: add appends, remove detaches, and clearDefault and setDefault rewrite Default texts.
 * Lookups by identifier go through languageWithId, which walks languagesOf in document order and
 * stops at the first match.
 */
#include "designer/catalog/DocumentationLanguages.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "settings/cSettings.h"

namespace Halvane::DocumentationLanguages {

namespace {

const QString LanguageName = QStringLiteral("Language");
const QString IdName = QStringLiteral("LanguageId");
const QString DefaultName = QStringLiteral("Default");

Xml::Node childOf(const Xml::Node &language, const QString &name)
{
    // A missing child is an error rather than an empty text, so entryOf and setDefault never work
    // on a Language without the child they need.
    const Xml::Node child = language.selectSingleNode(name);
    if (!child)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("A description language has no ") + name
                                                      + QLatin1Char('.'));
    return child;
}

Xml::Node languageWithId(const Xml::Node &languages, const QString &id)
{
    // A Language without a LanguageId is passed over rather than failing, so remove and setDefault
    // simply do not find it.
    for (const Xml::Node &language : languagesOf(languages)) {
        const Xml::Node languageId = language.selectSingleNode(IdName);
        if (languageId && languageId.text() == id)
            return language;
    }
    // A null node tells the callers that no Language has this identifier; remove then returns
    // false and setDefault does nothing.
    return {};
}

} // namespace

QList<Xml::Node> languagesOf(const Xml::Node &languages)
{
    QList<Xml::Node> list;
    // Only element children count, so text or comment nodes between the Language elements never
    // appear in the list.
    for (const Xml::Node &child : languages.childNodes()) {
        if (child.nodeType() == Xml::NodeType::Element)
            list.append(child);
    }
    return list;
}

Entry entryOf(const Xml::Node &language)
{
    Entry entry;
    entry.id = childOf(language, IdName).text();
    entry.isDefault = Com::cvLong(childOf(language, DefaultName).text()) == 1;
    return entry;
}

void add(Xml::Node &languages, const QString &id)
{
    const Ilbrand::cSettings settings;
    // The node kinds follow the DOM numbering, 1 for an element and 4 for a CDATA section, so the
    // identifier is stored as written.
    Xml::Node language = settings.GetNewNode(1, LanguageName);
    Xml::Node languageId = settings.GetNewNode(1, IdName);
    Xml::Node idText = settings.GetNewNode(4);
    idText.setText(id);
    Xml::Node isDefault = settings.GetNewNode(1, DefaultName);
    isDefault.setText(QStringLiteral("0"));
    // LanguageId is appended before Default, the order in which the other Languages hold them.
    languageId.appendChild(idText);
    language.appendChild(languageId);
    language.appendChild(isDefault);
    languages.appendChild(language);
}

bool remove(Xml::Node &languages, const QString &id)
{
    const Xml::Node language = languageWithId(languages, id);
    if (!language)
        return false;
    languages.removeChild(language);
    return true;
}

void clearDefault(const Xml::Node &languages)
{
    for (const Xml::Node &language : languagesOf(languages)) {
        Xml::Node isDefault = language.selectSingleNode(DefaultName);
        // Only the first Default holding "1" is cleared, and the loop returns there; a second
        // Language marked "1" keeps its mark.
        if (isDefault && isDefault.text() == QLatin1String("1")) {
            isDefault.setText(QStringLiteral("0"));
            return;
        }
    }
}

void setDefault(const Xml::Node &languages, const QString &id)
{
    const Xml::Node language = languageWithId(languages, id);
    if (!language)
        return;
    childOf(language, DefaultName).setText(QStringLiteral("1"));
}

} // namespace Halvane::DocumentationLanguages
