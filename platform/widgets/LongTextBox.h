#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

namespace Widgets {

// How much of a text a box shows: laying out a text of many megabytes, or one line of a few
// hundred thousand characters, keeps a window busy for seconds to minutes.
inline constexpr qsizetype TextLimit = qsizetype(1) << 22;
inline constexpr qsizetype LineLimit = 16384;

// The length of the start of `text` that stays within both limits; the whole length when the
// text does.
qsizetype shownLength(QStringView text, qsizetype totalLimit = TextLimit, qsizetype lineLimit = LineLimit);

// The built-in note before a cut text; "%1" is the whole text's length in characters.
QString defaultCutNote();
// What a one-line box shows of a text: the text when its one line is within the line limit,
// else the note ("%1" the text's length) and the text's start.
QString shownLine(const QString &text, const QString &note);
// What a box of many lines shows of a text: the text when it is within the limits, else the note
// ("%1" the text's length), an empty line and the text's start.
QString shownText(const QString &text, const QString &note);

// A plain-text box for texts of any size. A text beyond the limits is shown cut after a note
// and an empty line, and the box is read-only while it shows it so; text() still gives the whole text, so
// that saving what the user did not edit loses nothing.
class LongTextBox : public QPlainTextEdit {
public:
    explicit LongTextBox(QWidget *parent = nullptr);

    // Shows a text, cut when it is beyond the limits; the undo history starts again.
    void setText(const QString &text);
    // The whole text: the one set while it is shown cut, else the box's own.
    QString text() const;
    bool isCut() const { return m_cut; }
    // The box's line that holds the text's first line: after the note when cut.
    int firstTextLine() const { return m_cut ? 2 : 0; }
    // The note before a cut text; "%1" is the whole text's length in characters.
    void setCutNote(const QString &note);

private:
    QString m_whole;
    QString m_note;
    bool m_cut = false;
    bool m_readOnly = false;
};

} // namespace Widgets
