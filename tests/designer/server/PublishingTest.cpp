// The publishing operations against the real synchronization service, without a window.
#include "designer/server/Publishing.h"
#include "designer/server/PublishingJournal.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/DateTimeParts.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/cDocument.h"
#include "model/cCatalog.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cJobsCatalog.h"
#include "platform/com/DateValue.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/PendingFile.h"
#include "platform/fs/SeenFile.h"
#include "platform/fs/StagedFile.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/ErrorLogger.h"
#include "platform/xml/Dom.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/designer/server/FileDocument.h"
#include "tests/designer/server/RecordHolder.h"
#include "tests/support/ChildCode.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/Unprivileged.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::FileDocument;
using TestSupport::SyncFault;

namespace {

// Failures injected into this program's next rename or next data sync: the errno it fails with
// (0 for none). Taken by the first such call once set.
std::atomic<int> failRename{0};
std::atomic<int> failDataSync{0};
// Run once, by the first rename onto `renamedTo` once set, after it.
std::string renamedTo;
std::function<void()> afterRename;
// The same for every data sync of an error log (a file ending in ".Log") for as long as it is set.
std::atomic<int> failLogSync{0};
// Run once, by the first data sync of an error log that fails, before it returns.
std::function<void()> onLogSyncFailure;
// Run once, by the first sync (fsync) of the folder or file at `syncedPath` (its path with no
// link in it) once set, after it.
std::string syncedPath;
std::function<void()> afterSync;

// The path of what `fd` is open on.
std::string openedAt(int fd)
{
    char link[PATH_MAX] = {};
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(fdPath.c_str(), link, sizeof link - 1);
    return length > 0 ? std::string(link, size_t(length)) : std::string();
}

bool isErrorLog(int fd)
{
    return std::string_view(openedAt(fd)).ends_with(".Log");
}

} // namespace

extern "C" int rename(const char *from, const char *to)
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "rename"));
    if (const int error = failRename.exchange(0)) {
        errno = error;
        return -1;
    }
    const int renamed = real(from, to);
    if (renamed == 0 && afterRename && renamedTo == to) {
        const int renameErrno = errno;
        std::exchange(afterRename, {})();
        errno = renameErrno;
    }
    return renamed;
}

extern "C" int fdatasync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (const int error = failDataSync.exchange(0)) {
        errno = error;
        return -1;
    }
    if (const int error = failLogSync.load(); error != 0 && isErrorLog(fd)) {
        if (onLogSyncFailure)
            std::exchange(onLogSyncFailure, {})();
        errno = error;
        return -1;
    }
    return real(fd);
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    const int synced = real(fd);
    if (afterSync && openedAt(fd) == syncedPath) {
        const int error = errno;
        std::exchange(afterSync, {})();
        errno = error;
    }
    return synced;
}

