// The publishing operations against the real synchronization service, without a window.
#include "tests/designer/server/PublishingFixture.h"

using namespace PublishingTesting;

namespace {

TEST_F(PublishingTest, AJobIsPublishedNewThenUpdatedWithItsRecordInTheTextSentAndSaved)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    // On a job with no record yet, no question is asked and exactly two requests go out in this
    // order: an id is fetched, then the job is added.
    m_publishing.NewJob(false);
    // Streaming lastBox() makes a failing check print the text of whatever box was shown.
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
    // Records are kept per server, so the job's record is looked up by the fixture's service URL.
    const auto record = job->oJobServers()->GetServer(url());
    ASSERT_TRUE(record);
    const qint32 id = record->GetJobId();
    // The fresh service hands out 1 as its first id, which the check of the stored definition
    // below relies on.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(record->GetServerId(), url());
    EXPECT_EQ(record->GetUser()->GetUsrId(), User);
    EXPECT_EQ(record->GetUser()->GetCompleteUserName(), QStringLiteral("Ruiz,Ana"));
    // The moment of a record is kept to whole seconds.
    const QDateTime published = Com::dateTimeOf(General::MergeDateTime(record->GetDate(), record->GetTime()));
    // Five seconds of slack covers both the truncation to whole seconds and the time the
    // publication itself took.
    EXPECT_LE(qAbs(published.secsTo(QDateTime::currentDateTime())), 5);
    // What the server holds and what the file holds both carry the new record.
    const QString stored = m_service.jobDefinition(id);
    EXPECT_TRUE(stored.contains(QStringLiteral("<JobId>1</JobId>"))) << qPrintable(stored);
    EXPECT_TRUE(stored.contains(url())) << qPrintable(stored);
    // Exactly one save: the record reaches the file through the document's own save.
    EXPECT_EQ(m_document->saves, 1);
    // The job is read back from disk into a new cJob, so that the comparison covers what was
    // written rather than the object in memory.
    const Castowe::cJob saved = [&] {
        Castowe::cJob file;
        file.SetJobNodeXML(rootOf(path(QStringLiteral("Disk.mjf"))));
        return file;
    }();
    EXPECT_EQ(jobRecord(*saved.oJobServers()), record->GetXMLNode().xml());
    // One refill, one job notice, and the busy flag cleared afterwards, all from this single
    // publication.
    EXPECT_EQ(m_refills, 1);
    EXPECT_EQ(m_syncJobs, 1);
    EXPECT_FALSE(m_busy);

    // Clearing the log makes operations() below list only what the update asks for.
    m_service.clearRecords();
    // The date and user are altered so that the checks below can show the update stamps a new date
    // and puts back the current user.
    record->SetDate(QStringLiteral("40000"));
    record->GetUser()->SetUsrId(QStringLiteral("someone"));
    m_publishing.UpdateJob(false);
    EXPECT_EQ(operations(), QStringList{QStringLiteral("JobUpdate")});
    const auto updated = job->oJobServers()->GetServer(url());
    EXPECT_EQ(updated->GetJobId(), id);
    EXPECT_NE(updated->GetDate(), QStringLiteral("40000"));
    EXPECT_EQ(updated->GetUser()->GetUsrId(), User);
    // The definition the server now holds carries the new date.
    EXPECT_TRUE(m_service.jobDefinition(id).contains(updated->GetDate()));
    EXPECT_EQ(m_document->saves, 2);
    EXPECT_EQ(m_syncJobs, 2);
    EXPECT_FALSE(m_busy);
}

