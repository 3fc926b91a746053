#include "designer/shell/DocumentBase.h"
#include "designer/shell/DocumentView.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/ServerRecords.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/PendingFile.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/ErrorLogger.h"
#include "platform/xml/Dom.h"
#include "tests/designer/server/FileDocument.h"
#include "tests/support/ChildCode.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <tuple>

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::errorIfAny;
using TestSupport::errorOf;

namespace {

// A window that writes down what its document asks of it.
class RecordingView : public DocumentView {
public:
    QStringList calls;
    QString caption;

    void ShowInMain() override { calls.append(QStringLiteral("ShowInMain")); }
    void SetCaption(const QString &text) override { caption = text; }
    void SetBaUnload(qint32 value) override { calls.append(QStringLiteral("BaUnload %1").arg(value)); }
    void Unload() override { calls.append(QStringLiteral("Unload")); }
    void ChangeLanguage() override { calls.append(QStringLiteral("ChangeLanguage")); }
    void ChangeSettings() override { calls.append(QStringLiteral("ChangeSettings")); }
    void UpdateLanguages() override { calls.append(QStringLiteral("UpdateLanguages")); }
};

// A document whose handover, file choice and write are set by the test; opened from a job file,
// it edits that job and writes it as the designer's job document does.
class TestDocument : public DocumentBase {
public:
    TestDocument()
        : DocumentBase(QStringLiteral("cDocTest"), QStringLiteral("ofrmTest"))
    {
    }

    mutable RecordingView window;
    bool hasWindow = true;
    bool handsOver = true;
    // The answers of the file choice, in turn; "" is a cancel.
    QStringList targets;
    QStringList asked;
    bool writeFails = false;
    QStringList written;
    std::shared_ptr<Castowe::cJob> job;
    // Run once, after the next write and before the save goes on.
    std::function<void()> afterWrite;
    // Run once, after the save's check and before its write.
    std::function<void()> beforeWrite;

    bool DocLoad(qint32, const QString &file) override
    {
        setCaption(file.isEmpty() ? QStringLiteral("Document #1 - TEST [T]") : file);
        setHasFile(!file.isEmpty());
        window.caption = Caption();
        if (file.isEmpty() || !QFileInfo::exists(file))
            return true;
        Xml::Document read;
        const std::optional<Fs::SeenFile> seen = read.loadSeen(file);
        if (!seen)
            return false;
        job = std::make_shared<Castowe::cJob>();
        job->SetJobNodeXML(read.documentElement());
        NoteFileEntries(seen);
        return true;
    }
    QString GetDocumentAsXML() override { return {}; }
    QString GetDocumentType() override { return QStringLiteral("Test"); }
    DocumentObject GetObject() override { return job ? DocumentObject(job) : DocumentObject(); }
    void Refresh() override {}

private:
    DocumentView *view() const override { return hasWindow ? &window : nullptr; }
    void releaseView() override { hasWindow = false; }
    bool handOver() override { return handsOver; }
    QString chooseTarget(SaveKind kind) override
    {
        asked.append(kind == SaveKind::SaveAs ? QStringLiteral("Save As") : QStringLiteral("Save"));
        return targets.isEmpty() ? QString() : targets.takeFirst();
    }
    Fs::WriteResult write(const QString &target, SaveKind, const Fs::Expected &expected) override
    {
        if (writeFails)
            throw Com::ComError(75, QStringLiteral("Path/File access error"), QStringLiteral("Test"));
        if (beforeWrite)
            std::exchange(beforeWrite, {})();
        Fs::WriteResult result;
        if (job)
            result = job->Save(target, expected);
        if (result)
            written.append(target);
        if (afterWrite)
            std::exchange(afterWrite, {})();
        return result;
    }
};

// Answering prompts that run, while each question is up and before it is answered, what another
// program does meanwhile: the first work queued at the first question, and so on.
class PromptsWhileAsked : public AnsweringPrompts {
public:
    QList<std::function<void()>> whileAsked;

