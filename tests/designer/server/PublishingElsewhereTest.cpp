// Publishing while another program changes, moves or publishes the file.
#include "tests/designer/server/PublishingFixture.h"

using namespace PublishingTesting;

namespace {

// Another program saves the file while its publication is uploaded (a job or a catalog, new or an
// update): the upload goes through, the file keeps that program's text and records the entry all
// the same, a box says so once no record is held, the server holds one entry, and the document's
// next save does not write over that text.
TEST_F(PublishingTest, AFileSavedElsewhereDuringItsUploadKeepsThatTextAndRecordsTheEntry)
{
    SetUpPublishing();
    const struct {
        const char *operation; // the upload during which the other program saves
        bool catalog;
    } cases[] = {{"JobAdd", false}, {"JobUpdate", false}, {"CatalogAdd", true}, {"CatalogUpdate", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        const bool update = QByteArray(c.operation).endsWith("Update");
        const QString description = c.catalog ? QStringLiteral("Plant") : QStringLiteral("Disk check");
        const QString file = path(c.catalog ? QStringLiteral("Plant.mcf") : QStringLiteral("Disk.mjf"));
        if (c.catalog)
            openCatalog({});
        else
            openJob(QStringLiteral("Disk.mjf"), description);
        if (update) {
            // Published before, its record of another moment than the update's.
            publish(false);
            if (c.catalog)
                m_publishing.oCatalog->oCatalogServers()->GetServer(url())->SetDate(QStringLiteral("40000"));
            else
                m_publishing.oJob->oJobServers()->GetServer(url())->SetDate(QStringLiteral("40000"));
            ASSERT_TRUE(m_document->DocSave(false));
        }
        m_service.clearRecords();
        m_prompts->clear();
        m_prompts->heldAtBoxes.clear();
        m_service.setAnswering([&](const QString &operation) {
            if (operation == QLatin1String(c.operation)) {
                EXPECT_TRUE(savedElsewhere(file, retitled));
            }
        });
        publish(update);
        m_service.setAnswering({});
        const QString record = documentRecord();
        ASSERT_FALSE(record.isEmpty());
        EXPECT_FALSE(record.contains(QStringLiteral("40000"))) << qPrintable(record);
        const qint32 id = c.catalog ? m_publishing.oCatalog->oCatalogServers()->GetServer(url())->GetCatalogId()
                                    : m_publishing.oJob->oJobServers()->GetServer(url())->GetJobId();
        // The server holds the entry once, as the document sent it.
        EXPECT_TRUE(operations().contains(QLatin1String(c.operation)));
        EXPECT_EQ((c.catalog ? m_service.catalogIds() : m_service.jobIds()).count(id), 1);
        const TextEntry sent = entryIn(c.catalog ? m_service.catalogDefinition(id) : m_service.jobDefinition(id));
        EXPECT_EQ(sent.description, description);
        EXPECT_EQ(sent.record, record);
        EXPECT_EQ(fileEntry(file).description, QStringLiteral("Saved elsewhere: ") + description);
        EXPECT_EQ(fileEntry(file).record, record);
        EXPECT_EQ(m_prompts->questions().size(), 1);
        const QString kind = c.catalog ? QStringLiteral("catalog") : QStringLiteral("job");
        EXPECT_EQ(lastBox(), keptTextNotice(file, entryName(kind, id, description)));
        EXPECT_EQ(m_prompts->heldAtBoxes, QList<bool>{false});
        expectNextSaveLeavesTheFile(file);
    }
}

// Another program's save leaves the file unable to take the record (it no longer loads, or it
// holds a catalog now): the record is set aside beside it and named in the error log once, a box
// says so once no record is held, and nothing else is lost: the file keeps that program's text,
// the document its record, and the server holds the entry once.
TEST_F(PublishingTest, AFileSavedElsewhereThatCannotTakeTheRecordHasItSetAsideAndNamed)
{
    SetUpPublishing();
    const struct {
        const char *when;
        const char *operation;
        std::function<QString(QString)> edit;
    } cases[] = {
        {"it no longer loads", "JobAdd", [](const QString &) { return QStringLiteral("<JobDefinition><Definition>"); }},
        {"it holds a catalog now", "JobUpdate", [](const QString &) { return catalogXml({}); }},
    };
    int files = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        const QString name = QStringLiteral("Disk%1.mjf").arg(++files);
        const QString file = path(name);
        openJob(name, QStringLiteral("Disk check"));
        const bool update = QByteArray(c.operation).endsWith("Update");
        if (update)
            publish(false);
        m_service.clearRecords();
        m_prompts->clear();
        m_prompts->heldAtBoxes.clear();
        const QStringList keptBefore = keptFiles();
        const QByteArray logged = errorLog();
        QByteArray other;
        m_service.setAnswering([&](const QString &operation) {
            if (operation != QLatin1String(c.operation))
                return;
            EXPECT_TRUE(savedElsewhere(file, c.edit));
            other = readAll(file);
        });
        publish(update);
        m_service.setAnswering({});
        const auto record = m_publishing.oJob->oJobServers()->GetServer(url());
        ASSERT_TRUE(record);
        const QString entry = entryName(QStringLiteral("job"), record->GetJobId(), QStringLiteral("Disk check"));
        EXPECT_TRUE(operations().contains(QLatin1String(c.operation)));
        EXPECT_EQ(m_service.jobIds().count(record->GetJobId()), 1);
        EXPECT_EQ(readAll(file), other);
        // Set aside once, as it was sent, and named once.
        QStringList kept = keptFiles();
        for (const QString &before : keptBefore)
            kept.removeOne(before);
        EXPECT_EQ(kept.size(), 1);
        EXPECT_EQ(fileEntry(path(kept.value(0))).record, documentRecord());
        EXPECT_EQ(QString::fromUtf8(errorLog().mid(logged.size())).count(entry), 1);
        EXPECT_EQ(m_prompts->questions().size(), 1);
        EXPECT_EQ(lastBox(), QStringLiteral("\"%1\" was changed by another program while it was published to %2, and "
                                            "cannot record %3): its record is set aside beside it, in a file ending "
                                            "in \".ilbkept\", and named in the error log.")
                                 .arg(file, url(), entry));
        EXPECT_EQ(m_prompts->heldAtBoxes, QList<bool>{false});
        EXPECT_FALSE(m_document->DocSave(false));
        EXPECT_EQ(readAll(file), other);
        // A later look at the journal names it no more.
        m_publishing.SettleDocument();
        EXPECT_EQ(QString::fromUtf8(errorLog().mid(logged.size())).count(entry), 1);
        // Nothing is left beside the files but the records set aside.
        EXPECT_EQ(leftFiles(), keptFiles());
        EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
    }
}

// Another program saves the job file during its upload, and again each time the publication,
// having read the file, is about to write it with the record: after a few tries the record is set
// aside and named as for a file that cannot take it, a box says so once no record is held, and the
// file keeps that program's last text. The other program stops after many changes, so that a
// publication that never gives up ends too.
TEST_F(PublishingTest, AFileAnotherProgramKeepsChangingHasItsRecordSetAsideAfterAFewTries)
{
    SetUpPublishing();
    const QString file = path(QStringLiteral("Busy.mjf"));
    openJob(QStringLiteral("Busy.mjf"), QStringLiteral("Disk check"));
    constexpr int MostChanges = 40;
    int changes = 0;
    std::function<void()> change;
    change = [&] {
        EXPECT_TRUE(savedElsewhere(file, retitled));
        if (++changes < MostChanges)
            beforeAccess = change;
    };
    accessedPath = QFile::encodeName(QFileInfo(file).canonicalFilePath()).toStdString();
    m_prompts->heldAtBoxes.clear();
    const QByteArray logged = errorLog();
    m_service.setAnswering([&](const QString &operation) {
        if (operation != QLatin1String("JobAdd"))
            return;
        EXPECT_TRUE(savedElsewhere(file, retitled));
        beforeAccess = change;
    });
    publish(false);
    m_service.setAnswering({});
    const int changedDuringThePublication = changes;
    beforeAccess = {};
    const auto record = m_publishing.oJob->oJobServers()->GetServer(url());
    ASSERT_TRUE(record);
    EXPECT_GT(changedDuringThePublication, 1);
    EXPECT_LT(changedDuringThePublication, MostChanges);
    EXPECT_EQ(m_service.jobIds().count(record->GetJobId()), 1);
    EXPECT_TRUE(fileEntry(file).description.startsWith(QLatin1String("Saved elsewhere: Saved elsewhere: ")));
    EXPECT_TRUE(fileEntry(file).record.isEmpty());
    ASSERT_EQ(keptFiles().size(), 1);
    EXPECT_EQ(fileEntry(path(keptFiles().first())).record, documentRecord());
    const QString entry = entryName(QStringLiteral("job"), record->GetJobId(), QStringLiteral("Disk check"));
    const QString named = QString::fromUtf8(errorLog().mid(logged.size()));
    EXPECT_EQ(named.count(entry), 1);
    EXPECT_TRUE(named.contains(QLatin1String("another program keeps changing it"))) << qPrintable(named);
    EXPECT_EQ(m_prompts->questions().size(), 1);
    EXPECT_EQ(lastBox(), QStringLiteral("\"%1\" was changed by another program while it was published to %2, and "
                                        "cannot record %3): its record is set aside beside it, in a file ending in "
                                        "\".ilbkept\", and named in the error log.")
                             .arg(file, url(), entry));
    EXPECT_EQ(m_prompts->heldAtBoxes, QList<bool>{false});
    EXPECT_EQ(leftFiles(), keptFiles());
    EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
}

// Another program saves the file once a publication put the record in place: the document knows
// its file as the put-in-place wrote it, not as it is found later, so its save does not write
// over that program's text. Saved as the host saves the document after the publication, and
// while the settling of a record left pending waits for the journal, which another program holds
// from that record's put-in-place on, before the document notes its file.
TEST_F(PublishingTest, AFileSavedElsewhereAfterThePutInPlaceIsNotWrittenOverByTheDocument)
{
    SetUpPublishing();
    const QString file = path(QStringLiteral("Disk.mjf"));
    std::optional<RecordHolder> journalHolder;
    const struct {
        const char *when;
        std::function<void()> publish;
    } cases[] = {
        {"as the host saves the document",
         [&] {
             m_beforeSave = [&] { EXPECT_TRUE(savedElsewhere(file, retitled)); };
             m_publishing.NewJob(false);
         }},
        {"as a settled record's journal entry is closed",
         [&] {
             failRename = EIO;
             EXPECT_THROW(m_publishing.NewJob(false), Com::ComError);
             failRename = 0;
             syncedPath = QFile::encodeName(QFileInfo(m_home.path()).canonicalFilePath()).toStdString();
             afterSync = [&] { journalHolder.emplace(PublishingJournal(url()).path()); };
             m_waitForRecord = [&](const std::function<bool()> &held) {
                 EXPECT_TRUE(savedElsewhere(file, retitled));
                 journalHolder.reset();
                 return held();
             };
             m_publishing.SettleDocument();
             EXPECT_FALSE(afterSync);
             EXPECT_EQ(m_waitedFor.size(), 1);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
        m_prompts->clear();
        m_waitedFor.clear();
        c.publish();
        ASSERT_FALSE(documentRecord().isEmpty());
        EXPECT_EQ(fileEntry(file).description, QStringLiteral("Saved elsewhere: Disk check"));
        EXPECT_EQ(fileEntry(file).record, documentRecord());
        const QByteArray saved = readAll(file);
        EXPECT_FALSE(m_document->DocSave(false));
        EXPECT_EQ(readAll(file), saved);
        EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
        EXPECT_EQ(leftFiles(), QStringList());
    }
}

// Another program's publication of the job file at `path` to `server`, as entry `id`, in a
// process of its own. Whether it was written.
bool publishedElsewhere(const QString &path, const QString &server, qint32 id)
{
    return TestSupport::inOtherProgram([&] { return TestSupport::PublishJobElsewhere(path, server, id) ? 0 : 1; }) == 0;
}

// The entry id the job file at `path` records for `server`; 0 for none.
qint32 jobIdIn(const QString &path, const QString &server)
{
    Xml::Document read;
    if (!read.load(path))
        return 0;
    Castowe::cJob job;
    job.SetJobNodeXML(read.documentElement());
    const auto record = job.oJobServers()->GetServer(server);
    return record ? record->GetJobId() : 0;
}


// In the catalog's job pass, another program saves a marked job file during its upload, or
// publishes it to a second server: the file keeps that program's text and its record of that
// server, and records the pass's entry, a box says so once no record is held, and the pass goes on
// with the other job and the catalog.
TEST_F(PublishingTest, AJobFileSavedElsewhereDuringThePassKeepsThatTextAndThePassGoesOn)
{
    SetUpPublishing();
    const QString second = QStringLiteral("http://second.example/");
    const struct {
        const char *name;
        std::function<bool(const QString &)> elsewhere;
        QString description;
        qint32 secondId;
    } cases[] = {
        {"saved elsewhere", [](const QString &file) { return savedElsewhere(file, retitled); },
         QStringLiteral("Saved elsewhere: Pump A"), 0},
        {"published to a second server", [&](const QString &file) { return publishedElsewhere(file, second, 42); },
         QStringLiteral("Pump A"), 42},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = path(QStringLiteral("A.mjf"));
        const QString b = path(QStringLiteral("B.mjf"));
        writeFile(a, jobXml(QStringLiteral("Pump A")));
        writeFile(b, jobXml(QStringLiteral("Pump B")));
        const auto catalog = openCatalog({QStringLiteral("A.mjf"), QStringLiteral("B.mjf")});
        m_syncJobsChecked = true;
        m_marked = {{1, a}, {2, b}};
        m_service.clearRecords();
        m_prompts->clear();
        m_prompts->heldAtBoxes.clear();
        m_prompts->held = [&] {
            return documentRecordHeld() || HeldElsewhere(Fs::pendingFilePath(a, url()))
                   || HeldElsewhere(Fs::pendingFilePath(b, url()));
        };
        bool saved = false;
        m_service.setAnswering([&](const QString &operation) {
            if (operation == QLatin1String("JobAdd") && !saved)
                saved = c.elsewhere(a);
        });
        m_publishing.NewCatalog();
        m_service.setAnswering({});
        EXPECT_TRUE(saved);
        EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                             QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                             QStringLiteral("CatalogGetNewCatId"), QStringLiteral("CatalogAdd")}));
        const auto reference = [&](qint32 id) { return catalog->oJobsCatalog()->GetJob(id)->oJobServers(); };
        ASSERT_TRUE(reference(1)->ExistServer(url()));
        ASSERT_TRUE(reference(2)->ExistServer(url()));
        EXPECT_EQ(fileEntry(a).description, c.description);
        EXPECT_EQ(fileEntry(a).record, jobRecord(*reference(1)));
        EXPECT_EQ(jobIdIn(a, second), c.secondId);
        EXPECT_EQ(fileEntry(b).description, QStringLiteral("Pump B"));
        EXPECT_EQ(fileEntry(b).record, jobRecord(*reference(2)));
        EXPECT_EQ(fileEntry(path(QStringLiteral("Plant.mcf"))).record, catalogRecord());
        EXPECT_EQ(m_prompts->questions().size(), 1);
        EXPECT_EQ(lastBox(), keptTextNotice(a, entryName(QStringLiteral("job"),
                                                          reference(1)->GetServer(url())->GetJobId(),
                                                          QStringLiteral("Pump A"))));
        EXPECT_EQ(m_prompts->heldAtBoxes, QList<bool>{false});
        EXPECT_EQ(leftFiles(), QStringList());
        EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
    }
}