TEST_F(PublishingTest, ADocumentNeverSavedIsPublishedWithNoFileWrittenForIt)
{
    SetUpPublishing();
    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    // A new document's caption is its name, not a path: its own save asks where it goes.
    m_document->setCaption(QStringLiteral("Job1"));
    // Hidden entries are listed too, so that any file created in the folder, temporary or pending,
    // would show up as a difference.
    const auto entries = [] { return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QStringList before = entries();
    m_publishing.NewJob(false);
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
    // The document's save is still called once, yet the folder listing must stay exactly as it
    // was.
    EXPECT_EQ(m_document->saves, 1);
    EXPECT_EQ(entries(), before);
}

TEST_F(PublishingTest, NewOnAPublishedJobAsksFirstAndPutsThePreviousRecordBackWhenTheServerFails)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    // The record and the file bytes are snapshotted after the first publication, to be compared
    // after each refusal or failure.
    const QString published = jobRecord(*job->oJobServers());
    const QByteArray file = readAll(path(QStringLiteral("Disk.mjf")));
    m_service.clearRecords();

    // No: nothing is asked of the server.
    m_prompts->clear();
    // The queued answer is consumed by the next message box, here the question asked because the
    // job already has a record.
    m_prompts->answerMsgBox(Outside::vbNo);
    m_publishing.NewJob(false);
    // Answering No stops before any request reaches the server.
    EXPECT_TRUE(operations().isEmpty());
    EXPECT_EQ(m_prompts->questions().size(), 1);
    EXPECT_EQ(m_prompts->questions().first().prompt, QStringLiteral("Publish it as a new job?"));
    EXPECT_EQ(m_prompts->questions().first().buttons, Outside::vbYesNo);
    EXPECT_EQ(m_prompts->questions().first().title, QStringLiteral("Halvane"));
    EXPECT_EQ(jobRecord(*job->oJobServers()), published);

    // Yes, and each failing request: the record is as before, nothing saved, the failure shown.
    for (const char *operation : {"JobGetNewJobId", "JobAdd"}) {
        m_prompts->clear();
        m_service.injectFault(QLatin1String(operation),
                              SyncFault::errorEnvelope(1010, QStringLiteral("The store is closed"), QStringLiteral("Store")));
        m_prompts->answerMsgBox(Outside::vbYes);
        m_publishing.NewJob(false);
        m_service.clearFaults();
        EXPECT_EQ(jobRecord(*job->oJobServers()), published) << operation;
        EXPECT_EQ(job->oJobServers()->GetServersAsCollection().size(), 1) << operation;
        EXPECT_EQ(readAll(path(QStringLiteral("Disk.mjf"))), file) << operation;
        // Two boxes are shown: the Yes/No question, then the error.
        ASSERT_EQ(m_prompts->questions().size(), 2) << operation;
        const auto &box = m_prompts->questions().last();
        EXPECT_EQ(box.buttons, Outside::vbCritical);
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Error: 0\rDescription: The store is closed")))
            << qPrintable(box.prompt);
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("\rSource: Store"))) << qPrintable(box.prompt);
        // The error box ends with a label naming the operation that failed.
        EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" frmSynchronization.NewJob() "))) << qPrintable(box.prompt);
        // The job notice count stays at the one from the first publication: a failed one raises
        // none.
        EXPECT_EQ(m_syncJobs, 1);
        EXPECT_FALSE(m_busy);
    }
}

TEST_F(PublishingTest, AFailedFirstPublicationOfAJobIsShownAndLeavesNoRecord)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    for (const char *operation : {"JobGetNewJobId", "JobAdd"}) {
        m_prompts->clear();
        // An HTTP 500 is injected into each request in turn on a job with no record.
        m_service.injectFault(QLatin1String(operation), SyncFault::httpStatus(500));
        m_publishing.NewJob(false);
        m_service.clearFaults();
        EXPECT_FALSE(job->oJobServers()->ExistServer(url())) << operation;
        // Only the error box is shown; no question is asked because the job has no record yet.
        ASSERT_EQ(m_prompts->questions().size(), 1) << operation;
        EXPECT_TRUE(lastBox().endsWith(QStringLiteral(" frmSynchronization.NewJob() "))) << qPrintable(lastBox());
        EXPECT_TRUE(lastBox().contains(QStringLiteral("cSynchronize."))) << qPrintable(lastBox());
    }
    // Neither failed attempt saved the document or raised a job notice.
    EXPECT_EQ(m_document->saves, 0);
    EXPECT_EQ(m_syncJobs, 0);
}

TEST_F(PublishingTest, AFailedUpdateGivesTheRecordItsPreviousValues)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    const auto record = job->oJobServers()->GetServer(url());
    // The record is changed before the snapshot, so the failed update must restore these changed
    // values, not the ones from publication.
    record->SetDate(QStringLiteral("40000"));
    record->SetTime(QStringLiteral("5"));
    record->GetUser()->SetUsrId(QStringLiteral("someone"));
    const QString before = jobRecord(*job->oJobServers());
    m_prompts->clear();
    m_service.injectFault(QStringLiteral("JobUpdate"), SyncFault::soapFault(QStringLiteral("Busy")));
    m_publishing.UpdateJob(false);
    EXPECT_EQ(jobRecord(*job->oJobServers()), before);
    EXPECT_EQ(m_prompts->questions().size(), 1);
    EXPECT_TRUE(lastBox().endsWith(QStringLiteral(" frmSynchronization.UpdateJob() "))) << qPrintable(lastBox());
    // The one save is from the first publication; the failed update saves nothing.
    EXPECT_EQ(m_document->saves, 1);
    EXPECT_EQ(m_syncJobs, 1);
}

