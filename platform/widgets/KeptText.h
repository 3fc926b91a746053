#pragma once

#include <QString>

namespace Widgets {

// What a box that shows a long text cut keeps: the whole text while it shows a cut, the note
// before the cut, and the box's own read-only setting, which a cut overrides while it lasts.
class KeptText {
public:
    KeptText();

    // Takes the box's next text, which it shows cut when `cut`; gives whether the box is to be
    // read-only, from its setting now (`readOnly`) or before the cut.
    bool take(const QString &text, bool cut, bool readOnly);
    bool isCut() const { return m_cut; }
    // The text taken while it is shown cut.
    const QString &whole() const { return m_whole; }
    // The note before a cut text; "%1" is the whole text's length in characters.
    const QString &note() const { return m_note; }
    void setNote(const QString &note) { m_note = note; }

private:
    QString m_whole;
    QString m_note;
    bool m_cut = false;
    bool m_readOnly = false;
};

} // namespace Widgets