    qint32 MsgBox(const QString &prompt, qint32 buttons, const QString &title) override
    {
        if (!whileAsked.isEmpty())
            whileAsked.takeFirst()();
        return AnsweringPrompts::MsgBox(prompt, buttons, title);
    }
};

const QString ServerA = QStringLiteral("http://a.example/");
const QString ServerB = QStringLiteral("http://b.example/");
const QString ServerC = QStringLiteral("http://c.example/");

// A job file's text: its description, and a server record for each server and entry id.
QByteArray jobText(const QString &text, const QList<std::pair<QString, qint32>> &records)
{
    QString servers;
    for (const auto &[server, id] : records)
        servers += QStringLiteral("<Server><ServerId>%1</ServerId><JobId>%2</JobId><LastUpdate><DateValue>1</DateValue>"
                                  "<TimeValue>1</TimeValue></LastUpdate><User/></Server>")
                       .arg(server)
                       .arg(id);
    return QStringLiteral("<JobDefinition><Definition><Type>TEST</Type><SubType>T</SubType><ExecutionEngine/>"
                          "<Properties><Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
                          "<Description>%1</Description></Language></Languages></Description></Properties>"
                          "<Synchronize><Servers>%2</Servers></Synchronize></Definition><FreeDefinition/>"
                          "</JobDefinition>")
        .arg(text, servers)
        .toUtf8();
}

// Another program's save: a second process puts a new file in the old one's place.
void writeElsewhere(const QString &path, const QByteArray &content)
{
    ASSERT_EQ(TestSupport::inOtherProgram([&] {
                  const auto write = [&](QIODevice &file) { return file.write(content) == content.size(); };
                  return Fs::writeAtomically(path, write, Fs::Expected::anything()) ? 0 : 1;
              }),
              0);
}

// Another program's publication of the job file at `path` to `server` as its entry `id`: a second
// process reads the file, records the entry (in place of the one it recorded for that server, if
// any) and saves the job over the file through the model, as a designer does.
void publishElsewhere(const QString &path, const QString &server, qint32 id)
{
    ASSERT_EQ(TestSupport::inOtherProgram([&] { return TestSupport::PublishJobElsewhere(path, server, id) ? 0 : 1; }), 0);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// When the file at `path` was last modified, in nanoseconds; -1 for no such file.
qint64 modifiedAt(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Another program's rewrite of the file at `path` where it stands: as many bytes as it holds, its
// "Here" read "Else", and its modification time set back, as a write within the clock's step
// leaves it. What the file then holds.
QByteArray rewriteInPlace(const QString &path)
{
    QByteArray bytes = contentOf(path);
    bytes.replace("Here", "Else");
    EXPECT_EQ(TestSupport::inOtherProgram([&] {
                  // The child's end closes the file.
                  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
                  struct stat before {};
                  if (fd < 0 || ::fstat(fd, &before) != 0)
                      return 1;
                  const timespec times[2] = {before.st_atim, before.st_mtim};
                  return ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size()
                                 && ::futimens(fd, times) == 0
                             ? 0
                             : 1;
              }),
              0);
    return bytes;
}

// The entries the job `text` records, as "url=id" in its order.
QStringList entriesIn(const QByteArray &text)
{
    Xml::Document document;
    QStringList entries;
    if (document.loadXML(QString::fromUtf8(text))) {
        for (const auto &record : General::ServerRecordsOf(document.documentElement()).records)
            entries.append(QStringLiteral("%1=%2").arg(record.url).arg(record.id));
    }
    return entries;
}

// The error log's line on the entry `id` on `server` that a save over `file` set aside in `folder`.
QByteArray setAsideLine(qint32 id, const QString &server, const QString &description, const QString &file,
                        const QString &folder)
{
    return QStringLiteral("job %1 on %2 (\"%3\", published from \"%4\") is not recorded in any file: a document "
                          "opened here before it was recorded in that file saves over it. Its record is set aside in "
                          "\"%5\"")
        .arg(id)
        .arg(server, description, file, folder)
        .toUtf8();
}

// The records set aside in `folder`, by file name.
QStringList keptIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.ilbkept")}, QDir::Files | QDir::Hidden);
}

class DocumentBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Outside::Prompts::install(prompts);
        fresh();
        QObject::connect(&notifier, &Outside::ApplicationNotifier::DocDestroy,
                         [this](const QString &key) { events.append(QStringLiteral("DocDestroy ") + key); });
        QObject::connect(&notifier, &Outside::ApplicationNotifier::DocChangeCaption,
                         [this](const QString &before, const QString &now) {
                             events.append(QStringLiteral("DocChangeCaption ") + before + QStringLiteral(" > ") + now);
                         });
        QObject::connect(&notifier, &Outside::ApplicationNotifier::DocActivate,
                         [this](const QString &key) { events.append(QStringLiteral("DocActivate ") + key); });
    }
    void TearDown() override { Outside::Prompts::install(nullptr); }

    // A document of its own for each case, which reports to the test.
    void fresh()
    {
        doc = std::make_shared<TestDocument>();
        doc->setONotifier(&notifier);
        doc->setDocKey(QStringLiteral("K|1"));
        events.clear();
        prompts->clear();
        prompts->whileAsked.clear();
    }

