// A save over a file that another program changed, published or replaced since the document read or wrote it.
#include "tests/designer/shell/DocumentBaseFixture.h"

using namespace DocumentBaseTesting;

namespace {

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

// The same when that program publishes through the second name between the save's look at it and
// its write: the question reads the file the Yes writes, naming the entry it records, not the
// document's first name, which still holds the file as the document saw it.
TEST_F(DocumentBaseTest, SaveAsThroughASecondHardLinkPublishedBeforeItsWriteAsksAboutThatFile)
{
    TestSupport::TempSystemFolder home;
    const QString folder = path("linkedlate");
    const QString file = openModified(folder);
    const QByteArray before = contentOf(file);
    const QString target = folder + QStringLiteral("/second.mjf");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()), 0);
    QByteArray published;
    doc->beforeWrite = [&] {
        publishElsewhere(target, ServerB, 7);
        published = contentOf(target);
    };
    doc->targets = {target};
    prompts->answerMsgBox(Outside::vbYes);

    EXPECT_TRUE(doc->DocSaveAs());
    ASSERT_EQ(prompts->questions().size(), 1) << qPrintable(boxes().join(QLatin1Char('|')));
    EXPECT_TRUE(boxes().value(0).startsWith(QStringLiteral("\"%1\" was changed by another program").arg(target)));
    EXPECT_TRUE(boxes().value(0).contains(ServerB)) << qPrintable(boxes().value(0));
    EXPECT_EQ(entriesIn(contentOf(target)), QStringList{QStringLiteral("http://a.example/=1")});
    EXPECT_EQ(contentOf(file), before);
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

// Another program's change that leaves the file's stamp as it was (as many bytes rewritten in
// place within the clock's step), made between the save's look at the stamp and its write, is
// found by the write under its hold: the save asks about it, and No leaves that program's bytes.
TEST_F(DocumentBaseTest, AChangeThatKeepsTheStampIsFoundByTheWriteAndAskedAbout)
{
    TestSupport::TempSystemFolder home;
    const QString file = openModified(path("samestep"));
    QByteArray theirs;
    doc->beforeWrite = [&] { theirs = rewriteInPlace(file); };
    prompts->answerMsgBox(Outside::vbNo);
    EXPECT_FALSE(doc->DocSave(false));
    EXPECT_EQ(prompts->questions().size(), 1);
    EXPECT_TRUE(boxes().value(0).startsWith(QStringLiteral("\"%1\" was changed by another program").arg(file)));
    EXPECT_EQ(contentOf(file), theirs);
    EXPECT_TRUE(doc->written.isEmpty());
    EXPECT_TRUE(doc->Modified());
}

} // namespace
