/*
 * Decides how much of a long text a box, list or caption shows. shownLength finds where to cut;
 * shownLine and shownText put a note with the text's full length before the cut start.
 * shownCaption folds whitespace into single blanks and stops at CaptionLimit.
 */
#include "platform/com/ShownText.h"

#include <QLocale>

namespace Com {

qsizetype shownLength(QStringView text, qsizetype totalLimit, qsizetype lineLimit)
{
    const qsizetype end = std::min(text.size(), totalLimit);
    // Walks line by line, never starting a line at or past the total limit. The first line longer
    // than lineLimit cuts the text after lineLimit characters of that line.
    for (qsizetype start = 0; start < end;) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        // Line limit 5 on "ab\ncdefghij": the first line has 2 characters, the next starts at 3
        // with 8 characters, so the cut is at 3 + 5 = 8.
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
    // The count is written in the current locale, with its digit grouping.
    return note.arg(QLocale().toString(text.size()));
}

} // namespace

QString defaultCutNote()
{
    return QStringLiteral("[The text has %1 characters: only its start is shown, and it cannot be changed here. "
                          "It is kept whole.]");
}

QString shownLine(const QString &text, const QString &note)
{
    // Only the total length is checked against LineLimit; line breaks are not looked at.
    if (text.size() <= LineLimit)
        return text;
    return noteFor(note, text) + QLatin1Char(' ') + text.left(LineLimit);
}

QString shownText(const QString &text, const QString &note)
{
    const qsizetype shown = shownLength(text);
    return shown < text.size() ? noteFor(note, text) + QStringLiteral("\n\n") + text.left(shown) : text;
}

QString shownCaption(QStringView text)
{
    // Read only as far as the caption goes: the text may be many megabytes.
    QString caption;
    bool blank = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c.isSpace()) {
            // A blank is noted only after some character, so leading whitespace is dropped. A
            // noted blank is written only before a next character, so trailing whitespace never
            // appears.
            blank = !caption.isEmpty();
            continue;
        }
        // A character outside the basic plane is two, kept together.
        const qsizetype needed = (blank ? 1 : 0) + (c.isHighSurrogate() ? 2 : 1);
        // The check counts the noted blank and both halves of a surrogate pair. With 63 characters
        // kept and a blank noted, one more character needs 65 > 64, so the caption ends with "…".
        if (caption.size() + needed > CaptionLimit)
            return caption + QChar(0x2026);
        if (blank)
            caption.append(QLatin1Char(' '));
        blank = false;
        caption.append(c);
        if (c.isHighSurrogate() && at + 1 < text.size())
            caption.append(text[++at]);
    }
    return caption;
}

} // namespace Com
