/*
 * Finds and marks language entries by scanning each Language child of a list and comparing its
 * LanguageId and Default texts in code. Every lookup starts from all, so a null list yields no
 * entries, and find, childOf and firstMarked then return nothing. Only idOf and clearDefaults go
 * through ElementValues, so only they can fail with 91.
 */
#include "editors/LanguageEntries.h"

#include "editors/ElementValues.h"

namespace Olmeret::LanguageEntries {

namespace {

const QString idName = QStringLiteral("LanguageId");
const QString defaultName = QStringLiteral("Default");

bool hasId(const Xml::Node &entry, const QString &id)
{
    // Every LanguageId child is checked, so an entry with several ids matches on any of them.
    for (const Xml::Node &languageId : entry.selectNodes(idName)) {
        if (languageId.text() == id)
            return true;
    }
    return false;
}

bool isMarked(const Xml::Node &entry)
{
    for (const Xml::Node &mark : entry.selectNodes(defaultName)) {
        // Only the exact text "1" counts as a mark; " 1" or "01" does not.
        if (mark.text() == QLatin1String("1"))
            return true;
    }
    return false;
}

} // namespace

QList<Xml::Node> all(const Xml::Node &list)
{
    QList<Xml::Node> entries;
    if (list.isNull())
        return entries;
    for (const Xml::Node &entry : list.selectNodes(QStringLiteral("Language")))
        entries.append(entry);
    return entries;
}

Xml::Node find(const Xml::Node &list, const QString &id)
{
    for (const Xml::Node &entry : all(list)) {
        if (hasId(entry, id))
            return entry;
    }
    return {};
}

Xml::Node childOf(const Xml::Node &list, const QString &id, const QString &name)
{
    for (const Xml::Node &entry : all(list)) {
        if (!hasId(entry, id))
            continue;
        // An entry with the id but without that child is passed over, and later entries with the
        // same id are tried.
        if (Xml::Node child = entry.selectSingleNode(name))
            return child;
    }
    return {};
}

Xml::Node firstMarked(const Xml::Node &list)
{
    for (const Xml::Node &entry : all(list)) {
        if (isMarked(entry))
            return entry;
    }
    return {};
}

QString idOf(const Xml::Node &entry)
{
    return ElementValues::text(entry, idName);
}

void clearDefaults(const Xml::Node &list)
{
    // Every mark is found before any is written, so that a failure changes nothing.
    QList<Xml::Node> marks;
    for (const Xml::Node &entry : all(list))
        marks.append(ElementValues::need(entry, defaultName));
    for (Xml::Node &mark : marks)
        mark.setText(QStringLiteral("0"));
}

void markDefault(const Xml::Node &list, const QString &id)
{
    if (Xml::Node mark = childOf(list, id, defaultName))
        mark.setText(QStringLiteral("1"));
}

} // namespace Olmeret::LanguageEntries