    // A fresh document open on "job.mjf" in the new folder `in`, as another program saved it (its
    // description "Here", entry 1 on ServerA), and modified here. Its file.
    QString openModified(const QString &in)
    {
        fresh();
        EXPECT_TRUE(QDir().mkpath(in));
        const QString file = in + QStringLiteral("/job.mjf");
        writeElsewhere(file, jobText(QStringLiteral("Here"), {{ServerA, 1}}));
        EXPECT_TRUE(doc->DocLoad(1, file));
        doc->MarkModified();
        return file;
    }
    // Nothing but the document changed its file since it saved it: the next save asks nothing.
    void nextSaveAsksNothing()
    {
        prompts->clear();
        doc->MarkModified();
        EXPECT_TRUE(doc->DocSave(false));
        EXPECT_TRUE(prompts->questions().isEmpty()) << qPrintable(boxes().join(QLatin1Char('|')));
    }

    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &question : prompts->questions())
            texts.append(question.prompt);
        return texts;
    }

    QTemporaryDir folder;
    std::shared_ptr<PromptsWhileAsked> prompts = std::make_shared<PromptsWhileAsked>();
    Outside::ApplicationNotifier notifier;
    QStringList events;
    std::shared_ptr<TestDocument> doc;
};

TEST_F(DocumentBaseTest, ANewDocumentIsNamedByItsFirstSaveAndThenSavesInPlace)
{
    doc->DocLoad(1, QString());
    const QString untitled = doc->Caption();
    doc->MarkModified();

    // A cancelled dialog leaves everything as it was.
    EXPECT_FALSE(doc->DocSave(false));
    EXPECT_EQ(doc->asked, QStringList{QStringLiteral("Save")});
    EXPECT_TRUE(doc->written.isEmpty());
    EXPECT_TRUE(doc->Modified());
    EXPECT_TRUE(events.isEmpty());

    const QString first = path("first.mjf");
    doc->targets = {first};
    EXPECT_TRUE(doc->DocSave(false));
    EXPECT_EQ(doc->Caption(), first);
    EXPECT_EQ(doc->window.caption, first);
    EXPECT_FALSE(doc->Modified());
    EXPECT_EQ(events, QStringList{QStringLiteral("DocChangeCaption ") + untitled + QStringLiteral(" > ") + first});

    // Now it has a file: Save asks nothing, Save As always asks.
    doc->window.calls.clear();
    doc->asked.clear();
    events.clear();
    doc->MarkModified();
    EXPECT_TRUE(doc->DocSave(false));
    EXPECT_TRUE(doc->asked.isEmpty());
    EXPECT_EQ(doc->written, QStringList({first, first}));
    const QString copy = path("copy.mjf");
    doc->targets = {copy};
    EXPECT_TRUE(doc->DocSaveAs());
    EXPECT_EQ(doc->asked, QStringList{QStringLiteral("Save As")});
    EXPECT_EQ(doc->Caption(), copy);
    EXPECT_EQ(events, QStringList({QStringLiteral("DocChangeCaption ") + first + QStringLiteral(" > ") + first,
                                   QStringLiteral("DocChangeCaption ") + first + QStringLiteral(" > ") + copy}));
}

TEST_F(DocumentBaseTest, ARefusedHandoverAReadOnlyTargetOrAFailedWriteKeepTheDocumentAsItWas)
{
    const QString own = path("own.mjf");
    doc->DocLoad(1, own);
    doc->onModified();
    ASSERT_TRUE(doc->Modified());

    // The window refuses to hand over: nothing is asked, nothing written.
    doc->handsOver = false;
    doc->targets = {path("other.mjf")};
    EXPECT_FALSE(doc->DocSave(false));
    EXPECT_FALSE(doc->DocSaveAs());
    EXPECT_TRUE(doc->asked.isEmpty());
    doc->handsOver = true;

    // A target read-only by its permission bits (which bind root too): the message, no write.
    const QString locked = path("locked.mjf");
    {
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    doc->targets = {locked};
    EXPECT_FALSE(doc->DocSaveAs());
    EXPECT_EQ(boxes().size(), 1);

    // A failed write raises with the member's label and takes the caption and the file back:
    // the next Save writes to the old file without asking.
    doc->writeFails = true;
    doc->targets = {path("gone/new.mjf")};
    const Com::ComError error = errorOf([&] { doc->DocSaveAs(); });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.source().endsWith(QLatin1String(" cDocTest.cDocument_DocSaveAs() "))) << error.source().toStdString();
    EXPECT_EQ(doc->Caption(), own);
    EXPECT_EQ(doc->window.caption, own);

    doc->writeFails = false;
    doc->asked.clear();
    EXPECT_TRUE(doc->DocSave(false));
    EXPECT_TRUE(doc->asked.isEmpty());
    EXPECT_EQ(doc->written, QStringList{own});
    EXPECT_EQ(events, QStringList{QStringLiteral("DocChangeCaption ") + own + QStringLiteral(" > ") + own});
    EXPECT_FALSE(doc->Modified());
}

