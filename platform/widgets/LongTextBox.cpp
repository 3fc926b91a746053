#include "platform/widgets/LongTextBox.h"

#include <QLocale>

namespace Widgets {

qsizetype shownLength(QStringView text, qsizetype totalLimit, qsizetype lineLimit)
{
    const qsizetype end = std::min(text.size(), totalLimit);
    for (qsizetype start = 0; start < end;) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        if ((lineEnd < 0 ? text.size() : lineEnd) - start > lineLimit)
            return start + lineLimit;
        if (lineEnd < 0)
            break;
        start = lineEnd + 1;
    }
    return end;
}

namespace {

QString noteFor(const QString &note, const QString &text)
{
    return note.arg(QLocale().toString(text.size()));
}

QString cutText(const QString &note, const QString &text, qsizetype shown)
{
    return noteFor(note, text) + QStringLiteral("\n\n") + text.left(shown);
}

} // namespace

QString defaultCutNote()
{
    return QStringLiteral("[The text has %1 characters: only its start is shown, and it cannot be changed here. "
                          "It is kept whole.]");
}

QString shownLine(const QString &text, const QString &note)
{
    if (text.size() <= LineLimit)
        return text;
    return noteFor(note, text) + QLatin1Char(' ') + text.left(LineLimit);
}

QString shownText(const QString &text, const QString &note)
{
    const qsizetype shown = shownLength(text);
    return shown < text.size() ? cutText(note, text, shown) : text;
}

LongTextBox::LongTextBox(QWidget *parent) : QPlainTextEdit(parent), m_note(defaultCutNote()) {}

void LongTextBox::setText(const QString &text)
{
    const qsizetype shown = shownLength(text);
    if (!m_cut)
        m_readOnly = isReadOnly();
    m_cut = shown < text.size();
    m_whole = m_cut ? text : QString();
    setReadOnly(m_cut || m_readOnly);
    if (!m_cut) {
        setPlainText(text);
        return;
    }
    setPlainText(cutText(m_note, text, shown));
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
