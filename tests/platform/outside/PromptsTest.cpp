/*
 * Tests the Prompts layer through AnsweringPrompts, which hands out queued answers (answerSave,
 * answerOpen, answerMsgBox) in place of windows and records each dialog and message box it is
 * asked for in questions(); clear() starts a fresh record between rounds. The tests cover the save
 * dialog's overwrite question and default extension, how FileDialog's start folder resolves a
 * typed name, what an unanswered or mismatched question returns, and the layout and system-folder
 * fallback of error log entries.
 */
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ErrorLogEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Outside;

namespace {

// An unopenable file reads as empty, so a log that was never written fails the contains checks.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(Prompts, SaveDialogAsksBeforeReplacingAFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("list.xml"));
    // The temporary QFile creates an empty file and closes it at the end of the statement;
    // existence is all the overwrite question needs.
    QFile(existing).open(QIODevice::WriteOnly);
    const QString fresh = dir.filePath(QStringLiteral("new.xml"));

    AnsweringPrompts prompts;
    FileDialog dialog;
    dialog.title = QStringLiteral("Save");

    // No: the dialog comes back; a new name needs no question.
    prompts.answerSave(existing);
    prompts.answerMsgBox(vbNo);
    prompts.answerSave(fresh);
    EXPECT_EQ(prompts.ShowSave(dialog), fresh);
    // The record holds save, question, save, which puts the question at index 1.
    ASSERT_EQ(prompts.questions().size(), 3);
    EXPECT_EQ(prompts.questions().at(1).prompt, QStringLiteral("list.xml already exists.\r\nDo you want to replace it?"));
    // With Yes and No, the second button as default makes No the default.
    EXPECT_EQ(prompts.questions().at(1).buttons, vbYesNo + vbExclamation + vbDefaultButton2);
    EXPECT_EQ(prompts.questions().at(1).title, QStringLiteral("Save"));

    prompts.clear();
    prompts.answerSave(existing);
    prompts.answerMsgBox(vbYes);
    EXPECT_EQ(prompts.ShowSave(dialog), existing);

    // Escape on the question is no consent either.
    prompts.clear();
    prompts.answerSave(existing);
    prompts.answerMsgBox(vbCancel);
    // Cancel gives an empty name and does not reopen the dialog.
    EXPECT_EQ(prompts.ShowSave(dialog), QString());

    prompts.clear();
    dialog.confirmOverwrite = false;
    prompts.answerSave(existing);
    EXPECT_EQ(prompts.ShowSave(dialog), existing);
    // With confirmOverwrite off only the dialog itself is recorded.
    EXPECT_EQ(prompts.questions().size(), 1);
}

// The extension goes on before the question, so that the file asked about is the one written.
TEST(Prompts, SaveDialogAddsTheDefaultSuffixToANameWithoutExtension)
{
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("list.xml"))).open(QIODevice::WriteOnly);
    AnsweringPrompts prompts;
    FileDialog dialog;
    dialog.defaultSuffix = QStringLiteral("xml");
    // "new." gets "xml" after its dot, not a second dot; "new.txt" keeps its own extension; "list"
    // becomes "list.xml", which exists, so only that case asks.
    const struct {
        QString chosen;
        QString saved;
    } cases[] = {
        {QStringLiteral("new"), QStringLiteral("new.xml")},
        {QStringLiteral("new."), QStringLiteral("new.xml")},
        {QStringLiteral("new.txt"), QStringLiteral("new.txt")},
        {QStringLiteral("list"), QStringLiteral("list.xml")},
    };
    for (const auto &c : cases) {
        prompts.clear();
        prompts.answerSave(dir.filePath(c.chosen));
        // The Yes is queued each round but is only read when a question comes.
        prompts.answerMsgBox(vbYes);
        EXPECT_EQ(prompts.ShowSave(dialog), dir.filePath(c.saved)) << c.chosen.toStdString();
        EXPECT_EQ(prompts.questions().size(), c.saved == QLatin1String("list.xml") ? 2 : 1) << c.chosen.toStdString();
    }
}