namespace {

const QString User = QStringLiteral("ana");
const QString Password = QStringLiteral("s3cret-pw");

QString description(const QString &text)
{
    return QStringLiteral("<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
                          "<Description><![CDATA[%1]]></Description></Language></Languages></Description>")
        .arg(text);
}

QString jobXml(const QString &text)
{
    return QStringLiteral("<JobDefinition><Definition><Type><![CDATA[SENSOR]]></Type><SubType><![CDATA[SCRIPT]]>"
                          "</SubType><ExecutionEngine/><Properties>%1</Properties><Synchronize><Servers/>"
                          "</Synchronize></Definition><FreeDefinition><Sensor/></FreeDefinition></JobDefinition>")
        .arg(description(text));
}

// A catalog "Plant" of these job references.
QString catalogXml(const QString &references)
{
    return QStringLiteral("<Catalog><Type><![CDATA[GENERAL]]></Type><FileName/><Properties>%1</Properties>"
                          "<Documentation><Languages/></Documentation><Profiles/><JobsCatalog>%2</JobsCatalog>"
                          "<Synchronize><Servers/></Synchronize></Catalog>")
        .arg(description(QStringLiteral("Plant")), references);
}

// What another program's save changes in a job or a catalog: its description "X" becomes
// "Saved elsewhere: X".
QString retitled(QString text)
{
    return text.replace(QStringLiteral("<Description><![CDATA["),
                        QStringLiteral("<Description><![CDATA[Saved elsewhere: "));
}

// Another program's save of the file at `path` (TestSupport::SaveEdited), in a child process of
// its own; whether it wrote the file.
bool savedElsewhere(const QString &path, const std::function<QString(QString)> &edit)
{
    return TestSupport::inOtherProgram([&] { return TestSupport::SaveEdited(path, edit) ? 0 : 1; }) == 0;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QByteArray errorLog()
{
    return readAll(Outside::ErrorLogger::logPath(General::logBasePath()));
}

Xml::Node rootOf(const QString &path)
{
    Xml::Document document;
    if (!document.load(path))
        return {};
    return document.documentElement();
}

// Asks `ready` until it is true, for at most 10 s; whether it came true.
bool becomes(const std::function<bool()> &ready)
{
    const QDeadlineTimer deadline(10000);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}


// Answers as AnsweringPrompts, and notes for each box whether the record `held` watches was held
// while it was shown.
class WatchingPrompts : public AnsweringPrompts {
public:
    std::function<bool()> held = [] { return false; };
    QList<bool> heldAtBoxes;

    qint32 MsgBox(const QString &prompt, qint32 buttons, const QString &title) override
    {
        heldAtBoxes.append(held());
        return AnsweringPrompts::MsgBox(prompt, buttons, title);
    }
};

class PublishingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_service.addUser({User, Password, QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("F"),
                           QStringLiteral("ana@example.org")});
        Gorstel::registerAll();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
        m_sync->setUrl(m_service.baseUrl());
        m_sync->setUsrId(User);
        m_sync->setPassword(Password);
        ASSERT_TRUE(m_sync->Connect()) << qPrintable(m_sync->GetErrorDescription());
        QObject::connect(&m_notifier, &Outside::ApplicationNotifier::SyncJob, [this] { ++m_syncJobs; });
        m_service.clearRecords();
        m_prompts->held = [this] { return documentRecordHeld(); };
    }

    // Whether the open document's pending record is held.
    bool documentRecordHeld() const
    {
        return m_document && HeldElsewhere(Fs::pendingFilePath(m_document->Caption(), url()));
    }

    QString path(const QString &name) const { return QDir(m_home.path()).filePath(name); }
    QString url() const { return m_sync->Url(); }

    // A job document written to its file, with its publishing.
    std::shared_ptr<Castowe::cJob> openJob(const QString &name, const QString &text)
    {
        writeFile(path(name), jobXml(text));
        m_document = std::make_shared<FileDocument>(path(name));
        const std::shared_ptr<Castowe::cJob> job = m_document->job();
        m_publishing.oJob = job;
        m_publishing.oCatalog.reset();
        m_publishing.oDocument = m_document;
        return job;
    }

