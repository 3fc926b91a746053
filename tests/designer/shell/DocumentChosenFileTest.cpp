// A save over a file the user chose (a first save, Save As onto another file): written only as that
// file was when chosen, held like every save, and asked about again when another program made or
// changed it since; and what a Yes set aside for a write that then fails is taken back.
#include "tests/designer/shell/DocumentBaseFixture.h"
#include "tests/support/PausedSave.h"
#include "tests/support/SystemCalls.h"
#include "tests/support/Unprivileged.h"

using namespace DocumentBaseTesting;

namespace {

const QByteArray Theirs = jobText(QStringLiteral("Theirs"), {});

// Another program's save over the chosen file, held and compared, is under way when this save
// writes: this save is refused as another program's, never reported saved while that program's
// rename then lands over it, and the document keeps its changes.
TEST_F(DocumentBaseTest, ASaveOverAChosenFileIsRefusedWhileAnotherProgramsSaveHoldsIt)
{
    TestSupport::TempSystemFolder home;
    const QString file = openModified(path("held"));
    const QString target = path("held/other.mjf");
    writeElsewhere(target, jobText(QStringLiteral("Before"), {}));
    std::optional<TestSupport::PausedSave> other;
    doc->beforeWrite = [&] {
        other.emplace(target, Theirs);
        ASSERT_TRUE(other->paused());
    };
    doc->targets = {target};
    const Com::ComError error = errorOf([&] { doc->DocSaveAs(); });
    EXPECT_TRUE(error.description().contains(QStringLiteral("is saving it"))) << qPrintable(error.description());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->goOn(), 0);
    EXPECT_EQ(contentOf(target), Theirs);
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(doc->Caption(), file);
}

// What another program does to the chosen file between the choice and the write: a file made
// where none was, or the file changed, is asked about (naming what happened), and Yes writes over
// it as the question found it while No writes nothing; a file removed is written without a word.
TEST_F(DocumentBaseTest, AChosenFileThatAnotherProgramMadeOrChangedIsAskedAboutAgain)
{
    TestSupport::TempSystemFolder home;
    const qint32 none = 0;
    const struct {
        const char *name;
        bool firstSave;  // a new document's first save, else Save As
        bool there;      // a file at the chosen name when chosen
        const char *meanwhile; // "make", "change" or "remove"
        qint32 answer;
        const char *asked;
    } cases[] = {
        {"a first save, a file made meanwhile, No", true, false, "make", Outside::vbNo, "Another program made"},
        {"a first save, a file made meanwhile, Yes", true, false, "make", Outside::vbYes, "Another program made"},
        {"Save As, a file made meanwhile, No", false, false, "make", Outside::vbNo, "Another program made"},
        {"Save As, the file changed meanwhile, Yes", false, true, "change", Outside::vbYes, "was changed by another"},
        {"Save As, the file changed meanwhile, No", false, true, "change", Outside::vbNo, "was changed by another"},
        {"Save As, the file removed meanwhile", false, true, "remove", none, ""},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path("chosen") + QString::number(++round);
        openModified(folder);
        if (c.firstSave) {
            const std::shared_ptr<Castowe::cJob> job = doc->job;
            doc->DocLoad(1, QString());
            doc->job = job;
            doc->MarkModified();
        }
        const QString target = folder + QStringLiteral("/chosen.mjf");
        if (c.there)
            writeElsewhere(target, jobText(QStringLiteral("Before"), {}));
        doc->beforeWrite = [&] {
            if (QByteArray(c.meanwhile) == "remove") {
                ASSERT_EQ(TestSupport::inOtherProgram([&] { return QFile::remove(target) ? 0 : 1; }), 0);
            } else {
                writeElsewhere(target, Theirs);
            }
        };
        if (c.answer != none)
            prompts->answerMsgBox(c.answer);
        doc->targets = {target};
        const bool saved = c.firstSave ? doc->DocSave(false) : doc->DocSaveAs();

        const bool written = c.answer != Outside::vbNo;
        EXPECT_EQ(saved, written);
        EXPECT_EQ(doc->Modified(), !written);
        EXPECT_EQ(prompts->questions().size(), c.answer == none ? 0 : 1) << qPrintable(boxes().join(QLatin1Char('|')));
        if (c.answer != none) {
            EXPECT_TRUE(boxes().value(0).contains(QLatin1String(c.asked))) << qPrintable(boxes().value(0));
            EXPECT_TRUE(boxes().value(0).contains(target)) << qPrintable(boxes().value(0));
        }
        EXPECT_EQ(entriesIn(contentOf(target)).isEmpty(), !written) << "the document's text holds its record";
        if (!written) {
            EXPECT_EQ(contentOf(target), Theirs);
        }
    }
}

