#pragma once

#include "platform/widgets/KeptText.h"

#include <QPlainTextEdit>
#include <QString>

namespace Widgets {

// A plain-text box for texts of any size. A text beyond the limits of Com::shownText is shown
// cut after a note and an empty line, and the box is read-only while it shows it so; text() still
// gives the whole text, so that saving what the user did not edit loses nothing.
class LongTextBox : public QPlainTextEdit {
public:
    explicit LongTextBox(QWidget *parent = nullptr);

    // Shows a text, cut when it is beyond the limits; the undo history starts again.
    void setText(const QString &text);
    // The whole text: the one set while it is shown cut, else the box's own.
    QString text() const;
    bool isCut() const { return m_kept.isCut(); }
    // The box's line that holds the text's first line: after the note when cut.
    int firstTextLine() const { return isCut() ? 2 : 0; }
    // The note before a cut text; "%1" is the whole text's length in characters.
    void setCutNote(const QString &note) { m_kept.setNote(note); }

private:
    KeptText m_kept;
};

} // namespace Widgets