    // A catalog document referring to the job files of these names (ids 1, 2, ...).
    std::shared_ptr<Castowe::cCatalog> openCatalog(const QStringList &jobFiles)
    {
        QString references;
        for (int i = 0; i < jobFiles.size(); ++i)
            references += QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
                                         "<JobIconPath/>%3<Servers/></JobCatalog>")
                              .arg(i + 1)
                              .arg(path(jobFiles.at(i)), description(jobFiles.at(i)));
        writeFile(path(QStringLiteral("Plant.mcf")), catalogXml(references));
        m_document = std::make_shared<FileDocument>(path(QStringLiteral("Plant.mcf")));
        const std::shared_ptr<Castowe::cCatalog> catalog = m_document->catalog();
        m_publishing.oCatalog = catalog;
        m_publishing.oJob.reset();
        m_publishing.oDocument = m_document;
        auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
        Xml::Document chosen;
        EXPECT_TRUE(chosen.loadXML(QStringLiteral(
            "<Organizations><Organization><OrgId><![CDATA[ORG1]]></OrgId><UOId><![CDATA[U1]]></UOId>"
            "<OrgDescription><![CDATA[North]]></OrgDescription><Profiles><Profile><PrfId><![CDATA[OPS]]></PrfId>"
            "</Profile></Profiles></Organization></Organizations>")));
        organizations->SetOrganizationsXML(chosen.documentElement());
        m_publishing.oOrganizations = organizations;
        return catalog;
    }

    // The record of a server list for the connection's URL, as text ("" when there is none).
    QString jobRecord(const Castowe::cJobServers &servers) const
    {
        const auto record = servers.GetServer(url());
        return record ? record->GetXMLNode().xml() : QString();
    }
    QString catalogRecord() const
    {
        const auto record = m_publishing.oCatalog->oCatalogServers()->GetServer(url());
        return record ? record->GetXMLNode().xml() : QString();
    }
    // The open document's record for the connection's URL.
    QString documentRecord() const
    {
        return m_publishing.oCatalog ? catalogRecord() : jobRecord(*m_publishing.oJob->oJobServers());
    }
    // A job's or catalog's description, and its record for the connection's URL ("" when none), in
    // its text or in the file at `file`.
    struct TextEntry {
        QString description;
        QString record;
    };
    TextEntry entryIn(const QString &text) const
    {
        Xml::Document document;
        if (!document.loadXML(text))
            return {};
        if (document.documentElement().nodeName() == QLatin1String("Catalog")) {
            Castowe::cCatalog catalog;
            catalog.SetCatalogXml(document.documentElement());
            const auto record = catalog.oCatalogServers()->GetServer(url());
            return {catalog.GetDefaultDescription(), record ? record->GetXMLNode().xml() : QString()};
        }
        Castowe::cJob job;
        job.SetJobNodeXML(document.documentElement());
        return {job.GetDefaultDescription(), jobRecord(*job.oJobServers())};
    }
    TextEntry fileEntry(const QString &file) const { return entryIn(QString::fromUtf8(readAll(file))); }
    // Publishes the open document, as new or as an update.
    void publish(bool update)
    {
        if (m_publishing.oCatalog && update)
            m_publishing.UpdateCatalog();
        else if (m_publishing.oCatalog)
            m_publishing.NewCatalog();
        else if (update)
            m_publishing.UpdateJob(false);
        else
            m_publishing.NewJob(false);
    }
    QStringList operations() const
    {
        QStringList names;
        for (const auto &request : m_service.requests())
            names.append(request.operation);
        return names;
    }
    // The staged and pending files left beside the documents.
    QStringList leftFiles() const
    {
        QStringList left = QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeIf([](const QString &name) { return !Fs::isStagedFile(name); });
        return left;
    }
    QString lastBox() const { return m_prompts->questions().isEmpty() ? QString() : m_prompts->questions().last().prompt; }
    // The records set aside beside the documents.
    QStringList keptFiles() const
    {
        QStringList kept = QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden);
        kept.removeIf([](const QString &name) { return !name.endsWith(QLatin1String(".ilbkept")); });
        return kept;
    }
    // How the boxes and the log name a server entry of the connection's URL.
    QString entryName(const QString &kind, qint32 id, const QString &description) const
    {
        return QStringLiteral("%1 %2 on %3 (\"%4\"").arg(kind).arg(id).arg(url(), description);
    }
    // The box after a file another program changed during its publication took the record's entry.
    QString keptTextNotice(const QString &file, const QString &entry) const
    {
        return QStringLiteral("\"%1\" was changed by another program while it was published to %2: it keeps that "
                              "program's text, and records %3) all the same.")
            .arg(file, url(), entry);
    }

    TestSupport::TempSystemFolder m_home;
    TestSupport::SyncService m_service;
    std::shared_ptr<WatchingPrompts> m_prompts = std::make_shared<WatchingPrompts>();
    std::shared_ptr<Gorstel::cSynchronize> m_sync = std::make_shared<Gorstel::cSynchronize>();
    Outside::ApplicationNotifier m_notifier;
    std::shared_ptr<FileDocument> m_document;
    int m_syncJobs = 0;
    int m_refills = 0;
    bool m_busy = false;
    QList<bool> m_busyChanges;
    bool m_syncJobsChecked = false;
    QList<MarkedJob> m_marked;
    // Whether the document's record was held at each of its saves.
    QList<bool> m_heldAtSaves;
    // Run once, as the host saves the document, before it does.
    std::function<void()> m_beforeSave;
    // The files whose record another program held, who held them, and how a wait for one ends:
    // cancelled unless told.
    QStringList m_waitedFor;
    QStringList m_holders;
    std::function<bool(const std::function<bool()> &)> m_waitForRecord = [](const std::function<bool()> &) {
        return false;
    };
    Publishing m_publishing{PublishingHost{
        [this](bool busy) {
            m_busy = busy;
            m_busyChanges.append(busy);
        },
        [this] { ++m_refills; },
        [this] {
            m_heldAtSaves.append(documentRecordHeld());
            if (m_beforeSave)
                std::exchange(m_beforeSave, {})();
            m_document->DocSave(false);
        },
        [this] { return m_syncJobsChecked; },
        [this] { return m_marked; },
        [this](const QString &file, const QString &holder, const std::function<bool()> &held) {
            m_waitedFor.append(file);
            m_holders.append(holder);
            return m_waitForRecord(held);
        }}};

    void SetUpPublishing()
    {
        m_publishing.oSyncro = m_sync;
        m_publishing.oNotifier = &m_notifier;
        m_publishing.MsgNewJobWithSameDefinition = QStringLiteral("Publish it as a new job?");
        m_publishing.MsgNewCatalogWithSameDefinition = QStringLiteral("Publish it as a new catalog?");
    }
};

