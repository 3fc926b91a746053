#pragma once

#include "platform/outside/Prompts.h"

#include <QList>
#include <QQueue>
#include <variant>

namespace Outside {

// Prompts for tests: answers from a queue filled beforehand and records every question in
// order. A question without a queued answer, or with an answer of another kind, is cancelled.
class AnsweringPrompts : public Prompts {
public:
    enum class Kind { MsgBox, Open, Save, Color };

    struct Question {
        Kind kind;
        QString prompt;   // message
        QString title;
        qint32 buttons = 0;
        FileDialog dialog; // open and save dialogs
    };

    void answerMsgBox(qint32 result) { m_answers.enqueue(Answer{Kind::MsgBox, result}); }
    // With an initial folder, a relative name is taken inside the folder the dialog shows
    // first, as a typed name is.
    void answerOpen(QStringList files) { m_answers.enqueue(Answer{Kind::Open, std::move(files)}); }
    // "" cancels; a relative name is taken as for an open dialog.
    void answerSave(QString path) { m_answers.enqueue(Answer{Kind::Save, std::move(path)}); }
    void answerColor(std::optional<qint32> color) { m_answers.enqueue(Answer{Kind::Color, color}); }

    const QList<Question> &questions() const { return m_questions; }
    // Answers not used yet.
    qsizetype pending() const { return m_answers.size(); }
    void clear();

    qint32 MsgBox(const QString &prompt, qint32 buttons = vbOKOnly, const QString &title = {}) override;
    QStringList ShowOpen(const FileDialog &dialog) override;
    std::optional<qint32> ShowColor(qint32 initial = 0, const QString &title = {}) override;

protected:
    QString chooseSaveFile(const FileDialog &dialog) override;

private:
    struct Answer {
        Kind kind;
        std::variant<qint32, QStringList, QString, std::optional<qint32>> value;
    };

    // The next answer when it is of this kind.
    const Answer *next(Kind kind);
    static QString typed(const FileDialog &dialog, const QString &name);

    QQueue<Answer> m_answers;
    Answer m_current;
    QList<Question> m_questions;
};

} // namespace Outside
