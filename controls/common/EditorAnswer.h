#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The texts that a job control exchanges with the editors of the editors library.
namespace Controls {

// The XML text of a copy of the job's part that an editor works on; 91 for nothing.
QString editorText(const Xml::Node &part);
// The root element of an editor's answer, in a document of its own. An answer that gives no
// root raises 91, so the job keeps its part as it was.
Xml::Node editedRoot(const QString &answer);

} // namespace Controls
