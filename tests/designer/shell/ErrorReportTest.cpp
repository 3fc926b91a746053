/*
 * Checks how errors are reported. LogError shows a critical box whose lines are joined by carriage
 * returns, and it appends a CR LF entry to the log in the temporary home, or to the program's own
 * log when the settings file is gone. ReportStartupFailure uses its own box form and appends its
 * entries beside the program. Two start-ups that meet over a killed save's recovery copy name that
 * copy only once. Each test installs prompts that record questions instead of showing them, then
 * reads the log back and matches it against entryPattern, which accepts any date.
 */
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "platform/fs/RecoveryCopy.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ErrorLogEntry.h"
#include "platform/outside/ErrorLogger.h"
#include "tests/support/FileContent.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/TwoAtOnce.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Halvane::General;
using Outside::AnsweringPrompts;

namespace {

// Gives an empty array when the file cannot be opened, so a log that was never written fails the
// content checks instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A save in place of `file` killed once it had kept the old content in its recovery copy and
// begun to write the new one: whether it was.
bool killedSaveLeftItsCopy(const QString &file, const QByteArray &old, const QByteArray &begun)
{
    // The save runs in a forked child so it can die partway through. It keeps the old content in a
    // recovery copy, writes the unfinished new content over the file, then kills itself with
    // SIGKILL so nothing it holds gets cleaned up. If either step fails, the child ends with
    // _exit(1) instead, which the parent can tell apart.
    const pid_t saver = ::fork();
    if (saver == 0) {
        Fs::RecoveryCopy copy;
        if (copy.keep(file, old) && TestSupport::writeFile(file, begun))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // True only when the fork worked, the wait reaped this very child, and the child ended by
    // SIGKILL. A normal exit, as after a failed keep or write, gives false.
    return saver > 0 && ::waitpid(saver, &status, 0) == saver && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// An entry of the error log, its date in any form.
QString entryPattern(qint32 number, const QString &source, const QString &description)
{
    // Each line ends in CR LF, the date is any text up to the line end, and a line of 60 dashes
    // closes the entry. Source and description are regex-escaped so the parentheses and points in
    // trails match literally. The two-argument arg fills %2 and %3 in one pass, so text inside
    // them is not read as a further placeholder.
    return QStringLiteral(" -- ERROR --\r\n\tDATE   : [^\r\n]+\r\n\tNUMBER : %1\r\n\tSOURCE : %2\r\n"
                          "\tDESCRIPTION: %3\r\n-{60}\r\n")
        .arg(number)
        .arg(QRegularExpression::escape(source), QRegularExpression::escape(description));
}

// Every test gets a temporary home, where LogError writes its log. It also gets a recording prompt
// object, so the boxes that would be shown collect in prompts->questions() instead.
class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        Outside::Prompts::install(prompts);
        SetAppTitle(QStringLiteral("Halvane"));
    }
    // A fresh recording object replaces this fixture's one, so no later test sees the questions
    // recorded here.
    void TearDown() override { Outside::Prompts::install(std::make_shared<AnsweringPrompts>()); }

    TestSupport::TempSystemFolder home;
    std::shared_ptr<AnsweringPrompts> prompts = std::make_shared<AnsweringPrompts>();
};

} // namespace

TEST_F(ErrorReport, TheBoxShowsNumberDescriptionAndTrailOnCarriageReturnLines)
{
    Com::ComError error(91, QStringLiteral("Object variable or With block variable not set"),
                        QStringLiteral("Halvane frmInputDialog.HabilitarOk() "));
    QString title;
    // The source passed is the error's own source plus the caller's label, which leaves two blanks
    // between the two trail steps. The empty title together with true asks for the box.
    LogError(error.description(), error.source() + QStringLiteral(" frmInputDialog.cmdOk_Click() "), error, QString(),
             title, true);

    ASSERT_EQ(prompts->questions().size(), 1);
    const auto &box = prompts->questions().first();
    // The box joins its three lines with a lone carriage return, not CR LF, and shows the joined
    // trail unchanged.
    EXPECT_EQ(box.prompt, QStringLiteral("Error: 91\rDescription: Object variable or With block variable not set\r"
                                         "Source: Halvane frmInputDialog.HabilitarOk()  frmInputDialog.cmdOk_Click() "));
    EXPECT_EQ(box.buttons, Outside::vbCritical);
    EXPECT_EQ(box.title, QStringLiteral("Halvane"));
    EXPECT_EQ(title, QStringLiteral("Halvane")); // an empty title is handed back filled

    // The log is named after the test program and sits in the temporary home. Because the pattern
    // is anchored at both ends, the log must hold exactly this one entry.
    const QString log = QString::fromUtf8(readAll(home.filePath(QStringLiteral("test_designer_shell.Log"))));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") +
                                   entryPattern(91, QStringLiteral("Halvane frmInputDialog.HabilitarOk()  frmInputDialog.cmdOk_Click() "),
                                                QStringLiteral("Object variable or With block variable not set")) +
                                   QStringLiteral("$"))
                    .match(log)
                    .hasMatch())
        << log.toStdString();
}

