#pragma once

#include <QString>
#include <QStringView>

namespace Com {

// How much of a text a box or a list shows: laying out a text of many megabytes, or one line of
// a few hundred thousand characters, keeps a window busy for seconds to minutes.
inline constexpr qsizetype TextLimit = qsizetype(1) << 22;
inline constexpr qsizetype LineLimit = 16384;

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

} // namespace Com