TEST_F(PublishingTest, AJobIsPublishedNewThenUpdatedWithItsRecordInTheTextSentAndSaved)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
    const auto record = job->oJobServers()->GetServer(url());
    ASSERT_TRUE(record);
    const qint32 id = record->GetJobId();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(record->GetServerId(), url());
    EXPECT_EQ(record->GetUser()->GetUsrId(), User);
    EXPECT_EQ(record->GetUser()->GetCompleteUserName(), QStringLiteral("Ruiz,Ana"));
    // The moment of a record is kept to whole seconds.
    const QDateTime published = Com::dateTimeOf(General::MergeDateTime(record->GetDate(), record->GetTime()));
    EXPECT_LE(qAbs(published.secsTo(QDateTime::currentDateTime())), 5);
    // What the server holds and what the file holds both carry the new record.
    const QString stored = m_service.jobDefinition(id);
    EXPECT_TRUE(stored.contains(QStringLiteral("<JobId>1</JobId>"))) << qPrintable(stored);
    EXPECT_TRUE(stored.contains(url())) << qPrintable(stored);
    EXPECT_EQ(m_document->saves, 1);
    const Castowe::cJob saved = [&] {
        Castowe::cJob file;
        file.SetJobNodeXML(rootOf(path(QStringLiteral("Disk.mjf"))));
        return file;
    }();
    EXPECT_EQ(jobRecord(*saved.oJobServers()), record->GetXMLNode().xml());
    EXPECT_EQ(m_refills, 1);
    EXPECT_EQ(m_syncJobs, 1);
    EXPECT_FALSE(m_busy);

    m_service.clearRecords();
    record->SetDate(QStringLiteral("40000"));
    record->GetUser()->SetUsrId(QStringLiteral("someone"));
    m_publishing.UpdateJob(false);
    EXPECT_EQ(operations(), QStringList{QStringLiteral("JobUpdate")});
    const auto updated = job->oJobServers()->GetServer(url());
    EXPECT_EQ(updated->GetJobId(), id);
    EXPECT_NE(updated->GetDate(), QStringLiteral("40000"));
    EXPECT_EQ(updated->GetUser()->GetUsrId(), User);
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
    const auto entries = [] { return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QStringList before = entries();
    m_publishing.NewJob(false);
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd")}));
    EXPECT_EQ(m_document->saves, 1);
    EXPECT_EQ(entries(), before);
}