// The close table: what the question offers, what the document and its window then do.
TEST_F(DocumentBaseTest, CloseAsksForAModifiedDocumentAndOnlyAFinishedSaveLetsItGo)
{
    enum class Save { None, Done, Refused, Fails };
    const qint32 none = -1;
    const struct {
        const char *name;
        bool modified;
        bool closeApp;
        qint32 answer; // none: no question
        Save save;
        bool closed;
        const char *baUnload; // the window's last BaUnload, "" when not set
    } cases[] = {
        {"unmodified", false, false, none, Save::None, true, "BaUnload 0"},
        {"unmodified, application", false, true, none, Save::None, true, ""},
        {"cancel", true, false, Outside::vbCancel, Save::None, false, "BaUnload 1"},
        {"no", true, false, Outside::vbNo, Save::None, true, "BaUnload 0"},
        {"no, application", true, true, Outside::vbNo, Save::None, true, ""},
        {"yes, saved", true, false, Outside::vbYes, Save::Done, true, "BaUnload 0"},
        {"yes, saved, application", true, true, Outside::vbYes, Save::Done, true, ""},
        {"yes, refused", true, false, Outside::vbYes, Save::Refused, false, "BaUnload 1"},
        {"yes, refused, application", true, true, Outside::vbYes, Save::Refused, false, ""},
        {"yes, failing", true, false, Outside::vbYes, Save::Fails, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const QString file = path("job.mjf");
        doc->DocLoad(1, file);
        if (c.modified)
            doc->MarkModified();
        doc->handsOver = c.save != Save::Refused;
        doc->writeFails = c.save == Save::Fails;
        if (c.answer != none)
            prompts->answerMsgBox(c.answer);

        const Com::ComError error = errorIfAny([&] { doc->DocClose(c.closeApp); });
        EXPECT_EQ(error.number() != 0, c.save == Save::Fails);
        if (error.number() != 0) {
            EXPECT_TRUE(error.source().endsWith(QLatin1String(" cDocTest.cDocument_DocSave()  cDocTest.cDocument_DocClose() ")))
                << error.source().toStdString();
        }

        if (c.answer == none) {
            EXPECT_TRUE(prompts->questions().isEmpty());
        } else {
            ASSERT_EQ(prompts->questions().size(), 1);
            EXPECT_TRUE(prompts->questions().first().prompt.endsWith(QStringLiteral(" '") + file + QStringLiteral("' ?")));
            EXPECT_EQ(prompts->questions().first().buttons,
                      (c.closeApp ? Outside::vbYesNo : Outside::vbYesNoCancel) + Outside::vbQuestion);
        }
        EXPECT_EQ(events.contains(QStringLiteral("DocDestroy K|1")), c.closed);
        EXPECT_EQ(doc->window.calls.contains(QStringLiteral("Unload")), c.closed);
        EXPECT_EQ(doc->Unloading(), c.closed || c.answer == Outside::vbYes);
        EXPECT_EQ(doc->Modified(), c.modified && c.save != Save::Done);
        EXPECT_EQ(doc->written.size(), c.save == Save::Done ? 1 : 0);
        const QStringList baUnload = doc->window.calls.filter(QStringLiteral("BaUnload"));
        EXPECT_EQ(baUnload.isEmpty() ? QString() : baUnload.last(), QString::fromLatin1(c.baUnload));
    }
}

TEST_F(DocumentBaseTest, TheWindowsEventsAndRequestsReachTheirDocumentOrItsWindow)
{
    doc->DocLoad(1, path("job.mjf"));
    doc->onActivateForm();
    doc->onActivateMe();
    EXPECT_EQ(events, QStringList({QStringLiteral("DocActivate K|1"), QStringLiteral("DocActivate K|1")}));

    doc->DocShow();
    doc->ChangeSettings();
    doc->UpdateLanguages();
    EXPECT_EQ(doc->window.calls, QStringList({QStringLiteral("ShowInMain"), QStringLiteral("ChangeSettings"),
                                              QStringLiteral("UpdateLanguages")}));
    EXPECT_FALSE(doc->DocAskSave(false));

    // Closing from the window: it goes, and the document with it.
    doc->onCloseForm();
    EXPECT_EQ(events.last(), QStringLiteral("DocDestroy K|1"));
    EXPECT_FALSE(doc->hasWindow);
    const Com::ComError error = errorOf([&] { doc->DocShow(); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QLatin1String(" cDocTest.cDocument_DocShow() "))) << error.source().toStdString();
    EXPECT_EQ(errorOf([&] { doc->UpdateLanguages(); }).number(), 91);
}

// A save over the document's own file that another program changed since the document read or
// wrote it asks first; No writes nothing, Yes first sets aside and names, on disk, each server
// record the file holds that the document neither holds nor read there. A file that no longer
// loads is refused with its own reason, by the save and by the check before a publication.
TEST_F(DocumentBaseTest, ASaveOverAFileAnotherProgramChangedAsksAndSetsAsideTheRecordsItWouldDrop)
{
    TestSupport::TempSystemFolder home;
    const QString log = Outside::ErrorLogger::logPath(General::logBasePath());
    const qint32 none = 0;
    const struct {
        const char *name;
        QByteArray other; // what another program saves over the file once it is open here ("" nothing)
        bool removedHere; // the document's own record removed here, unsaved
        bool readOnlyAWhile; // the file's permissions changed and back, its content as it was
        qint32 answer;    // none: no question
        const char *foreign; // the server whose record the question names and Yes sets aside
        const char *refused; // the save's error
        const char *checked; // the check before a publication's error
    } cases[] = {
        {"unchanged", "", false, false, none, "", "", ""},
        {"its permissions changed and back", "", false, true, none, "", "", ""},
        {"its records kept, No", jobText(QStringLiteral("Elsewhere"), {{ServerA, 1}}), false, false, Outside::vbNo, "", "", ""},
        {"its records kept, Yes", jobText(QStringLiteral("Elsewhere"), {{ServerA, 1}}), false, false, Outside::vbYes, "", "", ""},
        {"a record removed here, Yes", jobText(QStringLiteral("Elsewhere"), {{ServerA, 1}}), true, false, Outside::vbYes, "", "", ""},
        {"another server's record, No", jobText(QStringLiteral("Elsewhere"), {{ServerA, 1}, {ServerB, 7}}), false,
         false, Outside::vbNo, "http://b.example/", "", "was published to http://b.example/"},
        {"another server's record, Yes", jobText(QStringLiteral("Elsewhere"), {{ServerA, 1}, {ServerB, 7}}), false,
         false, Outside::vbYes, "http://b.example/", "", "was published to http://b.example/"},
        {"another entry of its server, Yes", jobText(QStringLiteral("Elsewhere"), {{ServerA, 7}}), true, false, Outside::vbYes,
         "http://a.example/", "", "was published to http://a.example/"},
        {"damaged", "<JobDefinition><Definition>", false, false, none, "", "no longer loads", "no longer loads"},
        {"a record without its id beside another server's",
         jobText(QStringLiteral("Elsewhere"), {{ServerA, 1}})
             .replace("</Servers>", "<Server><ServerId>http://b.example/</ServerId></Server></Servers>"),
         false, false, none, "", "its server records cannot be read", "its server records cannot be read"},
        {"the log cannot be written", jobText(QStringLiteral("Elsewhere"), {{ServerB, 7}}), false, false,
         Outside::vbYes, "http://b.example/", "Is a directory", "was published to http://b.example/"},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path("round") + QString::number(++round);
        const QString file = openModified(folder);
        if (c.removedHere)
            doc->job->oJobServers()->DeleteServer(ServerA);
        if (!c.other.isEmpty())
            writeElsewhere(file, c.other);
        if (c.readOnlyAWhile) {
            ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
            ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        const QByteArray before = contentOf(file);
        const bool unwritableLog = QByteArray(c.refused) == "Is a directory";
        if (unwritableLog) {
            ASSERT_TRUE(QDir().mkpath(log));
        }
        if (c.answer != none)
            prompts->answerMsgBox(c.answer);

        const Com::ComError checked = errorIfAny([&] { doc->CheckFileEntries(); });
        EXPECT_TRUE(checked.description().contains(QLatin1String(c.checked))) << qPrintable(checked.description());
        EXPECT_EQ(checked.number() != 0, *c.checked != '\0');
        bool saved = false;
        const Com::ComError error = errorIfAny([&] { saved = doc->DocSave(false); });
        EXPECT_EQ(error.number() != 0, *c.refused != '\0');
        EXPECT_TRUE(error.description().contains(QLatin1String(c.refused))) << qPrintable(error.description());
        EXPECT_FALSE(error.description().contains(QLatin1String("published"))) << qPrintable(error.description());
        if (unwritableLog) {
            ASSERT_TRUE(QDir().rmdir(log));
        }

        EXPECT_EQ(prompts->questions().size(), c.answer == none ? 0 : 1) << qPrintable(boxes().join(QLatin1Char('|')));
        if (c.answer != none && !prompts->questions().isEmpty()) {
            const auto &question = prompts->questions().first();
            EXPECT_TRUE(question.prompt.startsWith(
                QStringLiteral("\"%1\" was changed by another program since it was opened or saved here.").arg(file)))
                << qPrintable(question.prompt);
            EXPECT_EQ(question.prompt.contains(QStringLiteral("publication to %1 ").arg(QLatin1String(c.foreign))),
                      *c.foreign != '\0')
                << qPrintable(question.prompt);
            EXPECT_EQ(question.buttons, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2);
        }
        const bool written = c.answer != Outside::vbNo && *c.refused == '\0';
        EXPECT_EQ(saved, written);
        EXPECT_EQ(doc->Modified(), !written);
        if (written) {
            EXPECT_TRUE(contentOf(file).contains("<Description>Here</Description>"));
        } else {
            EXPECT_EQ(contentOf(file), before);
        }

        const QStringList kept = keptIn(folder);
        const QByteArray named = setAsideLine(7, QLatin1String(c.foreign), QStringLiteral("Elsewhere"), file, folder);
        if (written && *c.foreign != '\0') {
            EXPECT_EQ(kept.size(), 1);
            EXPECT_EQ(contentOf(folder + QLatin1Char('/') + kept.value(0)), before);
            EXPECT_EQ(contentOf(log).count(named), 1);
        } else {
            EXPECT_TRUE(kept.isEmpty()) << qPrintable(kept.join(QLatin1Char(' ')));
            EXPECT_FALSE(contentOf(log).contains("is not recorded in any file"));
        }

        if (written)
            nextSaveAsksNothing();
        QFile::remove(log);
    }
}

// The document's stamp of its file is the one its write gave: another program's save made just
// after the write, before the save went on, is not taken for the document's own; nor is a rewrite
// where the file stands that leaves its stamp as it was (its size, and a time within the clock's
// step).
TEST_F(DocumentBaseTest, AChangeMadeJustAfterTheWriteIsNotTakenForTheDocumentsOwn)
{
    const struct {
        const char *name;
        // What another program does to the file, and what the file then holds.
        std::function<QByteArray(const QString &)> change;
    } cases[] = {
        {"a new file in its place",
         [](const QString &file) {
             const QByteArray other = jobText(QStringLiteral("Elsewhere"), {{ServerA, 1}});
             writeElsewhere(file, other);
             return other;
         }},
        {"as many bytes written where it stands, its time as it was", rewriteInPlace},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const QString file = path("written") + QString::number(++round) + QStringLiteral(".mjf");
        writeElsewhere(file, jobText(QStringLiteral("Here"), {{ServerA, 1}}));
        ASSERT_TRUE(doc->DocLoad(1, file));
        QByteArray other;
        doc->afterWrite = [&] { other = c.change(file); };
        EXPECT_TRUE(doc->DocSave(false));
        EXPECT_TRUE(prompts->questions().isEmpty());

        prompts->answerMsgBox(Outside::vbNo);
        EXPECT_FALSE(doc->DocSave(false));
        EXPECT_EQ(prompts->questions().size(), 1);
        EXPECT_EQ(contentOf(file), other);
    }
}

// Another program's publication that lands while a save over the document's own file goes on,
// while its question is up or between its check and its write, is never written over: the save
// asks again, naming what it finds now. Only the Yes whose write goes through sets aside and names
// in the log each entry the file then records that the document lacks, so that every entry is kept
// once (one that another program's publication replaced meanwhile is that program's, and named by
// none); No leaves the file as that program left it, and no trace of an earlier Yes.
TEST_F(DocumentBaseTest, APublicationThatLandsWhileTheSaveGoesOnIsAskedAboutAndKeptOnce)
{
    TestSupport::TempSystemFolder home;
    const QString log = Outside::ErrorLogger::logPath(General::logBasePath());
    struct Landing {
        QString server;
        qint32 id;
    };
    const qint32 yes = Outside::vbYes;
    const struct {
        const char *name;
        std::optional<Landing> before;      // published once the file is open here
        QList<Landing> whileAsked;          // each published while a question is up, in turn
        std::optional<Landing> beforeWrite; // published between the first check and its write
        QList<qint32> answers;
        QStringList named; // the servers each question names
        QList<Landing> kept;
    } cases[] = {
        {"another server's entry while it asks", Landing{ServerA, 1}, {{ServerB, 7}}, {}, {yes, yes},
         {QString(), ServerB}, {{ServerB, 7}}},
        {"a newer entry of the same server while it asks", Landing{ServerB, 7}, {{ServerB, 8}}, {}, {yes, yes},
         {ServerB, ServerB}, {{ServerB, 8}}},
        {"a third program while it asks again", Landing{ServerB, 7}, {{ServerC, 9}, {ServerB, 8}}, {},
         {yes, yes, yes}, {ServerB, ServerB + QStringLiteral(", ") + ServerC, ServerB + QStringLiteral(", ") + ServerC},
         {{ServerC, 9}, {ServerB, 8}}},
        {"another program while it asks, then No", Landing{ServerB, 7}, {{ServerC, 9}}, {}, {yes, Outside::vbNo},
         {ServerB, ServerB + QStringLiteral(", ") + ServerC}, {}},
        {"between the check and the write, Yes", {}, {}, Landing{ServerB, 7}, {yes}, {ServerB}, {{ServerB, 7}}},
        {"between the check and the write, No", {}, {}, Landing{ServerB, 7}, {Outside::vbNo}, {ServerB}, {}},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path("landing") + QString::number(++round);
        const QString file = openModified(folder);
        QByteArray landed;
        qint64 landedAt = -1;
        const auto land = [&](const Landing &landing) {
            publishElsewhere(file, landing.server, landing.id);
            landed = contentOf(file);
            landedAt = modifiedAt(file);
        };
        if (c.before)
            land(*c.before);
        for (const Landing &landing : c.whileAsked)
            prompts->whileAsked.append([&land, landing] { land(landing); });
        if (c.beforeWrite)
            doc->beforeWrite = [&] { land(*c.beforeWrite); };
        for (const qint32 answer : c.answers)
            prompts->answerMsgBox(answer);

        const bool written = c.answers.last() == yes;
        EXPECT_EQ(doc->DocSave(false), written);
        EXPECT_EQ(prompts->pending(), 0);
        EXPECT_EQ(prompts->questions().size(), c.named.size()) << qPrintable(boxes().join(QLatin1Char('|')));
        for (qsizetype k = 0; k < std::min(c.named.size(), prompts->questions().size()); ++k) {
            const QString prompt = prompts->questions().at(k).prompt;
            const QString &named = c.named.at(k);
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("\"%1\" was changed by another program").arg(file)))
                << qPrintable(prompt);
            // Only what this save has not set aside yet.
            EXPECT_EQ(prompt.count(QStringLiteral("publication to")), named.isEmpty() ? 0 : 1) << qPrintable(prompt);
            if (!named.isEmpty()) {
                EXPECT_TRUE(prompt.contains(QStringLiteral("publication to %1 that").arg(named))) << qPrintable(prompt);
            }
        }
        EXPECT_EQ(doc->Modified(), !written);
        if (written) {
            EXPECT_EQ(doc->written, QStringList{file});
            EXPECT_EQ(entriesIn(contentOf(file)), QStringList{QStringLiteral("http://a.example/=1")});
        } else {
            EXPECT_EQ(contentOf(file), landed);
            EXPECT_EQ(modifiedAt(file), landedAt);
        }

        // Each entry once: one kept file of its server records it, and one log line names it.
        EXPECT_EQ(keptIn(folder).size(), c.kept.size()) << qPrintable(keptIn(folder).join(QLatin1Char(' ')));
        const QByteArray logged = contentOf(log);
        for (const Landing &entry : c.kept) {
            const QString recorded = QStringLiteral("%1=%2").arg(entry.server).arg(entry.id);
            const QStringList files = Fs::keptRecordsOf(Fs::pendingFilePath(file, entry.server));
            const auto recordsIt = [&](const QString &kept) { return entriesIn(contentOf(kept)).contains(recorded); };
            EXPECT_EQ(std::ranges::count_if(files, recordsIt), 1) << qPrintable(recorded);
            EXPECT_EQ(logged.count(setAsideLine(entry.id, entry.server, QStringLiteral("Here"), file, folder)), 1)
                << qPrintable(recorded);
        }
        if (c.kept.isEmpty()) {
            EXPECT_FALSE(logged.contains("is not recorded in any file"));
        }

        if (written)
            nextSaveAsksNothing();
        QFile::remove(log);
    }
}