// A document that could not tell what it last read or wrote of its file (none noted) compares
// nothing: its publication takes the file as changed, so another program's save during the upload
// keeps its text, records the entry, and a box says so.
TEST_F(PublishingTest, ADocumentThatCouldNotTellWhatItSawNeverWritesOverAnotherProgramsSave)
{
    SetUpPublishing();
    const QString file = path(QStringLiteral("Untold.mjf"));
    openJob(QStringLiteral("Untold.mjf"), QStringLiteral("Disk check"));
    m_document->NoteFileEntries(std::nullopt);
    m_prompts->clear();
    m_service.setAnswering([&](const QString &operation) {
        if (operation == QLatin1String("JobAdd")) {
            EXPECT_TRUE(savedElsewhere(file, retitled));
        }
    });
    publish(false);
    m_service.setAnswering({});
    const auto record = m_publishing.oJob->oJobServers()->GetServer(url());
    ASSERT_TRUE(record);
    EXPECT_EQ(fileEntry(file).description, QStringLiteral("Saved elsewhere: Disk check"));
    EXPECT_EQ(fileEntry(file).record, documentRecord());
    EXPECT_EQ(lastBox(), keptTextNotice(file, entryName(QStringLiteral("job"), record->GetJobId(),
                                                        QStringLiteral("Disk check"))));
    const QByteArray kept = readAll(file);
    EXPECT_FALSE(m_document->DocSave(false));
    EXPECT_EQ(readAll(file), kept);
    EXPECT_EQ(leftFiles(), QStringList());
}

