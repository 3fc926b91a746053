#pragma once

#include <QString>

class QTextDocument;
class QTextCursor;

namespace Rtf {

// The document as RTF in the form rich-text boxes write: a font table, a colour table, then
// the paragraphs with their alignment and the runs' font, size, colour, bold, italic,
// underline and strike. Characters outside ASCII are \'hh (Latin-1) or \uN escapes.
QString write(const QTextDocument &document);
// The cursor's selection, with the defaults of its document.
QString write(const QTextCursor &selection);

} // namespace Rtf