// Save As onto the document's own file by another name, through a link to its folder or a second
// hard link, is a save over its own file: once another program published it, it asks as Save does,
// and Yes sets the record aside and names it.
TEST_F(DocumentBaseTest, SaveAsOntoItsOwnFileByAnotherNameAsksAsSaveDoes)
{
    TestSupport::TempSystemFolder home;
    const QString log = Outside::ErrorLogger::logPath(General::logBasePath());
    const struct {
        const char *name;
        bool hardLink;
    } cases[] = {{"a link to its folder", false}, {"a second hard link", true}};
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path("named") + QString::number(++round);
        const QString file = openModified(folder);
        publishElsewhere(file, ServerB, 7);
        const QByteArray published = contentOf(file);
        // Named once published, so that the other name is of the file as that program left it.
        QString target;
        if (c.hardLink) {
            target = folder + QStringLiteral("/second.mjf");
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral(".link")));
            target = folder + QStringLiteral(".link/job.mjf");
        }
        doc->targets = {target};
        prompts->answerMsgBox(Outside::vbYes);

        EXPECT_TRUE(doc->DocSaveAs());
        EXPECT_EQ(prompts->questions().size(), 1);
        const QString prompt = boxes().value(0);
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("\"%1\" was changed by another program").arg(target)))
            << qPrintable(prompt);
        EXPECT_TRUE(prompt.contains(QStringLiteral("publication to %1 that").arg(ServerB))) << qPrintable(prompt);
        EXPECT_EQ(doc->Caption(), target);
        EXPECT_EQ(entriesIn(contentOf(target)), QStringList{QStringLiteral("http://a.example/=1")});
        const QStringList kept = keptIn(folder);
        EXPECT_EQ(kept.size(), 1);
        EXPECT_EQ(contentOf(folder + QLatin1Char('/') + kept.value(0)), published);
        const QString setAsideIn = QFileInfo(folder).canonicalFilePath();
        EXPECT_EQ(contentOf(log).count(setAsideLine(7, ServerB, QStringLiteral("Here"), target, setAsideIn)), 1)
            << contentOf(log).toStdString();
        QFile::remove(log);
    }
}