// Another program writes into a marked job file as the pass saves it with the record a stopped
// publication left, while the pass looks at what it wrote: the pass cannot tell what it wrote, so
// its save after the job's failed upload takes the file as changed and leaves that program's text.
TEST_F(PublishingTest, AJobFileThePassCouldNotTellItWroteIsNotWrittenOverAfterAFailedUpload)
{
    SetUpPublishing();
    const QString a = path(QStringLiteral("A.mjf"));
    openJob(QStringLiteral("A.mjf"), QStringLiteral("Pump A"));
    failRename = EIO;
    EXPECT_THROW(m_publishing.NewJob(false), Com::ComError);
    failRename = 0;
    ASSERT_EQ(m_service.jobIds(), QList<qint32>{1});

    openCatalog({QStringLiteral("A.mjf")});
    m_syncJobsChecked = true;
    m_marked = {{1, a}};
    m_service.clearRecords();
    m_prompts->clear();
    const QByteArray note = "<!-- written by another program -->\n";
    int wrote = -1;
    stagedIn = QFile::encodeName(QFileInfo(m_home.path()).canonicalFilePath()).toStdString();
    afterStagedLook = [&](const std::string &staged) {
        wrote = TestSupport::inOtherProgram([&] {
            QFile file(QFile::decodeName(QByteArray::fromStdString(staged)));
            return file.open(QIODevice::Append) && file.write(note) == note.size() ? 0 : 1;
        });
    };
    m_service.injectFault(QStringLiteral("JobUpdate"), SyncFault::errorEnvelope(1002, QStringLiteral("No room"), {}));
    m_publishing.NewCatalog();
    afterStagedLook = {};
    EXPECT_EQ(wrote, 0);
    EXPECT_TRUE(operations().contains(QLatin1String("JobUpdate")));
    ASSERT_EQ(m_prompts->questions().size(), 1);
    EXPECT_TRUE(lastBox().endsWith(QStringLiteral(" frmSynchronization.UpdateJob() "))) << qPrintable(lastBox());
    // The file took the left record, and keeps that program's text.
    EXPECT_TRUE(readAll(a).endsWith(note)) << readAll(a).constData();
    EXPECT_TRUE(readAll(a).contains("<JobId>1</JobId>"));
    EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
}

