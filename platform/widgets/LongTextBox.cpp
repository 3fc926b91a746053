#include "platform/widgets/LongTextBox.h"

#include "platform/com/ShownText.h"

namespace Widgets {

LongTextBox::LongTextBox(QWidget *parent) : QPlainTextEdit(parent), m_note(Com::defaultCutNote()) {}

void LongTextBox::setText(const QString &text)
{
    if (!m_cut)
        m_readOnly = isReadOnly();
    m_cut = Com::shownLength(text) < text.size();
    m_whole = m_cut ? text : QString();
    setReadOnly(m_cut || m_readOnly);
    setPlainText(m_cut ? Com::shownText(text, m_note) : text);
}

QString LongTextBox::text() const
{
    return m_cut ? m_whole : toPlainText();
}

void LongTextBox::setCutNote(const QString &note)
{
    m_note = note;
}

} // namespace Widgets