// Yes answers for the chosen file as the question found it: another program's change while the
// question is up is asked about in turn, and only the Yes whose write goes through writes.
TEST_F(DocumentBaseTest, AChosenFileChangedWhileTheQuestionIsUpIsAskedAboutAgain)
{
    TestSupport::TempSystemFolder home;
    openModified(path("asked"));
    const QString target = path("asked/chosen.mjf");
    doc->beforeWrite = [&] { writeElsewhere(target, Theirs); };
    QByteArray atSecondQuestion;
    prompts->whileAsked = {[&] { writeElsewhere(target, jobText(QStringLiteral("Again"), {})); },
                           [&] { atSecondQuestion = contentOf(target); }};
    prompts->answerMsgBox(Outside::vbYes);
    prompts->answerMsgBox(Outside::vbYes);
    doc->targets = {target};

    EXPECT_TRUE(doc->DocSaveAs());
    ASSERT_EQ(prompts->questions().size(), 2) << qPrintable(boxes().join(QLatin1Char('|')));
    EXPECT_TRUE(boxes().value(0).startsWith(QStringLiteral("Another program made \"%1\"").arg(target)));
    EXPECT_TRUE(boxes().value(1).startsWith(QStringLiteral("\"%1\" was changed by another program").arg(target)));
    EXPECT_EQ(atSecondQuestion, jobText(QStringLiteral("Again"), {}));
    EXPECT_EQ(entriesIn(contentOf(target)), QStringList{QStringLiteral("http://a.example/=1")});
    EXPECT_FALSE(doc->Modified());
}

// A chosen file that cannot be read is not written over: a writer that cannot tell what is there
// replaces nothing. As root, the save runs as another user, whom the file's bits refuse a read.
TEST_F(DocumentBaseTest, AChosenFileThatCannotBeReadIsNotWrittenOver)
{
    TestSupport::TempSystemFolder home;
    const QString file = openModified(path("unreadable"));
    const QString target = path("unreadable/chosen.mjf");
    writeElsewhere(target, Theirs);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0222), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("unreadable")).constData(), 0777), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0711), 0);
        ASSERT_TRUE(TestSupport::handOver(home.path()));
    }
    doc->targets = {target};
    const int code = TestSupport::runUnprivileged([&] {
        const Com::ComError error = errorIfAny([&] { doc->DocSaveAs(); });
        const bool refused = error.description().contains(QStringLiteral("\"%1\" cannot be read").arg(target));
        return refused && doc->Modified() && doc->Caption() == file ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    EXPECT_EQ(contentOf(target), Theirs);
}

// A Yes to a save over a file another program published to another server sets its record aside
// just before the write; a rename that the system then refuses (a sticky shared folder, the file
// another user's, as a user who is not root) leaves no kept file, the file as it was and still
// recording the entry, and a line in the log after the one that named it, saying so.
TEST_F(DocumentBaseTest, AYesWhoseRenameFailsLeavesNoKeptFile)
{
    TestSupport::TempSystemFolder home;
    const QString log = Outside::ErrorLogger::logPath(General::logBasePath());
    const QString folder = path("shared");
    const QString file = openModified(folder);
    publishElsewhere(file, ServerB, 7);
    const QByteArray published = contentOf(file);
    prompts->answerMsgBox(Outside::vbYes);
    const bool root = ::geteuid() == 0;
    // As root, the save runs as another user in a sticky folder where the file is root's and open to
    // all; as anyone else, the system's refusal is the same on a file of their own.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    if (root) {
        ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0711), 0);
        ASSERT_TRUE(TestSupport::handOver(home.path()));
    }
    const int code = TestSupport::runUnprivileged([&] {
        // The one rename of this save is the new file's over the old one.
        TestSupport::SystemCallsTaken calls;
        if (!root)
            calls.refuse(TestSupport::SystemCall::Rename, EPERM);
        const Com::ComError error = errorIfAny([&] { doc->DocSave(false); });
        return error.description().contains(QStringLiteral("Operation not permitted")) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(keptIn(folder).isEmpty()) << qPrintable(keptIn(folder).join(QLatin1Char(' ')));
    EXPECT_EQ(contentOf(file), published);
    EXPECT_EQ(entriesIn(contentOf(file)), (QStringList{QStringLiteral("http://a.example/=1"), QStringLiteral("http://b.example/=7")}));
    const QByteArray logged = contentOf(log);
    const qsizetype named = logged.indexOf(setAsideLine(7, ServerB, QStringLiteral("Here"), file, folder));
    EXPECT_GE(named, 0) << logged.constData();
    const qsizetype takenBack = logged.indexOf(
        QStringLiteral("published from \"%1\") stays recorded in that file: the save over it did not happen").arg(file).toUtf8());
    EXPECT_GT(takenBack, named) << logged.constData();
}

} // namespace