// Another program publishes the open job to a second server, before its publication here or
// during its upload: the file keeps that server's record beside this one's, a box says that it
// keeps that program's text, and the document's next save, which would drop that record, leaves
// it so.
TEST_F(PublishingTest, ASecondServersRecordPublishedMeanwhileIsKept)
{
    SetUpPublishing();
    const QString second = QStringLiteral("http://second.example/");
    for (const bool duringUpload : {false, true}) {
        SCOPED_TRACE(duringUpload ? "during the upload" : "before the publication");
        const QString name = duringUpload ? QStringLiteral("During.mjf") : QStringLiteral("Before.mjf");
        const QString file = path(name);
        openJob(name, QStringLiteral("Disk check"));
        m_prompts->clear();
        if (duringUpload) {
            m_service.setAnswering([&](const QString &operation) {
                if (operation == QLatin1String("JobAdd")) {
                    EXPECT_TRUE(publishedElsewhere(file, second, 42));
                }
            });
        } else {
            ASSERT_TRUE(publishedElsewhere(file, second, 42));
        }
        publish(false);
        m_service.setAnswering({});
        const auto record = m_publishing.oJob->oJobServers()->GetServer(url());
        ASSERT_TRUE(record);
        EXPECT_EQ(jobIdIn(file, url()), record->GetJobId());
        EXPECT_EQ(jobIdIn(file, second), 42);
        EXPECT_EQ(lastBox(), keptTextNotice(file, entryName(QStringLiteral("job"), record->GetJobId(),
                                                           QStringLiteral("Disk check"))));
        expectNextSaveLeavesTheFile(file);
    }
}