TEST_F(PublishingTest, ACatalogIsPublishedWithItsMarkedJobsNewThenUpdated)
{
    SetUpPublishing();
    writeFile(path(QStringLiteral("A.mjf")), jobXml(QStringLiteral("Pump A")));
    writeFile(path(QStringLiteral("B.mjf")), jobXml(QStringLiteral("Pump B")));
    writeFile(path(QStringLiteral("C.mjf")), jobXml(QStringLiteral("Pump C")));
    // The unmarked file's bytes are kept to show that the pass never writes it.
    const QByteArray unmarked = readAll(path(QStringLiteral("C.mjf")));
    const auto catalog = openCatalog({QStringLiteral("A.mjf"), QStringLiteral("B.mjf"), QStringLiteral("C.mjf")});
    // With jobs synced, the catalog's marked jobs are published before the catalog itself.
    m_syncJobsChecked = true;
    // Catalog positions 1 and 2 are marked with files A and B; position 3 (C) is left out.
    m_marked = {{1, path(QStringLiteral("A.mjf"))}, {2, path(QStringLiteral("B.mjf"))}};

    m_publishing.NewCatalog();
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    // Each marked job is fetched an id and added, in marking order, and only then the catalog.
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                         QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                         QStringLiteral("CatalogGetNewCatId"), QStringLiteral("CatalogAdd")}));
    EXPECT_EQ(m_service.jobCount(), 2);
    // For each marked file, the record on disk must match the catalog's reference to it, and the
    // server's definition must carry that record's date.
    const auto checkJobs = [&] {
        for (int i = 0; i < 2; ++i) {
            const QString file = path(i == 0 ? QStringLiteral("A.mjf") : QStringLiteral("B.mjf"));
            Castowe::cJob job;
            job.SetJobNodeXML(rootOf(file));
            const QString record = jobRecord(*job.oJobServers());
            ASSERT_FALSE(record.isEmpty()) << qPrintable(file);
            // Catalog positions are 1-based, hence i + 1.
            EXPECT_EQ(jobRecord(*catalog->oJobsCatalog()->GetJob(i + 1)->oJobServers()), record);
            EXPECT_TRUE(m_service.jobDefinition(job.oJobServers()->GetServer(url())->GetJobId()).contains(
                job.oJobServers()->GetServer(url())->GetDate()));
        }
    };
    checkJobs();
    // The unmarked reference gains no record for this server.
    EXPECT_FALSE(catalog->oJobsCatalog()->GetJob(3)->oJobServers()->ExistServer(url()));
    EXPECT_EQ(readAll(path(QStringLiteral("C.mjf"))), unmarked);
    const auto record = catalog->oCatalogServers()->GetServer(url());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetCatalogId(), 1);
    EXPECT_EQ(record->GetOrganizationsAsCollection().size(), 1);
    const QString stored = m_service.catalogDefinition(1);
    EXPECT_TRUE(stored.contains(QStringLiteral("<CatalogId>1</CatalogId>"))) << qPrintable(stored);
    EXPECT_TRUE(stored.contains(QStringLiteral("ORG1"))) << qPrintable(stored);
    EXPECT_EQ(stored.count(QStringLiteral("<JobId>")), 2) << qPrintable(stored);
    EXPECT_EQ(m_document->saves, 1);
    // The catalog file on disk holds the new catalog id as well.
    EXPECT_TRUE(QString::fromUtf8(readAll(path(QStringLiteral("Plant.mcf")))).contains(QStringLiteral("<CatalogId>1</CatalogId>")));
    EXPECT_EQ(m_syncJobs, 1);
    EXPECT_FALSE(m_publishing.JobsPublished);

    // Again: both jobs are updated, the catalog too.
    m_service.clearRecords();
    // The jobs already hold records now, so the pass updates them instead of adding them.
    m_publishing.UpdateCatalog();
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobUpdate"), QStringLiteral("JobUpdate"),
                                         QStringLiteral("CatalogUpdate")}));
    checkJobs();
    EXPECT_EQ(m_document->saves, 2);
    EXPECT_EQ(m_syncJobs, 2);

    // Unchecked, the job files are left alone and no job notice is raised.
    m_service.clearRecords();
    // With syncing unchecked, only the catalog is updated.
    m_syncJobsChecked = false;
    const QByteArray a = readAll(path(QStringLiteral("A.mjf")));
    m_publishing.UpdateCatalog();
    EXPECT_EQ(operations(), QStringList{QStringLiteral("CatalogUpdate")});
    EXPECT_EQ(readAll(path(QStringLiteral("A.mjf"))), a);
    // The job notice count stays at 2: no job was touched in this pass.
    EXPECT_EQ(m_syncJobs, 2);
    EXPECT_FALSE(m_busy);
}

