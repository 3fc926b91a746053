/*
 * Turns a job part into text for an editor, and an editor's answer text back into a root element,
 * raising ErrObjectNotSet when either one is missing.
 */
#include "controls/common/EditorAnswer.h"

#include "platform/com/RuntimeError.h"

namespace Controls {

QString editorText(const Xml::Node &part)
{
    if (part.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    return part.cloneNode(true).xml();
}

Xml::Node editedRoot(const QString &answer)
{
    Xml::Document document;
    if (!document.loadXML(answer) || document.documentElement().isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    return document.documentElement();
}

} // namespace Controls
