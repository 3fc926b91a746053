#pragma once

#include <QString>
#include <QStringView>

namespace Com {

// How much of a text a box or a list shows: laying out a text of many megabytes, or one line of
// a few hundred thousand characters, keeps a window busy for seconds to minutes.
inline constexpr qsizetype TextLimit = qsizetype(1) << 22;
inline constexpr qsizetype LineLimit = 16384;
// How many characters a caption keeps of a text: a window's title, a label, a proposed file name.
inline constexpr qsizetype CaptionLimit = 64;

// The length of the start of `text` that stays within both limits; the whole length when the
// text does.
qsizetype shownLength(QStringView text, qsizetype totalLimit = TextLimit, qsizetype lineLimit = LineLimit);

// The built-in note before a cut text; "%1" is the whole text's length in characters.
QString defaultCutNote();
// What a one-line box or a list shows of a text: the text when its one line is within the line
// limit, else the note ("%1" the text's length) and the text's start.
QString shownLine(const QString &text, const QString &note);
// What a box of many lines shows of a text: the text when it is within the limits, else the note
// ("%1" the text's length), an empty line and the text's start.
QString shownText(const QString &text, const QString &note);
// What a caption or a proposed file name shows of a text: one line, each run of blanks, tabs and
// line breaks one blank, none at either end, and its first CaptionLimit characters followed by
// "…" when there are more; never a note.
QString shownCaption(QStringView text);

} // namespace Com