// A file marked twice is read back as the pass left it (published once, then updated), and each
// of its references takes the record of its own turn; a pass ended by a faulty file still leaves
// the files it saved before with their records.
TEST_F(PublishingTest, ThePassReadsBackWhatItSavedAndKeepsItsSavesWhenAFileFails)
{
    SetUpPublishing();
    writeFile(path(QStringLiteral("A.mjf")), jobXml(QStringLiteral("Pump A")));
    // The same file is referenced twice, so the pass meets it a second time after saving it.
    const auto twice = openCatalog({QStringLiteral("A.mjf"), QStringLiteral("A.mjf")});
    m_syncJobsChecked = true;
    m_marked = {{1, path(QStringLiteral("A.mjf"))}, {2, path(QStringLiteral("A.mjf"))}};
    // The update is stamped in a later second than the first publication, so that their records differ.
    QString added;
    // The hook runs at each request. On JobAdd it keeps the definition just added, then waits for
    // the clock to reach the next second, since records hold whole seconds only.
    m_service.setAnswering([&](const QString &operation) {
        if (operation != QLatin1String("JobAdd"))
            return;
        added = m_service.jobDefinition(1);
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        EXPECT_TRUE(becomes([&] { return QDateTime::currentSecsSinceEpoch() > second; }));
    });
    m_publishing.NewCatalog();
    // An empty hook removes the waiting for the rest of the test.
    m_service.setAnswering({});
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    // The second reference gets JobUpdate rather than a second add, because the file was read back
    // with the record the first turn gave it.
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                         QStringLiteral("JobUpdate"), QStringLiteral("CatalogGetNewCatId"),
                                         QStringLiteral("CatalogAdd")}));
    const auto recordIn = [&](const Xml::Node &root) {
        Castowe::cJob job;
        job.SetJobNodeXML(root);
        return jobRecord(*job.oJobServers());
    };
    // An empty string stands for a definition that did not parse.
    const auto recordSent = [&](const QString &definition) {
        Xml::Document sent;
        return sent.loadXML(definition) ? recordIn(sent.documentElement()) : QString();
    };
    const QString record = recordIn(rootOf(path(QStringLiteral("A.mjf"))));
    ASSERT_FALSE(record.isEmpty());
    EXPECT_EQ(recordSent(m_service.jobDefinition(1)), record);
    const QString published = recordSent(added);
    ASSERT_FALSE(published.isEmpty());
    // The two records differ only because of the wait in the hook.
    EXPECT_NE(published, record);
    // Each reference keeps the record of its own turn: the first the publication, the second the
    // update.
    EXPECT_EQ(jobRecord(*twice->oJobsCatalog()->GetJob(1)->oJobServers()), published);
    EXPECT_EQ(jobRecord(*twice->oJobsCatalog()->GetJob(2)->oJobServers()), record);

    writeFile(path(QStringLiteral("B.mjf")), jobXml(QStringLiteral("Pump B")));
    // C is left unclosed, so it cannot be parsed.
    writeFile(path(QStringLiteral("C.mjf")), QStringLiteral("<JobDefinition>"));
    openCatalog({QStringLiteral("B.mjf"), QStringLiteral("C.mjf")});
    m_marked = {{1, path(QStringLiteral("B.mjf"))}, {2, path(QStringLiteral("C.mjf"))}};
    EXPECT_THROW(m_publishing.NewCatalog(), Com::ComError);
    Castowe::cJob first;
    first.SetJobNodeXML(rootOf(path(QStringLiteral("B.mjf"))));
    // B was saved before C was reached, and it keeps its record after the pass throws.
    EXPECT_TRUE(first.oJobServers()->ExistServer(url()));
    // Nothing staged or pending is left beside the files.
    EXPECT_EQ(leftFiles(), QStringList());
}

