#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Every message box, input box, file dialog and colour dialog of the suite goes through one
// Prompts object: the programs install the one that shows Qt dialogs, tests one that answers.
// Escape or a dialog's close button counts as Cancel.
namespace Outside {

// Buttons, icon and default button of a message box, combined by addition as in the run-time.
enum MsgBoxStyle : qint32 {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button that closed a message box.
enum MsgBoxResult : qint32 { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// An open or save file dialog. The filter keeps the run-time's form: "Description|pattern"
// pairs joined by "|" ("MORVEX Job Files (*.mjf)|*.mjf"), patterns separated by ";".
struct FileDialog {
    QString title;
    QString filter;
    QString fileName;   // initial name or path
    // The folder the dialog opens in when fileName is relative (a bare name or nothing).
    QString initialFolder;
    bool multiSelect = false;
    // A save dialog asks before it gives back a file that exists.
    bool confirmOverwrite = true;
    // A save dialog appends "." and this to a chosen name without an extension ("xml"), before
    // it asks about an existing file.
    QString defaultSuffix;
    // A save dialog also appends it to a name whose extension is another one, letter case
    // aside ("copy.txt" gives "copy.txt.mjf").
    bool forceDefaultSuffix = false;

    // Where the dialog starts: fileName, taken inside initialFolder when it is relative.
    QString startPath() const;
    // The folder the dialog shows first: the start path itself when it is a folder, else the
    // folder of the file it names ("" when it names neither).
    QString startFolder() const;
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // The button pressed (MsgBoxResult). Escape and the box's close button give vbCancel, also
    // on a box without Cancel (Yes/No); on a box with OK alone they give vbOK.
    virtual qint32 MsgBox(const QString &prompt, qint32 buttons = vbOKOnly, const QString &title = {}) = 0;
    // The chosen files; empty when cancelled.
    virtual QStringList ShowOpen(const FileDialog &dialog) = 0;
    // The chosen file, "" when cancelled. When the file exists and the dialog confirms
    // overwriting, the user is asked first; answering No shows the dialog again.
    QString ShowSave(const FileDialog &dialog);
    // A colour as a long in BGR order (red in the low byte); nothing when cancelled.
    virtual std::optional<qint32> ShowColor(qint32 initial = 0, const QString &title = {}) = 0;

    // The question asked before a save dialog gives back an existing file.
    static QString replaceQuestion(const QString &path);

    // The Prompts in use; until one is installed, an object that answers Cancel to everything.
    static Prompts &current();
    static void install(std::shared_ptr<Prompts> prompts);

protected:
    // One showing of the save dialog: the chosen file or "".
    virtual QString chooseSaveFile(const FileDialog &dialog) = 0;
};

} // namespace Outside