TEST_F(PublishingTest, NewOnAPublishedJobAsksFirstAndPutsThePreviousRecordBackWhenTheServerFails)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    const QString published = jobRecord(*job->oJobServers());
    const QByteArray file = readAll(path(QStringLiteral("Disk.mjf")));
    m_service.clearRecords();

    // No: nothing is asked of the server.
    m_prompts->clear();
    m_prompts->answerMsgBox(Outside::vbNo);
    m_publishing.NewJob(false);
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
        ASSERT_EQ(m_prompts->questions().size(), 2) << operation;
        const auto &box = m_prompts->questions().last();
        EXPECT_EQ(box.buttons, Outside::vbCritical);
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Error: 0\rDescription: The store is closed")))
            << qPrintable(box.prompt);
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("\rSource: Store"))) << qPrintable(box.prompt);
        EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" frmSynchronization.NewJob() "))) << qPrintable(box.prompt);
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
        m_service.injectFault(QLatin1String(operation), SyncFault::httpStatus(500));
        m_publishing.NewJob(false);
        m_service.clearFaults();
        EXPECT_FALSE(job->oJobServers()->ExistServer(url())) << operation;
        ASSERT_EQ(m_prompts->questions().size(), 1) << operation;
        EXPECT_TRUE(lastBox().endsWith(QStringLiteral(" frmSynchronization.NewJob() "))) << qPrintable(lastBox());
        EXPECT_TRUE(lastBox().contains(QStringLiteral("cSynchronize."))) << qPrintable(lastBox());
    }
    EXPECT_EQ(m_document->saves, 0);
    EXPECT_EQ(m_syncJobs, 0);
}

TEST_F(PublishingTest, AFailedUpdateGivesTheRecordItsPreviousValues)
{
    SetUpPublishing();
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    const auto record = job->oJobServers()->GetServer(url());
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
    EXPECT_EQ(m_document->saves, 1);
    EXPECT_EQ(m_syncJobs, 1);
}