// A dialog that forces its extension appends it to another one too, before the question, so
// that the file asked about is again the one written.
TEST(Prompts, SaveDialogCanForceItsExtension)
{
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("copy.txt"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("copy.txt.mjf"))).open(QIODevice::WriteOnly);
    AnsweringPrompts prompts;
    FileDialog dialog;
    dialog.defaultSuffix = QStringLiteral("mjf");
    dialog.forceDefaultSuffix = true;
    // With forcing on, another extension is kept and ".mjf" added after it; "copy.MJF" counts as
    // having it, so the match ignores case; "copy.txt" exists yet is not asked about, since
    // "copy.txt.mjf" is the name written.
    const struct {
        QString chosen;
        QString saved;
        bool asked;
    } cases[] = {
        {QStringLiteral("copy"), QStringLiteral("copy.mjf"), false},
        {QStringLiteral("copy.MJF"), QStringLiteral("copy.MJF"), false},
        {QStringLiteral("copy.mjf.bak"), QStringLiteral("copy.mjf.bak.mjf"), false},
        {QStringLiteral("copy.txt"), QStringLiteral("copy.txt.mjf"), true},
    };
    for (const auto &c : cases) {
        prompts.clear();
        prompts.answerSave(dir.filePath(c.chosen));
        prompts.answerMsgBox(vbYes);
        EXPECT_EQ(prompts.ShowSave(dialog), dir.filePath(c.saved)) << c.chosen.toStdString();
        ASSERT_EQ(prompts.questions().size(), c.asked ? 2 : 1) << c.chosen.toStdString();
        if (c.asked) {
            // The prompt is built from the final name, the one ending in ".mjf".
            EXPECT_EQ(prompts.questions().at(1).prompt, Prompts::replaceQuestion(dir.filePath(c.saved)));
        }
    }
}

// The dialog opens in its initial folder, or in the folder of the name it proposes; a name typed
// without a folder lands there.
TEST(Prompts, FileDialogsStartInTheirInitialFolder)
{
    QTemporaryDir dir;
    const QString other = QDir(dir.path()).filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    FileDialog dialog;
    dialog.initialFolder = dir.path();
    // With no file name, start path and start folder are both the initial folder.
    EXPECT_EQ(dialog.startPath(), dir.path());
    EXPECT_EQ(dialog.startFolder(), dir.path());
    dialog.fileName = QStringLiteral("job.mjf");
    EXPECT_EQ(dialog.startPath(), dir.filePath(QStringLiteral("job.mjf")));
    EXPECT_EQ(dialog.startFolder(), dir.path());

    AnsweringPrompts prompts;
    prompts.answerSave(QStringLiteral("typed.mjf"));
    // A bare name typed in the dialog is joined to the initial folder.
    EXPECT_EQ(prompts.ShowSave(dialog), dir.filePath(QStringLiteral("typed.mjf")));
    dialog.fileName = QDir(other).filePath(QStringLiteral("before.mjf"));
    // A proposed name with its own folder wins over the initial folder, and typed names then land
    // in "other".
    EXPECT_EQ(dialog.startPath(), dialog.fileName);
    prompts.answerSave(QStringLiteral("typed.mjf"));
    EXPECT_EQ(prompts.ShowSave(dialog), QDir(other).filePath(QStringLiteral("typed.mjf")));
    prompts.answerOpen({QStringLiteral("a.mjf"), QStringLiteral("/elsewhere/b.mjf")});
    // Relative picks are joined the same way; an absolute one comes back unchanged.
    EXPECT_EQ(prompts.ShowOpen(dialog),
              (QStringList{QDir(other).filePath(QStringLiteral("a.mjf")), QStringLiteral("/elsewhere/b.mjf")}));

    // Without an initial folder the dialog starts at its name, as before.
    FileDialog plain;
    plain.fileName = QStringLiteral("job.mjf");
    EXPECT_EQ(plain.startPath(), QStringLiteral("job.mjf"));
    prompts.answerSave(QStringLiteral("typed.mjf"));
    // With no folder at all, the typed name comes back as typed.
    EXPECT_EQ(prompts.ShowSave(plain), QStringLiteral("typed.mjf"));
}

