#pragma once

// The fixture of the publishing tests: the publishing operations against the real synchronization
// service, without a window, with failures injected into this program's renames and syncs, and
// another program's steps into its write checks (PublishingHooks.cpp).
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
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace PublishingTesting {

using namespace Halvane;
using Outside::AnsweringPrompts;
using TestSupport::FileDocument;
using TestSupport::SyncFault;

// Failures injected into this program's next rename or next data sync (PublishingHooks.cpp): the
// errno it fails with (0 for none). Taken by the first such call once set.
extern std::atomic<int> failRename;
extern std::atomic<int> failDataSync;
// Run once, by the first rename onto `renamedTo` once set, after it.
extern std::string renamedTo;
extern std::function<void()> afterRename;
// The same for every data sync of an error log (a file ending in ".Log") for as long as it is set.
extern std::atomic<int> failLogSync;
// Run once, by the first data sync of an error log that fails, before it returns.
extern std::function<void()> onLogSyncFailure;
// Run once, by the first sync (fsync) of the folder or file at `syncedPath` (its path with no
// link in it) once set, after it.
extern std::string syncedPath;
extern std::function<void()> afterSync;
// Run once, by the first check of whether the file at `accessedPath` (its path with no link in it)
// may be written (access, as every save asks first) once set, before it.
extern std::string accessedPath;
extern std::function<void()> beforeAccess;
// Run once, by the first look at the state (fstat) of a save's staged file (".…ilbsave") in the
// folder `stagedIn` (its path with no link in it) after the data sync of that file, once set,
// after it; given that file's path.
extern std::string stagedIn;
extern std::function<void(const std::string &staged)> afterStagedLook;


inline const QString User = QStringLiteral("ana");
inline const QString Password = QStringLiteral("s3cret-pw");

inline QString description(const QString &text)
{
    return QStringLiteral("<Description><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
                          "<Description><![CDATA[%1]]></Description></Language></Languages></Description>")
        .arg(text);
}

inline QString jobXml(const QString &text)
{
    return QStringLiteral("<JobDefinition><Definition><Type><![CDATA[SENSOR]]></Type><SubType><![CDATA[SCRIPT]]>"
                          "</SubType><ExecutionEngine/><Properties>%1</Properties><Synchronize><Servers/>"
                          "</Synchronize></Definition><FreeDefinition><Sensor/></FreeDefinition></JobDefinition>")
        .arg(description(text));
}

// A catalog "Plant" of these job references.
inline QString catalogXml(const QString &references)
{
    return QStringLiteral("<Catalog><Type><![CDATA[GENERAL]]></Type><FileName/><Properties>%1</Properties>"
                          "<Documentation><Languages/></Documentation><Profiles/><JobsCatalog>%2</JobsCatalog>"
                          "<Synchronize><Servers/></Synchronize></Catalog>")
        .arg(description(QStringLiteral("Plant")), references);
}

// What another program's save changes in a job or a catalog: its description "X" becomes
// "Saved elsewhere: X".
inline QString retitled(QString text)
{
    return text.replace(QStringLiteral("<Description><![CDATA["),
                        QStringLiteral("<Description><![CDATA[Saved elsewhere: "));
}

// Another program's save of the file at `path` (TestSupport::SaveEdited), in a child process of
// its own; whether it wrote the file.
inline bool savedElsewhere(const QString &path, const std::function<QString(QString)> &edit)
{
    return TestSupport::inOtherProgram([&] { return TestSupport::SaveEdited(path, edit) ? 0 : 1; }) == 0;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

inline QByteArray errorLog()
{
    return readAll(Outside::ErrorLogger::logPath(General::logBasePath()));
}

inline Xml::Node rootOf(const QString &path)
{
    Xml::Document document;
    if (!document.load(path))
        return {};
    return document.documentElement();
}

// Asks `ready` until it is true, for at most 10 s; whether it came true.
inline bool becomes(const std::function<bool()> &ready)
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
    // The document's next save leaves its file as another program left it, and nothing is left
    // pending or open in the journal.
    void expectNextSaveLeavesTheFile(const QString &file)
    {
        const QByteArray kept = readAll(file);
        EXPECT_FALSE(m_document->DocSave(false));
        EXPECT_EQ(readAll(file), kept);
        EXPECT_EQ(leftFiles(), QStringList());
        EXPECT_TRUE(PublishingJournal(url()).openEntries()->isEmpty());
    }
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

} // namespace PublishingTesting
