#include "platform/outside/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace Outside {

namespace {

// Stands in until a program installs its Prompts: nothing is shown, everything is cancelled.
class CancellingPrompts : public Prompts {
public:
    qint32 MsgBox(const QString &, qint32 buttons, const QString &) override
    {
        // The low three bits pick the button group: a box with OK alone answers vbOK, as Escape
        // would; any other box answers vbCancel.
        return (buttons & 7) == vbOKOnly ? vbOK : vbCancel;
    }
    QStringList ShowOpen(const FileDialog &) override { return {}; }
    std::optional<qint32> ShowColor(qint32, const QString &) override { return {}; }

protected:
    QString chooseSaveFile(const FileDialog &) override { return {}; }
};

std::shared_ptr<Prompts> &installed()
{
    // Created on first use, so current() works before any install.
    static std::shared_ptr<Prompts> prompts = std::make_shared<CancellingPrompts>();
    return prompts;
}

} // namespace

QString FileDialog::startPath() const
{
    if (initialFolder.isEmpty() || QDir::isAbsolutePath(fileName))
        return fileName;
    // For example, initialFolder "C:/jobs" and fileName "a.mjf" give "C:/jobs/a.mjf".
    return QDir(initialFolder).filePath(fileName);
}

QString FileDialog::startFolder() const
{
    const QString start = startPath();
    if (start.isEmpty() || QFileInfo(start).isDir())
        return start;
    // A relative start that is no existing folder has no folder that can be told, hence "".
    return QDir::isAbsolutePath(start) ? QFileInfo(start).path() : QString();
}

QString Prompts::ShowSave(const FileDialog &dialog)
{
    // Repeats until the choice is cancelled, needs no question, names no existing file, or the
    // user answers Yes.
    for (;;) {
        QString path = chooseSaveFile(dialog);
        const QString suffix = QFileInfo(path).suffix();
        const bool otherSuffix =
            dialog.forceDefaultSuffix && suffix.compare(dialog.defaultSuffix, Qt::CaseInsensitive) != 0;
        // With defaultSuffix "mjf": "job" gives "job.mjf", "job." gives "job.mjf", and with
        // forceDefaultSuffix "copy.txt" gives "copy.txt.mjf".
        if (!path.isEmpty() && !dialog.defaultSuffix.isEmpty() && (suffix.isEmpty() || otherSuffix))
            path += (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + dialog.defaultSuffix;
        if (path.isEmpty() || !dialog.confirmOverwrite || !QFileInfo::exists(path))
            return path;
        // No is the default button, so Enter does not replace; No or Escape shows the dialog
        // again.
        if (MsgBox(replaceQuestion(path), vbYesNo + vbExclamation + vbDefaultButton2, dialog.title) == vbYes)
            return path;
    }
}

QString Prompts::replaceQuestion(const QString &path)
{
    return QStringLiteral("%1 already exists.\r\nDo you want to replace it?").arg(QFileInfo(path).fileName());
}

Prompts &Prompts::current()
{
    return *installed();
}

void Prompts::install(std::shared_ptr<Prompts> prompts)
{
    installed() = prompts ? std::move(prompts) : std::make_shared<CancellingPrompts>();
}

} // namespace Outside