TEST(Prompts, UnansweredQuestionsAreCancelled)
{
    AnsweringPrompts prompts;
    prompts.answerOpen({QStringLiteral("/a.xml")});
    // The queued open answer does not fit a MsgBox, so the box counts as unanswered and gets
    // vbCancel; the answer stays queued for the ShowOpen below.
    EXPECT_EQ(prompts.MsgBox(QStringLiteral("Sure?"), vbYesNoCancel), vbCancel); // wrong kind queued
    // An unanswered OK-only box gets vbOK, its only button.
    EXPECT_EQ(prompts.MsgBox(QStringLiteral("Note"), vbOKOnly), vbOK);
    EXPECT_EQ(prompts.ShowOpen({}), QStringList{QStringLiteral("/a.xml")});
    // An unanswered color dialog gives no color; pending() at 0 shows every queued answer was
    // used.
    EXPECT_FALSE(prompts.ShowColor().has_value());
    EXPECT_EQ(prompts.pending(), 0);

    // Until a program installs its own, nothing is shown and everything is cancelled.
    Prompts::install(nullptr);
    // With nothing installed, current() still answers: vbCancel, and an empty name from the save
    // dialog.
    EXPECT_EQ(Prompts::current().MsgBox(QStringLiteral("Save?"), vbYesNoCancel), vbCancel);
    EXPECT_EQ(Prompts::current().ShowSave({}), QString());
}

TEST(ErrorLog, EntryFormat)
{
    const QString entry = errorLogEntry(53, QStringLiteral(" cConnection.Create() "),
                                        QStringLiteral("  frmMain.ToolbarMainCtl_ToolClick() "),
                                        QStringLiteral("File not found"));
    // The entry ends in CR LF, so splitting yields six lines and an empty seventh.
    const QStringList lines = entry.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral(" -- ERROR --"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\tDATE   : "))) << lines[1].toStdString();
    // "\tDATE   : " is ten characters, so more than twelve means a date follows it.
    EXPECT_GT(lines[1].size(), 12);
    EXPECT_EQ(lines[2], QStringLiteral("\tNUMBER : 53"));
    // Source and label are joined as given: "SOURCE :" is followed by its own space plus the
    // source's leading one, and three spaces separate the two parts.
    EXPECT_EQ(lines[3], QStringLiteral("\tSOURCE :  cConnection.Create()   frmMain.ToolbarMainCtl_ToolClick() "));
    EXPECT_EQ(lines[4], QStringLiteral("\tDESCRIPTION: File not found"));
    EXPECT_EQ(lines[5], QString(60, QLatin1Char('-')));
    EXPECT_EQ(lines[6], QString());
}

TEST(ErrorLog, AppendsAndFallsBackToTheSystemFolder)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("fenmirk.Log"));
    ASSERT_TRUE(appendErrorLog(log, 1, QStringLiteral("a"), QString(), QStringLiteral("first")));
    ASSERT_TRUE(appendErrorLog(log, 2, QStringLiteral("b"), QString(), QStringLiteral("second")));
    const QString text = readAll(log);
    EXPECT_EQ(text.count(QStringLiteral(" -- ERROR --")), 2);
    // Entries are added to the end, so the first stays before the second.
    EXPECT_LT(text.indexOf(QStringLiteral("first")), text.indexOf(QStringLiteral("second")));

    // A program folder that cannot be written: the system folder gets the entry.
    const QString unwritable = dir.filePath(QStringLiteral("missing/folder/fenmirk.Log"));
    // Writing elsewhere still returns true: the entry goes to a file of the same name in
    // ILBRAND_HOME, removed afterwards so later runs start without it.
    ASSERT_TRUE(appendErrorLog(unwritable, 3, QStringLiteral("c"), QString(), QStringLiteral("third")));
    const QString fallback = QDir(qEnvironmentVariable("ILBRAND_HOME")).filePath(QStringLiteral("fenmirk.Log"));
    EXPECT_TRUE(readAll(fallback).contains(QStringLiteral("third")));
    QFile::remove(fallback);
}
