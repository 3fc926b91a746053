// Publishing while another program holds a record or the journal, and the records stops left.
#include "tests/designer/server/PublishingFixture.h"

using namespace PublishingTesting;

namespace {

// No box is shown and no save of the document made while its pending record is held, so that
// another program publishing the same file never waits on a box left open here.
TEST_F(PublishingTest, NoBoxIsShownNorTheDocumentSavedWhileItsRecordIsHeld)
{
    SetUpPublishing();
    const struct {
        const char *when;
        bool catalog;
        const char *operation; // the upload that fails
    } cases[] = {
        {"a new job's upload fails", false, "JobAdd"},
        {"a job's update fails", false, "JobUpdate"},
        {"a new catalog's upload fails", true, "CatalogAdd"},
        {"a catalog's update fails", true, "CatalogUpdate"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        m_prompts->clear();
        const bool update = QByteArray(c.operation).endsWith("Update");
        if (c.catalog)
            openCatalog({});
        else
            openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
        if (update) {
            publish(false);
            ASSERT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
        }
        m_prompts->clear();
        m_prompts->heldAtBoxes.clear();
        m_service.injectFault(QLatin1String(c.operation), SyncFault::httpStatus(500));
        publish(update);
        m_service.clearFaults();
        EXPECT_EQ(m_prompts->questions().size(), 1);
        EXPECT_EQ(m_prompts->heldAtBoxes, QList<bool>{false});
    }
    // A record a stopped publication left is given to the document when the dialog opens: the
    // document's own save comes after the record is let go.
    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    const QByteArray sent = readAll(path(QStringLiteral("Disk.mjf")));
    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    writeFile(Fs::pendingFilePath(path(QStringLiteral("Disk.mjf")), url()), QString::fromUtf8(sent));
    m_heldAtSaves.clear();
    m_publishing.SettleDocument();
    EXPECT_EQ(m_heldAtSaves, QList<bool>{false});
    EXPECT_TRUE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>"));
    EXPECT_FALSE(QFileInfo::exists(Fs::pendingFilePath(path(QStringLiteral("Disk.mjf")), url())));
}

// Another program holds the job's pending record: each publication, and the dialog's opening,
// waits for it through the host instead of blocking, and cancelling that wait leaves the
// document, its file and the server as they were; waited for to the end, it goes on.
TEST_F(PublishingTest, AnotherProgramsRecordIsWaitedForAndCancellingLeavesEverythingAsItWas)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    const QByteArray file = readAll(path(QStringLiteral("Disk.mjf")));
    const QString record = jobRecord(*job->oJobServers());
    RecordHolder other(Fs::pendingFilePath(path(QStringLiteral("Disk.mjf")), url()));
    ASSERT_TRUE(other.holding());
    const struct {
        const char *what;
        std::function<void()> run;
    } cases[] = {
        {"an update", [&] { m_publishing.UpdateJob(false); }},
        {"a new publication", [&] {
             m_prompts->answerMsgBox(Outside::vbYes);
             m_publishing.NewJob(false);
         }},
        {"the dialog's opening", [&] { m_publishing.SettleDocument(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_service.clearRecords();
        m_prompts->clear();
        m_waitedFor.clear();
        c.run();
        EXPECT_EQ(m_waitedFor, QStringList{path(QStringLiteral("Disk.mjf"))});
        EXPECT_TRUE(m_holders.value(0).startsWith(QStringLiteral("PID %1").arg(other.pid()))) << qPrintable(m_holders.value(0));
        m_holders.clear();
        EXPECT_EQ(operations(), QStringList());
        EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
        EXPECT_EQ(jobRecord(*job->oJobServers()), record);
        EXPECT_EQ(readAll(path(QStringLiteral("Disk.mjf"))), file);
        EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
        EXPECT_FALSE(m_busy);
    }
    // Waited for until the other program lets it go.
    m_waitForRecord = [&](const std::function<bool()> &held) {
        // The holder is reaped on release, and its lock goes with it.
        other.release();
        return held();
    };
    m_service.clearRecords();
    m_waitedFor.clear();
    m_publishing.UpdateJob(false);
    EXPECT_EQ(operations(), QStringList{QStringLiteral("JobUpdate")});
    EXPECT_EQ(m_waitedFor.size(), 1);
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
}

// A record the user removed in the dialog (the document changed, not saved) is no publication by
// another program: New publishes the job as a new entry. A file another program published since
// the dialog read it is still refused, before anything is sent.
TEST_F(PublishingTest, OnlyAFileChangedSinceItWasReadIsRefusedAsPublishedElsewhere)
{
    SetUpPublishing();
    const struct {
        const char *when;
        bool elsewhere;
    } cases[] = {{"the record is removed here", false}, {"another program published the file", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        m_service.clearRecords();
        const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
        m_publishing.NewJob(false);
        const qint32 first = job->oJobServers()->GetServer(url())->GetJobId();
        // As the dialog opens.
        m_publishing.SettleDocument();
        m_service.clearRecords();
        m_prompts->clear();
        if (c.elsewhere) {
            const QByteArray published = readAll(path(QStringLiteral("Disk.mjf")));
            writeFile(path(QStringLiteral("Disk.mjf")),
                      QString::fromUtf8(published).replace(QStringLiteral("<JobId>%1</JobId>").arg(first),
                                                           QStringLiteral("<JobId>99</JobId>")));
            const Com::ComError error = TestSupport::errorOf([&] { m_publishing.UpdateJob(false); });
            EXPECT_TRUE(error.description().contains(QStringLiteral("by another program")))
                << qPrintable(error.description());
            EXPECT_EQ(operations(), QStringList());
            continue;
        }
        job->oJobServers()->DeleteServer(url());
        m_publishing.NewJob(false);
        EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
        EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
        ASSERT_TRUE(job->oJobServers()->ExistServer(url()));
        EXPECT_NE(job->oJobServers()->GetServer(url())->GetJobId(), first);
        EXPECT_TRUE(readAll(path(QStringLiteral("Disk.mjf")))
                        .contains(QStringLiteral("<JobId>%1</JobId>").arg(job->oJobServers()->GetServer(url())->GetJobId()).toUtf8()));
    }
}

// What stands where a job's pending record belongs and is no regular file is said, with the
// remedy, and nothing is sent; once it is removed, the job is published.
TEST_F(PublishingTest, APendingNameThatIsNoFileSaysWhatIsThereAndThatRemovingItLetsPublishingGoOn)
{
    SetUpPublishing();
    const struct {
        const char *what;
        std::function<bool(const QString &pending)> make;
    } cases[] = {
        {"a directory", [](const QString &pending) { return QDir().mkdir(pending); }},
        {"a FIFO", [](const QString &pending) { return ::mkfifo(QFile::encodeName(pending).constData(), 0600) == 0; }},
        {"a symbolic link", [&](const QString &pending) { return QFile::link(path(QStringLiteral("Other.mjf")), pending); }},
        {"a socket", [](const QString &pending) {
             return ::mknod(QFile::encodeName(pending).constData(), S_IFSOCK | 0600, 0) == 0;
         }},
    };
    writeFile(path(QStringLiteral("Other.mjf")), jobXml(QStringLiteral("Other")));
    int file = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Disk%1.mjf").arg(++file);
        openJob(name, QStringLiteral("Disk check"));
        const QString pending = Fs::pendingFilePath(path(name), url());
        ASSERT_TRUE(c.make(pending));
        m_service.clearRecords();
        const Com::ComError error = TestSupport::errorOf([&] { m_publishing.NewJob(false); });
        EXPECT_TRUE(error.description().contains(QStringLiteral("is %1,").arg(QLatin1String(c.what))))
            << qPrintable(error.description());
        EXPECT_TRUE(error.description().contains(QStringLiteral("Remove it to let publishing go on.")))
            << qPrintable(error.description());
        EXPECT_EQ(operations(), QStringList());
        ASSERT_TRUE(QDir().rmdir(pending) || QFile::remove(pending));
        m_publishing.NewJob(false);
        EXPECT_TRUE(readAll(path(name)).contains("<JobId>"));
    }
}

// Another program holds the job's pending record and then ends normally, by each way a
// publication ends: it lets go and leaves its file, renames its file over the job (its upload went
// through, for the same entry) or removes it; also as another user. The publication, and the
// dialog's opening, that waited for it go on by themselves, and the server holds one entry.
TEST_F(PublishingTest, AWaitForAnotherProgramsRecordEndsByItselfWhenTheOtherProgramEnds)
{
    SetUpPublishing();
    // Another user writes the folder where its record is.
    ASSERT_TRUE(TestSupport::handOver(m_home.path()));
    const struct {
        const char *what;
        bool update;
    } waits[] = {{"an update", true}, {"the dialog's opening", false}};
    int file = 0;
    for (const bool otherUser : {false, true}) {
        for (const auto &ending : RecordHolder::Endings) {
            for (const auto &wait : waits) {
                SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(QLatin1String(wait.what), QLatin1String(ending.name),
                                                              otherUser ? QStringLiteral("as another user")
                                                                        : QString())
                                 .toStdString());
                const QString name = QStringLiteral("Disk%1.mjf").arg(++file);
                const auto job = openJob(name, QStringLiteral("Disk check"));
                m_publishing.NewJob(false);
                const qint32 id = job->oJobServers()->GetServer(url())->GetJobId();
                const QByteArray published = readAll(path(name));
                const QString pending = Fs::pendingFilePath(path(name), url());
                RecordHolder other(pending, otherUser);
                ASSERT_TRUE(other.holding());
                // What the other program put in place: the job as published, under the same entry.
                if (ending.how == RecordHolder::Ending::RenameOver)
                    writeFile(pending, QString::fromUtf8(published));
                m_service.clearRecords();
                m_prompts->clear();
                m_waitedFor.clear();
                bool ended = false;
                bool wentOn = false;
                m_waitForRecord = [&](const std::function<bool()> &held) {
                    ended = other.end(ending.how, path(name));
                    wentOn = becomes(held);
                    return wentOn;
                };
                if (wait.update)
                    m_publishing.UpdateJob(false);
                else
                    m_publishing.SettleDocument();
                EXPECT_TRUE(ended);
                EXPECT_TRUE(wentOn);
                EXPECT_EQ(m_waitedFor.size(), 1);
                EXPECT_EQ(operations(), wait.update ? QStringList{QStringLiteral("JobUpdate")} : QStringList());
                EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
                EXPECT_EQ(m_service.jobIds().count(id), 1);
                EXPECT_EQ(job->oJobServers()->GetServer(url())->GetJobId(), id);
                EXPECT_TRUE(readAll(path(name)).contains(QStringLiteral("<JobId>%1</JobId>").arg(id).toUtf8()));
                EXPECT_FALSE(QFileInfo::exists(pending));
                EXPECT_FALSE(m_busy);
            }
        }
    }
    EXPECT_EQ(m_service.jobCount(), file);
}

// Two documents of one file: the one opened first still holds what it read when the other
// publishes the file. Publishing it then, as new or as an update, is refused before anything is
// sent, and the file keeps the other's entry; one that removed its record and was not saved goes
// ahead as new (OnlyAFileChangedSinceItWasReadIsRefusedAsPublishedElsewhere).
TEST_F(PublishingTest, ADocumentWhoseFileTheOtherDocumentPublishedSinceIsRefused)
{
    SetUpPublishing();
    const struct {
        const char *when;
        bool publishedBefore; // both documents read the file with a record of its first publication
        bool update;          // the one opened first publishes an update, else as new
    } cases[] = {
        {"new, on a file never published", false, false},
        {"new, on a file the other published again as new", true, false},
        {"an update, on a file the other published again as new", true, true},
    };
    int file = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        const QString name = QStringLiteral("Disk%1.mjf").arg(++file);
        writeFile(path(name), jobXml(QStringLiteral("Disk check")));
        if (c.publishedBefore) {
            openJob(name, QStringLiteral("Disk check"));
            m_publishing.NewJob(false);
        }
        const auto open = [&] {
            const auto document = std::make_shared<FileDocument>(path(name));
            return std::make_pair(document->job(), document);
        };
        const auto use = [&](const std::pair<std::shared_ptr<Castowe::cJob>, std::shared_ptr<FileDocument>> &document) {
            m_publishing.oJob = document.first;
            m_publishing.oDocument = document.second;
            m_document = document.second;
        };
        const auto first = open();
        const auto second = open();
        use(second);
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        m_publishing.NewJob(false);
        ASSERT_TRUE(m_prompts->questions().size() <= 1) << qPrintable(lastBox());
        const qint32 others = second.first->oJobServers()->GetServer(url())->GetJobId();
        const QByteArray published = readAll(path(name));
        const QList<qint32> entries = m_service.jobIds();

        use(first);
        // As the dialog opens.
        m_publishing.SettleDocument();
        m_service.clearRecords();
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        const Com::ComError error = TestSupport::errorOf([&] {
            if (c.update)
                m_publishing.UpdateJob(false);
            else
                m_publishing.NewJob(false);
        });
        EXPECT_TRUE(error.description().contains(QStringLiteral("by another program while it was open here")))
            << qPrintable(error.description());
        EXPECT_FALSE(operations().contains(QStringLiteral("JobAdd")));
        EXPECT_FALSE(operations().contains(QStringLiteral("JobUpdate")));
        EXPECT_EQ(m_service.jobIds(), entries);
        EXPECT_EQ(readAll(path(name)), published);
        EXPECT_TRUE(published.contains(QStringLiteral("<JobId>%1</JobId>").arg(others).toUtf8()));
        EXPECT_EQ(leftFiles(), QStringList());
    }
}

// A pending file that is well-formed but holds no job or catalog with a record for the server was
// written by no publication: it is named in the error log as damaged and set aside, and the
// publication, or the dialog's opening, goes on.
TEST_F(PublishingTest, APendingRecordWithoutAServerRecordIsNamedAsDamagedAndSetAside)
{
    SetUpPublishing();
    const struct {
        const char *what;
        QString record;
    } cases[] = {
        {"another element", QStringLiteral("<Notes><Note>left here</Note></Notes>")},
        {"a job without records", QStringLiteral("<JobDefinition><Definition><Type>SENSOR</Type></Definition></JobDefinition>")},
        {"a job with no record for the server", jobXml(QStringLiteral("Disk check"))},
        {"a catalog without records", QStringLiteral("<Catalog><Type>GENERAL</Type></Catalog>")},
    };
    int file = 0;
    for (const bool opening : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(c.what),
                                                       opening ? QStringLiteral("the dialog's opening")
                                                               : QStringLiteral("a new publication"))
                             .toStdString());
            const QString name = QStringLiteral("Disk%1.mjf").arg(++file);
            const auto job = openJob(name, QStringLiteral("Disk check"));
            const QString pending = Fs::pendingFilePath(path(name), url());
            writeFile(pending, c.record);
            const QByteArray logged = errorLog();
            m_service.clearRecords();
            m_prompts->clear();
            if (opening)
                m_publishing.SettleDocument();
            else
                m_publishing.NewJob(false);
            EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
            EXPECT_EQ(operations(), opening ? QStringList()
                                            : QStringList({QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
            EXPECT_EQ(job->oJobServers()->ExistServer(url()), !opening);
            const QString log = QString::fromUtf8(errorLog().mid(logged.size()));
            EXPECT_TRUE(log.contains(QStringLiteral("\"%1\"").arg(pending))) << qPrintable(log);
            EXPECT_TRUE(log.contains(QStringLiteral("is damaged"))) << qPrintable(log);
            EXPECT_FALSE(QFileInfo::exists(pending));
            const QStringList kept = QDir(m_home.path()).entryList(
                {QFileInfo(pending).completeBaseName() + QStringLiteral(".*.ilbkept")}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(QString::fromUtf8(readAll(QDir(m_home.path()).filePath(kept.first()))), c.record);
        }
    }
}


// A record a stop left pending for a file that holds another job now is named in the error log,
// on disk, before it is set aside. When the log cannot be written (its disk full), the
// publication stops before its upload with the system's reason, and nothing is set aside or
// closed; once it can, the entry is named on disk and its record kept. The line whose sync failed
// stays before it: the log is only ever added to.
TEST_F(PublishingTest, ALeftRecordIsNamedOnDiskBeforeItIsSetAsideAndALogThatCannotBeWrittenStopsThePublication)
{
    SetUpPublishing();
    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    failRename = EIO;
    EXPECT_THROW(m_publishing.NewJob(false), Com::ComError);
    failRename = 0;
    const QString pending = Fs::pendingFilePath(path(QStringLiteral("Disk.mjf")), url());
    const QByteArray left = readAll(pending);
    ASSERT_TRUE(left.contains("<JobId>1</JobId>"));
    const QByteArray name = QStringLiteral("job 1 on %1 (\"Disk check\"").arg(url()).toUtf8();

    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Pump check"));
    m_service.clearRecords();
    failLogSync = ENOSPC;
    const Com::ComError error = TestSupport::errorOf([&] { m_publishing.NewJob(false); });
    EXPECT_TRUE(error.description().contains(QLatin1String("No space left on device"))) << qPrintable(error.description());
    failLogSync = 0;
    EXPECT_FALSE(operations().contains(QStringLiteral("JobAdd")));
    EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
    EXPECT_EQ(readAll(pending), left);
    EXPECT_EQ(PublishingJournal(url()).openEntries()->size(), 1);

    m_publishing.NewJob(false);
    EXPECT_EQ(m_service.jobIds(), (QList<qint32>{1, 2}));
    EXPECT_EQ(errorLog().count(name), 2);
    EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
    QStringList kept = QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden);
    kept.removeIf([](const QString &file) { return !file.endsWith(QLatin1String(".ilbkept")); });
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readAll(path(kept.first())), left);
}

// The error log cannot be written (its disk full) as a look at the journal names an entry, and
// another program holds the journal when the entries settled before it are to be closed: giving
// up that wait (Close) still shows the log's error, never a quiet cancel. Once the log can be
// written, the entry is named on disk (after the line whose sync failed, which stays: the log is
// only ever added to) and the journal left empty.
TEST_F(PublishingTest, ALogThatCannotBeWrittenIsShownAlsoWhenTheWaitForTheJournalIsGivenUp)
{
    SetUpPublishing();
    // An entry under way in another publication, which the look at the journal as Other.mjf is
    // published leaves open, and the one after settles.
    const QString underWay = path(QStringLiteral(".under-way.ilbpending"));
    std::optional<RecordHolder> publication(std::in_place, underWay);
    ASSERT_TRUE(publication->holding());
    ASSERT_TRUE(PublishingJournal(url()).open(
        {underWay, path(QStringLiteral("Under.mjf")), QStringLiteral("under-way"), {}, 0, {}, {}}));
    // A record a stop left pending for Other.mjf, which holds another job since.
    openJob(QStringLiteral("Other.mjf"), QStringLiteral("Other"));
    failRename = EIO;
    EXPECT_THROW(m_publishing.NewJob(false), Com::ComError);
    failRename = 0;
    writeFile(path(QStringLiteral("Other.mjf")), jobXml(QStringLiteral("Changed")));
    publication.reset();
    ASSERT_EQ(PublishingJournal(url()).openEntries()->size(), 2);

    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    std::optional<RecordHolder> journalHolder;
    onLogSyncFailure = [&] { journalHolder.emplace(PublishingJournal(url()).path()); };
    failLogSync = ENOSPC;
    m_waitedFor.clear();
    const Com::ComError error = TestSupport::errorOf([&] { m_publishing.SettleDocument(); });
    failLogSync = 0;
    onLogSyncFailure = {};
    ASSERT_TRUE(journalHolder && journalHolder->holding());
    EXPECT_EQ(m_waitedFor.size(), 1);
    EXPECT_TRUE(error.description().startsWith(
        QLatin1String("The error log could not be written (No space left on device)")))
        << qPrintable(error.description());
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    journalHolder.reset();

    const QByteArray name = QStringLiteral("job 1 on %1 (\"Other\"").arg(url()).toUtf8();
    m_publishing.SettleDocument();
    EXPECT_EQ(errorLog().count(name), 2);
    EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
}

// Another program holding the journal of publications to the server is waited for as a record
// is, through the host (the window's events running): the dialog's opening and an update never
// block on it, and cancelling leaves everything as it was.
TEST_F(PublishingTest, AJournalAnotherProgramHoldsIsWaitedForThroughTheHost)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    const QByteArray file = readAll(path(QStringLiteral("Disk.mjf")));
    RecordHolder other(PublishingJournal(url()).path());
    ASSERT_TRUE(other.holding());
    const struct {
        const char *what;
        std::function<void()> run;
    } cases[] = {
        {"the dialog's opening", [&] { m_publishing.SettleDocument(); }},
        {"an update", [&] { m_publishing.UpdateJob(false); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_service.clearRecords();
        m_waitedFor.clear();
        m_holders.clear();
        c.run();
        EXPECT_EQ(m_waitedFor, QStringList{path(QStringLiteral("Disk.mjf"))});
        EXPECT_TRUE(m_holders.value(0).startsWith(QStringLiteral("PID %1").arg(other.pid()))) << qPrintable(m_holders.value(0));
        EXPECT_EQ(operations(), QStringList());
        EXPECT_EQ(readAll(path(QStringLiteral("Disk.mjf"))), file);
        EXPECT_FALSE(m_busy);
    }
    m_waitForRecord = [&](const std::function<bool()> &held) {
        other.release();
        return held();
    };
    m_service.clearRecords();
    m_publishing.UpdateJob(false);
    EXPECT_EQ(operations(), QStringList{QStringLiteral("JobUpdate")});
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
}

// Giving up the wait for the server's journal as a publication ends takes nothing back: the
// document is saved, and its entry, left open, is closed without a line by the next look at the
// journal, since the file records it.
TEST_F(PublishingTest, GivingUpTheJournalAsAPublicationEndsLeavesItsEntryToTheNext)
{
    SetUpPublishing();
    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    std::optional<RecordHolder> other;
    m_service.setAnswering([&](const QString &operation) {
        if (operation == QLatin1String("JobAdd"))
            other.emplace(PublishingJournal(url()).path());
    });
    m_publishing.NewJob(false);
    m_service.setAnswering({});
    ASSERT_TRUE(other && other->holding());
    EXPECT_EQ(m_waitedFor.size(), 1);
    EXPECT_EQ(m_document->saves, 1);
    EXPECT_EQ(m_syncJobs, 1);
    EXPECT_TRUE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>1</JobId>"));
    other.reset();
    EXPECT_EQ(PublishingJournal(url()).openEntries()->size(), 1);
    const QByteArray logged = errorLog();
    m_publishing.SettleDocument();
    EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
    EXPECT_EQ(errorLog(), logged);
}

// A journal of publications that cannot be opened (a folder stands at its name) stops the
// publication before anything is asked of the server, naming the system's reason: a job file's,
// a document never saved (which writes no journal entry of its own), and the settling alone.
// Nothing is written, saved or left beside the file.
TEST_F(PublishingTest, AJournalThatCannotBeOpenedStopsThePublicationBeforeItsUpload)
{
    SetUpPublishing();
    ASSERT_TRUE(QDir().mkpath(PublishingJournal(url()).path()));
    const QString reason =
        QStringLiteral("the journal of publications \"%1\" could not be opened: ").arg(PublishingJournal(url()).path());
    const struct {
        const char *what;
        bool saved;
        std::function<void()> run;
    } cases[] = {
        {"a job file's publication", true, [&] { m_publishing.NewJob(false); }},
        {"a document never saved", false, [&] { m_publishing.NewJob(false); }},
        {"the settling alone", true, [&] { m_publishing.SettleDocument(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
        if (!c.saved)
            m_document->setCaption(QStringLiteral("Job1"));
        const QByteArray file = readAll(path(QStringLiteral("Disk.mjf")));
        m_service.clearRecords();
        m_prompts->clear();
        const Com::ComError error = TestSupport::errorOf(c.run);
        EXPECT_TRUE(error.description().contains(reason)) << qPrintable(error.description());
        EXPECT_EQ(operations(), QStringList());
        EXPECT_TRUE(documentRecord().isEmpty());
        EXPECT_EQ(m_document->saves, 0);
        EXPECT_EQ(readAll(path(QStringLiteral("Disk.mjf"))), file);
        EXPECT_EQ(leftFiles(), QStringList());
        EXPECT_FALSE(m_busy);
    }
}

} // namespace