// Another program moves the job file away, or deletes it, while it is uploaded: the upload goes
// through, a file moved keeps that program's text where it went, the record is written again at
// the file's name, a box says so once no record is held, and nothing is set aside or named.
TEST_F(PublishingTest, AFileMovedOrDeletedDuringItsUploadIsWrittenAgainAtItsName)
{
    SetUpPublishing();
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "moved away");
        const QString file = path(QStringLiteral("Disk.mjf"));
        const QString moved = path(QStringLiteral("Moved.mjf"));
        QFile::remove(moved);
        openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
        m_prompts->clear();
        m_prompts->heldAtBoxes.clear();
        const QByteArray logged = errorLog();
        QByteArray before;
        m_service.setAnswering([&](const QString &operation) {
            if (operation != QLatin1String("JobAdd"))
                return;
            before = readAll(file);
            EXPECT_EQ(TestSupport::inOtherProgram([&] {
                          const QByteArray from = QFile::encodeName(file);
                          return (deleted ? ::unlink(from.constData())
                                          : ::rename(from.constData(), QFile::encodeName(moved).constData()))
                                 == 0
                                     ? 0
                                     : 1;
                      }),
                      0);
        });
        publish(false);
        m_service.setAnswering({});
        const auto record = m_publishing.oJob->oJobServers()->GetServer(url());
        ASSERT_TRUE(record);
        EXPECT_EQ(m_service.jobIds().count(record->GetJobId()), 1);
        if (!deleted) {
            EXPECT_EQ(readAll(moved), before);
        }
        EXPECT_EQ(fileEntry(file).record, documentRecord());
        EXPECT_EQ(lastBox(), QStringLiteral("\"%1\" was moved or deleted by another program while it was published to "
                                            "%2: it is written again at its name, and records %3).")
                                 .arg(file, url(),
                                      entryName(QStringLiteral("job"), record->GetJobId(), QStringLiteral("Disk check"))));
        EXPECT_EQ(m_prompts->heldAtBoxes, QList<bool>{false});
        EXPECT_EQ(keptFiles(), QStringList());
        EXPECT_EQ(errorLog(), logged);
        EXPECT_TRUE(m_document->DocSave(false));
        EXPECT_EQ(leftFiles(), QStringList());
        EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
    }
}

