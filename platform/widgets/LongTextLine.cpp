/*
 * Cuts a line longer than Com::LineLimit characters. KeptText decides read-only, and the whole
 * line is returned while it is cut.
 */
#include "platform/widgets/LongTextLine.h"

#include "platform/com/ShownText.h"

namespace Widgets {

LongTextLine::LongTextLine(QWidget *parent) : QLineEdit(parent) {}

void LongTextLine::setText(const QString &text)
{
    const bool cut = text.size() > Com::LineLimit;
    setReadOnly(m_kept.take(text, cut, isReadOnly()));
    QLineEdit::setText(Com::shownLine(text, m_kept.note()));
    // QLineEdit::setText leaves the cursor at the end, so without this a cut line would show its
    // tail instead of the note.
    if (cut)
        setCursorPosition(0);
}

QString LongTextLine::text() const
{
    return isCut() ? m_kept.whole() : QLineEdit::text();
}

} // namespace Widgets