TEST_F(ErrorReport, WithoutTheBoxTheErrorIsStillLoggedAndAGivenTitleStays)
{
    Com::ComError error(13, QStringLiteral("Type mismatch"), QStringLiteral("Ilbrand"));
    QString title = QStringLiteral("Options");
    // Both overloads are called with false, so no box is shown. The first takes description and
    // source separately; the second appends the trail to the error's source, which gives the
    // SOURCE line checked below.
    LogError(error.description(), error.source(), error, QString(), title, false);
    LogError(error, QStringLiteral(" frmMain.ChangeSettings() "), false);
    EXPECT_TRUE(prompts->questions().isEmpty());
    EXPECT_EQ(title, QStringLiteral("Options"));
    const QString log = QString::fromUtf8(readAll(home.filePath(QStringLiteral("test_designer_shell.Log"))));
    EXPECT_EQ(log.count(QStringLiteral(" -- ERROR --")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("\tSOURCE : Ilbrand frmMain.ChangeSettings() \r\n")));
}

TEST_F(ErrorReport, ASettingsFileThatIsGoneSendsTheEntryToTheProgramsLog)
{
    // With the settings file removed from the home, the entry goes to the program's log instead.
    // That log is removed before and after, so the check sees only this entry and nothing is left
    // for other tests.
    QFile::remove(home.filePath(QStringLiteral("Ilbrand.xml")));
    const QString programLog = Outside::programLogPath();
    QFile::remove(programLog);
    Com::ComError error(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("Halvane"));
    LogError(error, QStringLiteral(" frmAbout.ChangeLanguage() "), false);
    EXPECT_TRUE(readAll(programLog).contains("frmAbout.ChangeLanguage()"));
    QFile::remove(programLog);
}

TEST_F(ErrorReport, AStartUpFailureShowsItsBoxThenAppendsAnEntryBesideTheProgram)
{
    const QString programLog = Outside::programLogPath();
    QFile::remove(programLog);
    const Com::ComError error(53, QStringLiteral("File not found"), QStringLiteral("Ilbrand cSettings.GetPathApplication()  cApplication.AppInit() "));
    // Called twice to show that the log is appended to, not rewritten.
    ReportStartupFailure(error);
    ReportStartupFailure(error);

    ASSERT_EQ(prompts->questions().size(), 2);
    // The start-up box has its own form: CR LF breaks, "Error." without the number, and "Desc:"
    // before the description.
    EXPECT_EQ(prompts->questions().first().prompt,
              QStringLiteral("Error.\r\nDesc: File not found\r\nSource: Ilbrand cSettings.GetPathApplication()  cApplication.AppInit() "));
    EXPECT_EQ(prompts->questions().first().buttons, Outside::vbCritical);
    EXPECT_EQ(prompts->questions().first().title, QStringLiteral("Halvane"));

    // The logged source gains "  General.Main() " after the error's trail. Two identical anchored
    // entries prove that both calls appended and that nothing else was written.
    const QString entry = entryPattern(53, error.source() + QStringLiteral("  General.Main() "), QStringLiteral("File not found"));
    const QString log = QString::fromUtf8(readAll(programLog));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + entry + entry + QStringLiteral("$")).match(log).hasMatch())
        << log.toStdString();
    QFile::remove(programLog);
}

// Two designers that start at once over the copy a killed save left name it once between them:
// the second lists the recovery folder while the first, its own listing done, is about to write
// the log line that names the copy.
TEST_F(ErrorReport, TwoStartsAtOnceNameACopyThatAKilledSaveLeftOnce)
{
    QTemporaryDir jobs;
    // Canonical, so the path written into the log matches the text built at the end, even when the
    // temporary folder lies behind a symbolic link.
    const QString file = QFileInfo(jobs.path()).canonicalFilePath() + QStringLiteral("/job.mjf");
    ASSERT_TRUE(TestSupport::writeFile(file, "<Job>old</Job>"));
    // The new content is deliberately left unfinished, as a cut-short write would leave it.
    ASSERT_TRUE(killedSaveLeftItsCopy(file, "<Job>old</Job>", "<Job>new</Job"));
    const QString log = Outside::ErrorLogger::logPath(logBasePath());
    // The log is removed so that the counts below see only what the two starts write.
    QFile::remove(log);

    // Both runs execute NameLeftRecoveryCopies and meet at the log file as described above; each
    // returns 0 as its result.
    const TestSupport::TwoRuns runs = TestSupport::runTwoMeetingAt(log, [] {
        NameLeftRecoveryCopies();
        return 0;
    });
    // firstStopped tells that the first run reached its log write, so the overlap really happened.
    EXPECT_TRUE(runs.firstStopped) << "the first start wrote no log line";
    EXPECT_EQ(runs.first, 0);
    EXPECT_EQ(runs.second, 0);
    const QString logged = QString::fromUtf8(readAll(log));
    // Between both runs there is one entry and one mention of the file, so the second run did not
    // name the copy the first was naming.
    EXPECT_EQ(logged.count(QStringLiteral(" -- ERROR --")), 1) << logged.toStdString();
    const QString named = QStringLiteral("A save of \"%1\" did not end").arg(file);
    EXPECT_EQ(logged.count(named), 1) << logged.toStdString();
    // Once it has been named, the copy is no longer listed as left over.
    EXPECT_TRUE(Fs::leftRecoveryCopies().isEmpty()) << "named, and so left to the user";
}