TEST_F(PublishingTest, AJobWhoseFirstPublicationFailsInThePassIsShownAndThePassGoesOn)
{
    SetUpPublishing();
    writeFile(path(QStringLiteral("A.mjf")), jobXml(QStringLiteral("Pump A")));
    const auto catalog = openCatalog({QStringLiteral("A.mjf")});
    m_syncJobsChecked = true;
    m_marked = {{1, path(QStringLiteral("A.mjf"))}};
    // Only the job's add fails; the catalog requests are left to succeed.
    m_service.injectFault(QStringLiteral("JobAdd"), SyncFault::errorEnvelope(1002, QStringLiteral("No room"), {}));
    // The pass does not throw: the job's failure is shown in a box and the catalog goes out.
    m_publishing.NewCatalog();
    ASSERT_EQ(m_prompts->questions().size(), 1);
    EXPECT_TRUE(lastBox().endsWith(QStringLiteral(" frmSynchronization.NewJob() "))) << qPrintable(lastBox());
    // The catalog went out all the same; the reference keeps no record of the job.
    EXPECT_TRUE(catalog->oCatalogServers()->ExistServer(url()));
    EXPECT_EQ(m_service.catalogCount(), 1);
    EXPECT_FALSE(catalog->oJobsCatalog()->GetJob(1)->oJobServers()->ExistServer(url()));
    EXPECT_EQ(m_syncJobs, 1);
}

TEST_F(PublishingTest, ACatalogOperationEndedByAFaultyJobFileKeepsTheCatalogsRecords)
{
    SetUpPublishing();
    // Two faulty files: one unparsable, one that parses but holds no job definition, each with a
    // fragment its error must contain.
    const struct {
        const char *content;
        const char *message;
    } cases[] = {
        {"<JobDefinition><Definition>", "DOM : "},
        {"<Catalog/>", "holds no job definition"},
    };
    for (const auto &c : cases) {
        writeFile(path(QStringLiteral("A.mjf")), QLatin1String(c.content));
        const auto catalog = openCatalog({QStringLiteral("A.mjf")});
        // First the catalog is published alone, so that it has a record to protect.
        m_syncJobsChecked = false;
        m_publishing.NewCatalog();
        const QString published = catalogRecord();
        ASSERT_FALSE(published.isEmpty());
        m_service.clearRecords();
        m_syncJobsChecked = true;
        m_marked = {{1, path(QStringLiteral("A.mjf"))}};
        // Turn 0 publishes the catalog as new, answering Yes to the question its existing record
        // raises; turn 1 updates it.
        for (int operation = 0; operation < 2; ++operation) {
            m_prompts->clear();
            if (operation == 0)
                m_prompts->answerMsgBox(Outside::vbYes);
            try {
                if (operation == 0)
                    m_publishing.NewCatalog();
                else
                    m_publishing.UpdateCatalog();
                // Reaching here means nothing was thrown for the faulty file.
                ADD_FAILURE() << c.content;
            } catch (const Com::ComError &error) {
                EXPECT_TRUE(error.description().contains(QLatin1String(c.message))) << qPrintable(error.description());
                EXPECT_TRUE(error.source().contains(QStringLiteral(" frmSynchronization.SyncJobsCatalog() ")))
                    << qPrintable(error.source());
            }
            // After the error, the catalog keeps exactly the record it had, and no second one.
            EXPECT_EQ(catalogRecord(), published) << c.content << operation;
            EXPECT_EQ(catalog->oCatalogServers()->GetServersAsCollection().size(), 1);
            EXPECT_FALSE(m_busy);
        }
        EXPECT_EQ(readAll(path(QStringLiteral("A.mjf"))), QByteArray(c.content));
        // Neither turn sent any request: the faulty file stops the operation before the server is
        // asked.
        EXPECT_TRUE(operations().isEmpty());
    }
}