// A file that a publication's record or a save has just put in place is held until the state of
// what was written is taken: another program that saves over it in that moment, given the file as
// it sees it then, is refused as the file held, and the file stays as this program wrote it.
TEST_F(PublishingTest, AFileJustPutInPlaceIsHeldUntilItsStateIsTaken)
{
    SetUpPublishing();
    for (const bool publication : {true, false}) {
        SCOPED_TRACE(publication ? "a publication's record put in place" : "a staged save");
        const QString file = path(publication ? QStringLiteral("Placed.mjf") : QStringLiteral("Saved.mjf"));
        openJob(QFileInfo(file).fileName(), QStringLiteral("Disk check"));
        int other = -1;
        renamedTo = QFile::encodeName(file).toStdString();
        afterRename = [&] {
            other = TestSupport::inOtherProgram([&] {
                const std::optional<Fs::SeenBytes> read = Fs::readSeen(file);
                if (!read)
                    return 2;
                const Fs::WriteResult result = Fs::writeAtomically(
                    file, [&](QIODevice &out) { return out.write(read->bytes) == read->bytes.size(); },
                    Fs::Expected::state(read->seen));
                return result.heldElsewhere() ? 0 : 1;
            });
        };
        const QByteArray before = readAll(file);
        if (publication)
            publish(false);
        else
            EXPECT_TRUE(m_document->DocSave(false));
        afterRename = {};
        EXPECT_EQ(other, 0);
        if (publication) {
            EXPECT_EQ(fileEntry(file).record, documentRecord());
        }
        // The document knows its file as it wrote it: its next save goes through.
        EXPECT_TRUE(m_document->DocSave(false));
        EXPECT_EQ(leftFiles(), QStringList());
    }
}

} // namespace
