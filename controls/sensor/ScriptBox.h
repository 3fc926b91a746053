#pragma once

#include "platform/outside/CodeColourer.h"
#include "platform/widgets/BacktabLeaves.h"
#include "platform/widgets/LongTextBox.h"

#include <QString>

namespace Tressik {

// A script box: plain text laid out only where it is shown, coloured by the code colourer
// ("Brisvold.Engine") line by line as the lines come into view, so that a long script opens at
// the cost of showing it plain. The colours are those the colourer gives the whole script; an
// edited line is coloured again as it is shown. A script too long to lay out is shown cut. Tab
// types a tab into the script; Shift+Tab leaves the box for the control before it.
class ScriptBox : public Widgets::BacktabLeaves<Widgets::LongTextBox> {
    Q_OBJECT

public:
    explicit ScriptBox(QWidget *parent = nullptr);

    // The script as stored: lines joined by CR LF; the whole script when it is shown cut.
    QString script() const;
    // Shows a script coloured in `language`; the caret goes to the start and the undo history
    // starts again.
    void setScript(const QString &text, const QString &language);
    // Colours the text anew in `language`; the text, caret and selection stay.
    void setLanguage(const QString &language);
    // The selection to the clipboard, and out of the box unless it is read-only (a cut script).
    void cutToClipboard();
    // The clipboard's text, or nothing when it holds none, in place of the selection, unless the
    // box is read-only.
    void pasteFromClipboard();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void colourShownLines();
    Brisvold::LineState openBefore(const QTextBlock &block);
    void forgetColours(int position, int removed, int added);

    const std::shared_ptr<Brisvold::Engine> m_colourer;
    // The script of the cut text it was built from, for the saves after the first.
    mutable QString m_cutText;
    mutable QString m_cutScript;
    QString m_language;
    // Raised with each new colouring: a line coloured under an older one is coloured again.
    int m_generation = 0;
    // The first line whose open state (its block's user state) is not known yet.
    int m_openKnown = 0;
};

} // namespace Tressik