TEST_F(PublishingTest, ACatalogIsPublishedWithItsMarkedJobsNewThenUpdated)
{
    SetUpPublishing();
    writeFile(path(QStringLiteral("A.mjf")), jobXml(QStringLiteral("Pump A")));
    writeFile(path(QStringLiteral("B.mjf")), jobXml(QStringLiteral("Pump B")));
    writeFile(path(QStringLiteral("C.mjf")), jobXml(QStringLiteral("Pump C")));
    const QByteArray unmarked = readAll(path(QStringLiteral("C.mjf")));
    const auto catalog = openCatalog({QStringLiteral("A.mjf"), QStringLiteral("B.mjf"), QStringLiteral("C.mjf")});
    m_syncJobsChecked = true;
    m_marked = {{1, path(QStringLiteral("A.mjf"))}, {2, path(QStringLiteral("B.mjf"))}};

    m_publishing.NewCatalog();
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                         QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                         QStringLiteral("CatalogGetNewCatId"), QStringLiteral("CatalogAdd")}));
    EXPECT_EQ(m_service.jobCount(), 2);
    const auto checkJobs = [&] {
        for (int i = 0; i < 2; ++i) {
            const QString file = path(i == 0 ? QStringLiteral("A.mjf") : QStringLiteral("B.mjf"));
            Castowe::cJob job;
            job.SetJobNodeXML(rootOf(file));
            const QString record = jobRecord(*job.oJobServers());
            ASSERT_FALSE(record.isEmpty()) << qPrintable(file);
            EXPECT_EQ(jobRecord(*catalog->oJobsCatalog()->GetJob(i + 1)->oJobServers()), record);
            EXPECT_TRUE(m_service.jobDefinition(job.oJobServers()->GetServer(url())->GetJobId()).contains(
                job.oJobServers()->GetServer(url())->GetDate()));
        }
    };
    checkJobs();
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
    EXPECT_TRUE(QString::fromUtf8(readAll(path(QStringLiteral("Plant.mcf")))).contains(QStringLiteral("<CatalogId>1</CatalogId>")));
    EXPECT_EQ(m_syncJobs, 1);
    EXPECT_FALSE(m_publishing.JobsPublished);

    // Again: both jobs are updated, the catalog too.
    m_service.clearRecords();
    m_publishing.UpdateCatalog();
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobUpdate"), QStringLiteral("JobUpdate"),
                                         QStringLiteral("CatalogUpdate")}));
    checkJobs();
    EXPECT_EQ(m_document->saves, 2);
    EXPECT_EQ(m_syncJobs, 2);

    // Unchecked, the job files are left alone and no job notice is raised.
    m_service.clearRecords();
    m_syncJobsChecked = false;
    const QByteArray a = readAll(path(QStringLiteral("A.mjf")));
    m_publishing.UpdateCatalog();
    EXPECT_EQ(operations(), QStringList{QStringLiteral("CatalogUpdate")});
    EXPECT_EQ(readAll(path(QStringLiteral("A.mjf"))), a);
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
    const auto twice = openCatalog({QStringLiteral("A.mjf"), QStringLiteral("A.mjf")});
    m_syncJobsChecked = true;
    m_marked = {{1, path(QStringLiteral("A.mjf"))}, {2, path(QStringLiteral("A.mjf"))}};
    // The update is stamped in a later second than the first publication, so that their records differ.
    QString added;
    m_service.setAnswering([&](const QString &operation) {
        if (operation != QLatin1String("JobAdd"))
            return;
        added = m_service.jobDefinition(1);
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        EXPECT_TRUE(becomes([&] { return QDateTime::currentSecsSinceEpoch() > second; }));
    });
    m_publishing.NewCatalog();
    m_service.setAnswering({});
    EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                         QStringLiteral("JobUpdate"), QStringLiteral("CatalogGetNewCatId"),
                                         QStringLiteral("CatalogAdd")}));
    const auto recordIn = [&](const Xml::Node &root) {
        Castowe::cJob job;
        job.SetJobNodeXML(root);
        return jobRecord(*job.oJobServers());
    };
    const auto recordSent = [&](const QString &definition) {
        Xml::Document sent;
        return sent.loadXML(definition) ? recordIn(sent.documentElement()) : QString();
    };
    const QString record = recordIn(rootOf(path(QStringLiteral("A.mjf"))));
    ASSERT_FALSE(record.isEmpty());
    EXPECT_EQ(recordSent(m_service.jobDefinition(1)), record);
    const QString published = recordSent(added);
    ASSERT_FALSE(published.isEmpty());
    EXPECT_NE(published, record);
    EXPECT_EQ(jobRecord(*twice->oJobsCatalog()->GetJob(1)->oJobServers()), published);
    EXPECT_EQ(jobRecord(*twice->oJobsCatalog()->GetJob(2)->oJobServers()), record);

    writeFile(path(QStringLiteral("B.mjf")), jobXml(QStringLiteral("Pump B")));
    writeFile(path(QStringLiteral("C.mjf")), QStringLiteral("<JobDefinition>"));
    openCatalog({QStringLiteral("B.mjf"), QStringLiteral("C.mjf")});
    m_marked = {{1, path(QStringLiteral("B.mjf"))}, {2, path(QStringLiteral("C.mjf"))}};
    EXPECT_THROW(m_publishing.NewCatalog(), Com::ComError);
    Castowe::cJob first;
    first.SetJobNodeXML(rootOf(path(QStringLiteral("B.mjf"))));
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
    m_service.injectFault(QStringLiteral("JobAdd"), SyncFault::errorEnvelope(1002, QStringLiteral("No room"), {}));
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
        m_syncJobsChecked = false;
        m_publishing.NewCatalog();
        const QString published = catalogRecord();
        ASSERT_FALSE(published.isEmpty());
        m_service.clearRecords();
        m_syncJobsChecked = true;
        m_marked = {{1, path(QStringLiteral("A.mjf"))}};
        for (int operation = 0; operation < 2; ++operation) {
            m_prompts->clear();
            if (operation == 0)
                m_prompts->answerMsgBox(Outside::vbYes);
            try {
                if (operation == 0)
                    m_publishing.NewCatalog();
                else
                    m_publishing.UpdateCatalog();
                ADD_FAILURE() << c.content;
            } catch (const Com::ComError &error) {
                EXPECT_TRUE(error.description().contains(QLatin1String(c.message))) << qPrintable(error.description());
                EXPECT_TRUE(error.source().contains(QStringLiteral(" frmSynchronization.SyncJobsCatalog() ")))
                    << qPrintable(error.source());
            }
            EXPECT_EQ(catalogRecord(), published) << c.content << operation;
            EXPECT_EQ(catalog->oCatalogServers()->GetServersAsCollection().size(), 1);
            EXPECT_FALSE(m_busy);
        }
        EXPECT_EQ(readAll(path(QStringLiteral("A.mjf"))), QByteArray(c.content));
        EXPECT_TRUE(operations().isEmpty());
    }
}