TEST_F(PublishingTest, AFailedCatalogUploadPutsTheCatalogsRecordBack)
{
    SetUpPublishing();
    // An empty catalog keeps the upload the only step that can fail.
    const auto catalog = openCatalog({});
    m_publishing.NewCatalog();
    const auto record = catalog->oCatalogServers()->GetServer(url());
    // The changed date is what a failed attempt must leave in place.
    record->SetDate(QStringLiteral("40000"));
    const QString before = catalogRecord();
    const struct {
        const char *operation;
        bool isNew;
        const char *label;
    } cases[] = {{"CatalogGetNewCatId", true, " frmSynchronization.NewCatalog() "},
                 {"CatalogAdd", true, " frmSynchronization.NewCatalog() "},
                 {"CatalogUpdate", false, " frmSynchronization.UpdateCatalog() "}};
    for (const auto &c : cases) {
        m_prompts->clear();
        // Each catalog request is failed in turn with the service's drop fault.
        m_service.injectFault(QLatin1String(c.operation), SyncFault::drop());
        if (c.isNew) {
            m_prompts->answerMsgBox(Outside::vbYes);
            m_publishing.NewCatalog();
        } else {
            m_publishing.UpdateCatalog();
        }
        m_service.clearFaults();
        EXPECT_EQ(catalogRecord(), before) << c.operation;
        EXPECT_TRUE(lastBox().endsWith(QLatin1String(c.label))) << qPrintable(lastBox());
        // Only the first publication saved the document.
        EXPECT_EQ(m_document->saves, 1);
        EXPECT_FALSE(m_busy);
    }
    // A failed upload may have reached the server: what it left is settled by the next publication.
    EXPECT_FALSE(leftFiles().isEmpty());
    m_publishing.UpdateCatalog();
    EXPECT_EQ(leftFiles(), QStringList());
    // The server holds the id the catalog's record ends up with.
    EXPECT_TRUE(m_service.catalogIds().contains(catalog->oCatalogServers()->GetServer(url())->GetCatalogId()));
}

TEST_F(PublishingTest, APublicationAloneFirstGivesTheFileTheRecordAStoppedOneLeftWhenTheServerHoldsIt)
{
    SetUpPublishing();
    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    // The file as the first publication left it, with id 1, is the base of each pending file
    // written below.
    const QByteArray sent = readAll(path(QStringLiteral("Disk.mjf")));
    ASSERT_TRUE(sent.contains("<JobId>1</JobId>"));
    // As a stop before the file's pending record took its place leaves it; then one whose upload
    // never reached the server.
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    const QString pending = Fs::pendingFilePath(path(QStringLiteral("Disk.mjf")), url());
    // Id 1 is a job the server holds; id 7 is one it does not.
    for (const char *id : {"1", "7"}) {
        writeFile(pending, QString::fromUtf8(sent).replace(QStringLiteral("<JobId>1</JobId>"),
                                                          QStringLiteral("<JobId>%1</JobId>").arg(QLatin1String(id))));
        m_service.clearRecords();
        m_prompts->clear();
        // No declines the question, so only the lookup of the pending record reaches the server.
        m_prompts->answerMsgBox(Outside::vbNo);

        // Published as new again: the job's record is found first, so that the question is asked.
        m_publishing.NewJob(false);
        // Only JobGetOne is sent: the pending record is checked against the server before the
        // question.
        EXPECT_EQ(operations(), QStringList{QStringLiteral("JobGetOne")});
        EXPECT_EQ(lastBox(), QStringLiteral("Publish it as a new job?"));
        ASSERT_TRUE(job->oJobServers()->ExistServer(url()));
        // In both turns the job ends with id 1, and the pending file is gone.
        EXPECT_EQ(job->oJobServers()->GetServer(url())->GetJobId(), 1);
        EXPECT_TRUE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>1</JobId>"));
        EXPECT_EQ(leftFiles(), QStringList());
        // No second job was created on the server.
        EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
    }
}