// Save As onto its own file through a second hard link asks about the file that its Yes writes:
// another program that saves through the other name while the question is up makes that name
// another file, and one Yes writes the second name as the question found it, leaving the other
// program's file as it left it.
TEST_F(DocumentBaseTest, SaveAsThroughASecondHardLinkAsksAboutTheFileItWrites)
{
    TestSupport::TempSystemFolder home;
    const QString folder = path("linked");
    const QString file = openModified(folder);
    publishElsewhere(file, ServerB, 7);
    const QByteArray published = contentOf(file);
    const QString target = folder + QStringLiteral("/second.mjf");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()), 0);
    QByteArray savedThere;
    prompts->whileAsked.append([&] {
        publishElsewhere(file, ServerC, 9);
        savedThere = contentOf(file);
    });
    doc->targets = {target};
    prompts->answerMsgBox(Outside::vbYes);

    EXPECT_TRUE(doc->DocSaveAs());
    EXPECT_EQ(prompts->questions().size(), 1) << qPrintable(boxes().join(QLatin1Char('|')));
    EXPECT_TRUE(boxes().value(0).startsWith(QStringLiteral("\"%1\" was changed by another program").arg(target)));
    EXPECT_EQ(entriesIn(contentOf(target)), QStringList{QStringLiteral("http://a.example/=1")});
    EXPECT_EQ(contentOf(file), savedThere);
    const QStringList kept = keptIn(folder);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(contentOf(folder + QLatin1Char('/') + kept.value(0)), published);
}

// A save over its own file that another program replaced by something other than a regular file
// (a folder of its name) ends with an error naming the file, rather than trying again for ever.
TEST_F(DocumentBaseTest, ASaveOverAFileReplacedByAFolderIsRefused)
{
    TestSupport::TempSystemFolder home;
    const QString file = openModified(path("replaced"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    const Com::ComError error = errorOf([&] { doc->DocSave(false); });
    EXPECT_TRUE(error.description().contains(QStringLiteral("\"%1\" was not saved").arg(file)))
        << qPrintable(error.description());
    EXPECT_TRUE(doc->Modified());
    EXPECT_TRUE(QFileInfo(file).isDir());
}

} // namespace
