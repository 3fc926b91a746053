/*
 * Reads the Language children of a languages node into a list of their ids, in document order,
 * along with the index of the one marked as default.
 */
#include "designer/catalog/DisplayLanguages.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

namespace Halvane {

namespace {

Xml::Node child(const Xml::Node &language, const QString &name)
{
    const Xml::Node node = language.selectSingleNode(name);
    // A Language without the asked-for child throws ErrObjectNotSet, naming that child.
    if (!node)
        throw Com::ComError(Com::ErrObjectNotSet,
                            Com::runtimeErrorText(Com::ErrObjectNotSet) + QStringLiteral(": a Language has no ") + name);
    return node;
}

} // namespace

DisplayLanguages DisplayLanguages::read(const Xml::Node &languages)
{
    DisplayLanguages result;
    for (const Xml::Node &language : languages.selectNodes(QStringLiteral("Language"))) {
        result.ids.append(child(language, QStringLiteral("LanguageId")).text());
        // A language is the default when its Default text converts to 1. When several are, the
        // last one wins: defaults on the first and third leave selected at 2.
        if (Com::cvDouble(child(language, QStringLiteral("Default")).text()) == 1.0)
            result.selected = result.ids.size() - 1;
    }
    return result;
}

} // namespace Halvane
