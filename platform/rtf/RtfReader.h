#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

// Reading the RTF that rich-text boxes give: font and colour tables, bold, italic, underline,
// strike, font and size, colour, paragraphs and their alignment, \uN escapes with their
// fallback and \'hh bytes in the code page of the font's charset. Everything else (unknown
// words, \* destinations, pictures, style sheets) is skipped. Damaged input never fails: it
// gives what could be read, in time linear in its length and with bounded nesting.
namespace Rtf {

// True when the text opens as an RTF document ("{\rtf", after blanks).
bool isRtf(QStringView text);

// Replaces the document's content with the text: RTF as formatted text, anything else as
// plain text, "" as an empty document.
void read(const QString &text, QTextDocument &document);

// Inserts the RTF text (or plain text) at the cursor, replacing its selection.
void insert(const QString &text, QTextCursor &cursor);

} // namespace Rtf
