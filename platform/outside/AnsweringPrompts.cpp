/*
 * Answers prompt calls from a queue of scripted answers and records each call as a Question before
 * it answers. Each prompt method logs its question first, then takes the head answer only when its
 * kind matches; otherwise it leaves the queue as it is and returns its kind's cancel value.
 */
#include "platform/outside/AnsweringPrompts.h"

#include <QDir>

namespace Outside {

void AnsweringPrompts::clear()
{
    m_answers.clear();
    m_questions.clear();
}

const AnsweringPrompts::Answer *AnsweringPrompts::next(Kind kind)
{
    // A head answer of another kind stays queued, so it also holds back every answer behind it
    // until a prompt of its own kind comes.
    if (m_answers.isEmpty() || m_answers.head().kind != kind)
        return nullptr;
    // The answer is copied into m_current so that the returned pointer stays valid after dequeue,
    // until the next call to next.
    m_current = m_answers.dequeue();
    return &m_current;
}

QString AnsweringPrompts::typed(const FileDialog &dialog, const QString &name)
{
    const QString folder = dialog.startFolder();
    // A name is joined to the start folder only when an initial folder is set and the name is
    // relative: "a.txt" with start folder "C:/jobs" becomes "C:/jobs/a.txt".
    if (dialog.initialFolder.isEmpty() || name.isEmpty() || folder.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return QDir(folder).filePath(name);
}

qint32 AnsweringPrompts::MsgBox(const QString &prompt, qint32 buttons, const QString &title)
{
    m_questions.append({Kind::MsgBox, prompt, title, buttons, {}});
    if (const Answer *answer = next(Kind::MsgBox))
        return std::get<qint32>(answer->value);
    // Without an answer, a box whose low three button bits equal vbOKOnly reports vbOK, and any
    // other button set reports vbCancel.
    return (buttons & 7) == vbOKOnly ? vbOK : vbCancel;
}

QStringList AnsweringPrompts::ShowOpen(const FileDialog &dialog)
{
    m_questions.append({Kind::Open, {}, dialog.title, 0, dialog});
    if (const Answer *answer = next(Kind::Open)) {
        QStringList files;
        for (const QString &file : std::get<QStringList>(answer->value))
            files.append(typed(dialog, file));
        return files;
    }
    return {};
}

std::optional<qint32> AnsweringPrompts::ShowColor(qint32, const QString &title)
{
    m_questions.append({Kind::Color, {}, title, 0, {}});
    if (const Answer *answer = next(Kind::Color))
        return std::get<std::optional<qint32>>(answer->value);
    return {};
}

QString AnsweringPrompts::chooseSaveFile(const FileDialog &dialog)
{
    m_questions.append({Kind::Save, {}, dialog.title, 0, dialog});
    if (const Answer *answer = next(Kind::Save))
        return typed(dialog, std::get<QString>(answer->value));
    return {};
}

} // namespace Outside
