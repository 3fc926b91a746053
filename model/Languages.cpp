/*
 * Implements the per-language operations over one Items that lists Language elements by
 * LanguageId. Reads and single-language writes go through childOf, which scans every language with
 * the id until one carries the wanted child. The callers differ only in what a miss means: an
 * empty string, an error, or nothing done. clearDefaults walks all languages instead.
 */
#include "model/Languages.h"

#include "model/Items.h"


namespace Castowe::Languages {

namespace {

const Items &languages()
{
    // Built once, on the first call, and shared by every operation.
    static const Items items(QStringLiteral("Language"), QStringLiteral("LanguageId"));
    return items;
}

// The first child `childName` among the languages with that id: nothing when there is no such
// language, 91 when there are some but none has the child.
Xml::Node childOf(const Xml::Node &element, const QString &languagesPath, const QString &id,
                  const QString &childName)
{
    const Xml::Node list = Rules::find(element, languagesPath);
    if (list.isNull())
        return {};
    // Tells "no language has the id" (empty result) apart from "some have it but lack the child"
    // (error).
    bool matched = false;
    for (const Xml::Node &language : languages().all(list)) {
        if (!Items::hasText(language, QStringLiteral("LanguageId"), id))
            continue;
        matched = true;
        if (const Xml::Node child = language.selectSingleNode(childName))
            return child;
    }
    if (matched)
        throw Rules::objectNotSet();
    return {};
}

} // namespace

QString descriptionIn(const Xml::Node &element, const QString &languagesPath, const QString &id)
{
    const Xml::Node description = childOf(element, languagesPath, id, QStringLiteral("Description"));
    return description.isNull() ? QString(QStringLiteral("")) : description.text();
}

void setDescriptionIn(const Xml::Node &element, const QString &languagesPath, const QString &id,
                      const QString &value)
{
    const Xml::Node description = childOf(element, languagesPath, id, QStringLiteral("Description"));
    // Unlike descriptionIn, a missing language raises here too, since there is nothing to write
    // into.
    if (description.isNull())
        throw Rules::objectNotSet();
    Rules::setText(description, QStringLiteral("."), value);
}

void markDefault(const Xml::Node &element, const QString &languagesPath, const QString &id)
{
    // A null mark means no language carries the id, so nothing is written.
    if (Xml::Node mark = childOf(element, languagesPath, id, QStringLiteral("Default")))
        mark.setText(QStringLiteral("1"));
}

void clearDefaults(const Xml::Node &element, const QString &languagesPath)
{
    const Xml::Node list = Rules::find(element, languagesPath);
    if (list.isNull())
        return;
    for (const Xml::Node &language : languages().all(list))
        Rules::need(language, QStringLiteral("Default")).setText(QStringLiteral("0"));
}

} // namespace Castowe::Languages