TEST_F(PublishingTest, AFailedCatalogUploadPutsTheCatalogsRecordBack)
{
    SetUpPublishing();
    const auto catalog = openCatalog({});
    m_publishing.NewCatalog();
    const auto record = catalog->oCatalogServers()->GetServer(url());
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
        EXPECT_EQ(m_document->saves, 1);
        EXPECT_FALSE(m_busy);
    }
    // A failed upload may have reached the server: what it left is settled by the next publication.
    EXPECT_FALSE(leftFiles().isEmpty());
    m_publishing.UpdateCatalog();
    EXPECT_EQ(leftFiles(), QStringList());
    EXPECT_TRUE(m_service.catalogIds().contains(catalog->oCatalogServers()->GetServer(url())->GetCatalogId()));
}

TEST_F(PublishingTest, APublicationAloneFirstGivesTheFileTheRecordAStoppedOneLeftWhenTheServerHoldsIt)
{
    SetUpPublishing();
    openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    m_publishing.NewJob(false);
    const QByteArray sent = readAll(path(QStringLiteral("Disk.mjf")));
    ASSERT_TRUE(sent.contains("<JobId>1</JobId>"));
    // As a stop before the file's pending record took its place leaves it; then one whose upload
    // never reached the server.
    const auto job = openJob(QStringLiteral("Disk.mjf"), QStringLiteral("Disk check"));
    const QString pending = Fs::pendingFilePath(path(QStringLiteral("Disk.mjf")), url());
    for (const char *id : {"1", "7"}) {
        writeFile(pending, QString::fromUtf8(sent).replace(QStringLiteral("<JobId>1</JobId>"),
                                                          QStringLiteral("<JobId>%1</JobId>").arg(QLatin1String(id))));
        m_service.clearRecords();
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbNo);

        // Published as new again: the job's record is found first, so that the question is asked.
        m_publishing.NewJob(false);
        EXPECT_EQ(operations(), QStringList{QStringLiteral("JobGetOne")});
        EXPECT_EQ(lastBox(), QStringLiteral("Publish it as a new job?"));
        ASSERT_TRUE(job->oJobServers()->ExistServer(url()));
        EXPECT_EQ(job->oJobServers()->GetServer(url())->GetJobId(), 1);
        EXPECT_TRUE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>1</JobId>"));
        EXPECT_EQ(leftFiles(), QStringList());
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
        m_document->DocSave(false);
        const QString before = jobRecord(*job->oJobServers());
        const QByteArray file = readAll(path(QStringLiteral("Disk.mjf")));
        const int jobs = m_service.jobCount();
        m_service.clearRecords();
        m_prompts->clear();
        m_prompts->answerMsgBox(Outside::vbYes);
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
        failDataSync = 0;
        ::chmod(QFile::encodeName(path(QStringLiteral("Disk.mjf"))).constData(), 0644);
        EXPECT_EQ(jobRecord(*job->oJobServers()), before);
        EXPECT_EQ(job->oJobServers()->GetServersAsCollection().size(), 1);
        EXPECT_EQ(readAll(path(QStringLiteral("Disk.mjf"))), file);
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
    failRename = EIO;
    EXPECT_THROW(m_publishing.NewJob(false), Com::ComError);
    failRename = 0;
    EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
    EXPECT_FALSE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>"));
    EXPECT_FALSE(leftFiles().isEmpty());

    m_publishing.UpdateJob(false);
    EXPECT_EQ(m_service.jobIds(), QList<qint32>{1});
    EXPECT_TRUE(readAll(path(QStringLiteral("Disk.mjf"))).contains("<JobId>1</JobId>"));
    EXPECT_EQ(leftFiles(), QStringList());
}