// Writing the pending record fails (a read-only job file, a full disk) during "Publish as new"
// on a published job or an Update: nothing is sent, the job's records are exactly as they were
// and the file untouched, and the error names the system's reason.
TEST_F(PublishingTest, APendingRecordThatCannotBeWrittenLeavesTheJobsRecordsAsTheyWere)
{
    SetUpPublishing();
    const struct {
        const char *when;
        bool isNew;
        bool readOnly;
        const char *says;
    } cases[] = {
        {"new, read-only", true, true, "read-only"},
        {"new, disk full", true, false, "No space left on device"},
        {"update, read-only", false, true, "read-only"},
        {"update, disk full", false, false, "No space left on device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
        m_publishing.NewJob(false);
        const auto record = job->oJobServers()->GetServer(url());
        ASSERT_TRUE(record);
        record->SetDate(QStringLiteral("40000"));
        record->SetTime(QStringLiteral("5"));
        record->GetUser()->SetUsrId(QStringLiteral("someone"));
        // Saving writes the changed record into the file, so the snapshots below match what is on
        // disk.
        m_document->DocSave(false);
        const QString before = jobRecord(*job->oJobServers());
        const QByteArray file = readAll(path(QStringLiteral("Disk.mjf")));
        const int jobs = m_service.jobCount();
        m_service.clearRecords();
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
        // Mode 0444 makes the job file read-only; otherwise the fixture's hook makes the data sync
        // fail with ENOSPC.
        if (c.readOnly)
            ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("Disk.mjf"))).constData(), 0444), 0);
        else
            failDataSync = ENOSPC;
        // Caught here to read the message: it must name the system's reason.
        try {
            if (c.isNew)
                m_publishing.NewJob(false);
            else
                m_publishing.UpdateJob(false);
            ADD_FAILURE() << "published";
        } catch (const Com::ComError &error) {
            EXPECT_TRUE(error.description().contains(QLatin1String(c.says))) << qPrintable(error.description());
        }
        // The hook and the file mode are reset before the checks, so that later cases and the
        // cleanup can write the file.
        failDataSync = 0;
        ::chmod(QFile::encodeName(path(QStringLiteral("Disk.mjf"))).constData(), 0644);
        EXPECT_EQ(jobRecord(*job->oJobServers()), before);
        EXPECT_EQ(job->oJobServers()->GetServersAsCollection().size(), 1);
        EXPECT_EQ(readAll(path(QStringLiteral("Disk.mjf"))), file);
        // Nothing was uploaded, and the server's job count is unchanged.
        EXPECT_FALSE(operations().contains(QStringLiteral("JobAdd")));
        EXPECT_FALSE(operations().contains(QStringLiteral("JobUpdate")));
        EXPECT_EQ(m_service.jobCount(), jobs);
        EXPECT_EQ(leftFiles(), QStringList());
        EXPECT_FALSE(m_busy);
    }
}

// The record cannot be put in place after a good upload: it stays pending, and the next
// publication gives the file the entry the server holds instead of making a second one.
TEST_F(PublishingTest, ARecordThatCannotBePutInPlaceStaysPendingForTheNextPublication)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    // The fixture's hook makes the rename that puts the record in place fail with EIO after the
    // upload has gone through.
    failRename = EIO;
    EXPECT_THROW(m_publishing.NewJob(false), Com::ComError);
    failRename = 0;
    // The server holds the job, but the file has no id and the pending record stays beside it.
    EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
    EXPECT_FALSE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>"));
    EXPECT_FALSE(leftFiles().isEmpty());

    // The update finds the pending record and gives the file the server's entry, without adding a
    // second job.
    m_publishing.UpdateJob(false);
    EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
    EXPECT_TRUE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>1</JobId>"));
    EXPECT_EQ(leftFiles(), QStringList());
}

// A job whose file name takes all the room a name has is saved and published all the same.
TEST_F(PublishingTest, AJobWhoseNameFillsTheFoldersLimitIsPublished)
{
    SetUpPublishing();
    // 255 is the usual filename limit (NAME_MAX) on Linux filesystems; 234 is a length below it.
    for (const int length : {234, 255}) {
        SCOPED_TRACE(length);
        // Four characters are taken off the length for the ".mjf" suffix.
        const QString name = QString(length - 4, QLatin1Char('j')) + QStringLiteral(".mjf");
        openJob(name, QStringLiteral("Long name"));
        m_publishing.NewJob(false);
        EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
        EXPECT_TRUE(readAll(path(name)).contains("<JobId>")) << length;
        EXPECT_EQ(leftFiles(), QStringList());
        m_prompts->clear();
    }
    // Each length produced its own job on the server.
    EXPECT_EQ(m_service.jobCount(), 2);
}

} // namespace
