#pragma once

#include "platform/widgets/KeptText.h"

#include <QLineEdit>
#include <QString>

namespace Widgets {

// LongTextBox's one-line kin: a line box lays out its whole line, so a line beyond the limit of
// Com::shownLine is shown cut after the note, from its start, and read-only, while text() gives
// it whole. setText and text hide QLineEdit's own: call them through this class.
class LongTextLine : public QLineEdit {
public:
    explicit LongTextLine(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    bool isCut() const { return m_kept.isCut(); }
    void setCutNote(const QString &note) { m_kept.setNote(note); }

private:
    KeptText m_kept;
};

} // namespace Widgets