// A job whose file name takes all the room a name has is saved and published all the same.
TEST_F(PublishingTest, AJobWhoseNameFillsTheFoldersLimitIsPublished)
{
    SetUpPublishing();
    for (const int length : {234, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, QLatin1Char('j')) + QStringLiteral(".mjf");
        openJob(name, QStringLiteral("Long name"));
        m_publishing.NewJob(false);
        EXPECT_TRUE(m_prompts->questions().isEmpty()) << qPrintable(lastBox());
        EXPECT_TRUE(readAll(path(name)).contains("<JobId>")) << length;
        EXPECT_EQ(leftFiles(), QStringList());
        m_prompts->clear();
    }
    EXPECT_EQ(m_service.jobCount(), 2);
}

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

} // namespace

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
        const QByteArray kept = readAll(file);
        EXPECT_FALSE(m_document->DocSave(false));
        EXPECT_EQ(readAll(file), kept);
        EXPECT_EQ(leftFiles(), QStringList());
        EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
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

// In the catalog's job pass, another program saves a marked job file during its upload: the file
// keeps that program's text and records its entry, a box says so once no record is held, and the
// pass goes on with the other job and the catalog.
TEST_F(PublishingTest, AJobFileSavedElsewhereDuringThePassKeepsThatTextAndThePassGoesOn)
{
    SetUpPublishing();
    const QString a = path(QStringLiteral("A.mjf"));
    const QString b = path(QStringLiteral("B.mjf"));
    writeFile(a, jobXml(QStringLiteral("Pump A")));
    writeFile(b, jobXml(QStringLiteral("Pump B")));
    const auto catalog = openCatalog({QStringLiteral("A.mjf"), QStringLiteral("B.mjf")});
    m_syncJobsChecked = true;
    m_marked = {{1, a}, {2, b}};
    m_prompts->held = [&] {
        return documentRecordHeld() || HeldElsewhere(Fs::pendingFilePath(a, url()))
               || HeldElsewhere(Fs::pendingFilePath(b, url()));
    };
    bool saved = false;
    m_service.setAnswering([&](const QString &operation) {
        if (operation == QLatin1String("JobAdd") && !saved)
            saved = savedElsewhere(a, retitled);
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
    EXPECT_EQ(fileEntry(a).description, QStringLiteral("Saved elsewhere: Pump A"));
    EXPECT_EQ(fileEntry(a).record, jobRecord(*reference(1)));
    EXPECT_EQ(fileEntry(b).description, QStringLiteral("Pump B"));
    EXPECT_EQ(fileEntry(b).record, jobRecord(*reference(2)));
    EXPECT_EQ(m_service.jobCount(), 2);
    EXPECT_EQ(m_service.catalogCount(), 1);
    EXPECT_EQ(fileEntry(path(QStringLiteral("Plant.mcf"))).record, catalogRecord());
    EXPECT_EQ(m_prompts->questions().size(), 1);
    EXPECT_EQ(lastBox(), keptTextNotice(a, entryName(QStringLiteral("job"), reference(1)->GetServer(url())->GetJobId(),
                                                      QStringLiteral("Pump A"))));
    EXPECT_EQ(m_prompts->heldAtBoxes, QList<bool>{false});
    EXPECT_EQ(leftFiles(), QStringList());
    EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
}

namespace {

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

} // namespace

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
        const QByteArray kept = readAll(file);
        EXPECT_FALSE(m_document->DocSave(false));
        EXPECT_EQ(readAll(file), kept);
        EXPECT_EQ(leftFiles(), QStringList());
        EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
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
