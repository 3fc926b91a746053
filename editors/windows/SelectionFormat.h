#pragma once

#include <QString>
#include <optional>

class QTextCursor;

namespace Olmeret {

// The formats of a rich-text selection, as a rich-text box reports them: a property whose
// characters (or paragraphs) differ has no value. Without a selection, the format at the caret.
// Alignment is 0 left, 1 right, 2 centre; a justified paragraph reports none.
struct SelectionFormat {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<int> alignment;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
};

// Unset properties take the document's default font.
SelectionFormat selectionFormat(const QTextCursor &cursor);

// The size as the size box shows it: rounded to a whole number, halves to the even one.
QString sizeText(double points);

} // namespace Olmeret
