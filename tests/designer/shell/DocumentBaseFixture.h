#pragma once

// The fixture of the tests of what the job and catalog documents share: a document over a job file,
// its window and its prompts, and what another program does to its file.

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


namespace DocumentBaseTesting {

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::errorIfAny;
using TestSupport::errorOf;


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

// A job file's text: its description, and a server record for each server and entry id.
inline QByteArray jobText(const QString &text, const QList<std::pair<QString, qint32>> &records)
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

// What a document without a job writes: a new job's file.
inline bool writeNewJob(QIODevice &file)
{
    const QByteArray text = jobText(QString(), {});
    return file.write(text) == text.size();
}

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
        // One without a job writes a new job's file, so that a save it reports is made.
        const Fs::WriteResult result =
            job ? job->Save(target, expected) : Fs::writeAtomically(target, writeNewJob, expected);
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

inline const QString ServerA = QStringLiteral("http://a.example/");
inline const QString ServerB = QStringLiteral("http://b.example/");
inline const QString ServerC = QStringLiteral("http://c.example/");

// Another program's save: a second process puts a new file in the old one's place.
inline void writeElsewhere(const QString &path, const QByteArray &content)
{
    ASSERT_EQ(TestSupport::inOtherProgram([&] {
                  const auto write = [&](QIODevice &file) { return file.write(content) == content.size(); };
                  return Fs::writeAtomically(path, write, Fs::Expected::confirmed()) ? 0 : 1;
              }),
              0);
}

// Another program's publication of the job file at `path` to `server` as its entry `id`: a second
// process reads the file, records the entry (in place of the one it recorded for that server, if
// any) and saves the job over the file through the model, as a designer does.
inline void publishElsewhere(const QString &path, const QString &server, qint32 id)
{
    ASSERT_EQ(TestSupport::inOtherProgram([&] { return TestSupport::PublishJobElsewhere(path, server, id) ? 0 : 1; }), 0);
}

inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// When the file at `path` was last modified, in nanoseconds; -1 for no such file.
inline qint64 modifiedAt(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Another program's rewrite of the file at `path` where it stands: as many bytes as it holds, its
// "Here" read "Else", and its modification time set back, as a write within the clock's step
// leaves it. What the file then holds.
inline QByteArray rewriteInPlace(const QString &path)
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
inline QStringList entriesIn(const QByteArray &text)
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
inline QByteArray setAsideLine(qint32 id, const QString &server, const QString &description, const QString &file,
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
inline QStringList keptIn(const QString &folder)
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

} // namespace DocumentBaseTesting
