#pragma once

#include <QLineEdit>
#include <QString>

namespace Widgets {

// A one-line box for texts of any length: a box lays out its whole line, so a line beyond the
// limit of Com::shownLine is shown cut after a note, and the box is read-only while it shows it
// so; text() still gives the whole text, so that saving what the user did not edit loses nothing.
// setText and text hide QLineEdit's own: call them through this class.
class LongTextLine : public QLineEdit {
public:
    explicit LongTextLine(QWidget *parent = nullptr);

    // Shows a text, cut when its line is beyond the limit, from its start.
    void setText(const QString &text);
    // The whole text: the one set while it is shown cut, else the box's own.
    QString text() const;
    bool isCut() const { return m_cut; }
    // The note before a cut text; "%1" is the whole text's length in characters.
    void setCutNote(const QString &note);

private:
    QString m_whole;
    QString m_note;
    bool m_cut = false;
    bool m_readOnly = false;
};

} // namespace Widgets
