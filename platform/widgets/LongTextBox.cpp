/*
 * Shows a text cut, through Com::shownText, when Com::shownLength is below its length. KeptText
 * decides read-only, and the whole text is given back while it is cut.
 */
#include "platform/widgets/LongTextBox.h"

#include "platform/com/ShownText.h"

namespace Widgets {

LongTextBox::LongTextBox(QWidget *parent) : QPlainTextEdit(parent) {}

void LongTextBox::setText(const QString &text)
{
    const bool cut = Com::shownLength(text) < text.size();
    // isReadOnly is read before setReadOnly changes it, so KeptText sees the box's current
    // setting.
    setReadOnly(m_kept.take(text, cut, isReadOnly()));
    setPlainText(cut ? Com::shownText(text, m_kept.note()) : text);
}

QString LongTextBox::text() const
{
    return isCut() ? m_kept.whole() : toPlainText();
}

} // namespace Widgets
