#pragma once

#include "platform/outside/Prompts.h"

namespace Outside {

// The Prompts of the programs: Qt dialogs, modal to the active window.
class QtPrompts : public Prompts {
public:
    qint32 MsgBox(const QString &prompt, qint32 buttons = vbOKOnly, const QString &title = {}) override;
    QStringList ShowOpen(const FileDialog &dialog) override;
    std::optional<qint32> ShowColor(qint32 initial = 0, const QString &title = {}) override;

    // "Text files|*.txt;*.log|All|*.*" as Qt's "Text files (*.txt *.log);;All (*.*)".
    static QString qtFilter(const QString &filter);

protected:
    QString chooseSaveFile(const FileDialog &dialog) override;
};

} // namespace Outside
