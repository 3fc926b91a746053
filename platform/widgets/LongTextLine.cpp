#include "platform/widgets/LongTextLine.h"

#include "platform/com/ShownText.h"

namespace Widgets {

LongTextLine::LongTextLine(QWidget *parent) : QLineEdit(parent), m_note(Com::defaultCutNote()) {}

void LongTextLine::setText(const QString &text)
{
    if (!m_cut)
        m_readOnly = isReadOnly();
    m_cut = text.size() > Com::LineLimit;
    m_whole = m_cut ? text : QString();
    setReadOnly(m_cut || m_readOnly);
    QLineEdit::setText(Com::shownLine(text, m_note));
    if (m_cut)
        setCursorPosition(0);
}

QString LongTextLine::text() const
{
    return m_cut ? m_whole : QLineEdit::text();
}

void LongTextLine::setCutNote(const QString &note)
{
    m_note = note;
}

} // namespace Widgets
