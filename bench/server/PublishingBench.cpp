// Publishing a catalog with its marked job files against the same requests sent bare, and
// against those requests with the bare file work a durable pass cannot do without: the
// publishing loads, publishes and saves each job file and copies its record into the catalog;
// the first baseline asks the same synchronization object for a new id and uploads, once per
// job and once for the catalog, with the texts a publication sends, made beforehand; the second
// also reads each job file and writes it (and the catalog) to disk before going on: written
// beside the target, its data synced, renamed over it, and its folder synced. Publishing keeps
// each job's file durable before its upload, so it is held to the second baseline; the first is
// shown for information, without a target. Opening the publishing of a document with many
// entries of gone pending files open in the journal (a stop after each of their uploads, their
// pending files since put in place) is held to the same work done in four parts: it costs what
// those entries do, each looked at and closed once.
#include "bench/support/AtomicFile.h"
#include "bench/support/Comparison.h"
#include "designer/server/Publishing.h"
#include "designer/server/PublishingJournal.h"
#include "designer/shell/cDocument.h"
#include "model/cCatalog.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServers.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "sync/client/Registration.h"
#include "sync/client/cSynchronize.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <tuple>

namespace {

constexpr int Jobs = 200;
constexpr int OpenEntries = 3000;

QString jobText(int number)
{
    return QStringLiteral("<JobDefinition><Definition><Type><![CDATA[SENSOR]]></Type><SubType><![CDATA[SCRIPT]]>"
                          "</SubType><ExecutionEngine/><Properties><Description><Languages><Language><LanguageId>ENG"
                          "</LanguageId><Default>1</Default><Description><![CDATA[Job number %1]]></Description>"
                          "</Language></Languages></Description></Properties><Synchronize><Servers/></Synchronize>"
                          "</Definition><Schedule/><FreeDefinition><Sensor><Script>Main = %1</Script></Sensor>"
                          "</FreeDefinition></JobDefinition>")
        .arg(number);
}

// A text written as a durable save writes it: beside the target, synced, renamed over it, and
// the folder synced.
bool saveDurably(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    Bench::AtomicFile output(QFile::encodeName(path).toStdString());
    if (!output.write(bytes.constData(), size_t(bytes.size())) || !output.commit())
        return false;
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    const bool synced = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    return synced;
}

// A job file read whole, without parsing, then written back durably with what was sent.
bool rewriteDurably(const QString &path, const QString &sent)
{
    QFile input(path);
    return input.open(QIODevice::ReadOnly) && !input.readAll().isEmpty() && saveDurably(path, sent);
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString catalogText(const QStringList &paths)
{
    QString references;
    for (int i = 0; i < paths.size(); ++i)
        references += QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
                                     "<JobIconPath/><Description><Languages/></Description><Servers/></JobCatalog>")
                          .arg(i + 1)
                          .arg(paths.at(i));
    return QStringLiteral("<Catalog><Type>GENERAL</Type><FileName/><Properties><Description><Languages><Language>"
                          "<LanguageId>ENG</LanguageId><Default>1</Default><Description>Plant</Description></Language>"
                          "</Languages></Description></Properties><Documentation><Languages/></Documentation>"
                          "<Profiles/><JobsCatalog>%1</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>")
        .arg(references);
}

// The catalog document, saved to its own file.
class CatalogDocument : public Halvane::cDocument {
public:
    CatalogDocument(QString path, std::shared_ptr<Castowe::cCatalog> catalog)
        : m_path(std::move(path)), m_catalog(std::move(catalog))
    {
        setCaption(m_path);
    }
    void ChangeLanguage() override {}
    void ChangeSettings() override {}
    bool DocAskSave(bool) override { return false; }
    void DocClose(bool) override {}
    bool DocLoad(qint32, const QString &) override { return true; }
    bool DocSave(bool) override
    {
        std::ignore = m_catalog->Save(m_path, Fs::Expected::confirmed());
        return true;
    }
    bool DocSaveAs() override { return false; }
    void DocShow() override {}
    QString GetDocumentAsXML() override { return m_catalog->GetCatalogXml().xml(); }
    QString GetDocumentType() override { return QStringLiteral("Catalog"); }
    Halvane::DocumentObject GetObject() override { return m_catalog; }
    void MarkModified() override {}
    void Refresh() override {}
    void UpdateLanguages() override {}

private:
    QString m_path;
    std::shared_ptr<Castowe::cCatalog> m_catalog;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TestSupport::TempSystemFolder home;
    Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    Gorstel::registerAll();
    TestSupport::SyncService service;
    auto sync = std::make_shared<Gorstel::cSynchronize>();
    sync->setUrl(service.baseUrl());
    sync->setUsrId(QStringLiteral("demo"));
    sync->setPassword(QStringLiteral("demo"));
    if (!sync->Connect())
        return 1;

    QStringList paths;
    QStringList texts;
    for (int i = 1; i <= Jobs; ++i) {
        paths.append(QDir(home.path()).filePath(QStringLiteral("Job%1.mjf").arg(i)));
        texts.append(jobText(i));
    }
    const QString catalogPath = QDir(home.path()).filePath(QStringLiteral("Plant.mcf"));
    const QString catalog = catalogText(paths);

    // Each round publishes files and a catalog that have never been published: the catalog
    // document is its file, as the designer saves it before it publishes.
    std::shared_ptr<Castowe::cCatalog> published;
    const auto fresh = [&] {
        for (int i = 0; i < Jobs; ++i) {
            if (!writeText(paths.at(i), texts.at(i)))
                return false;
        }
        if (!writeText(catalogPath, catalog))
            return false;
        // The files reach the disk here, so that the publication's own sync does not pay for them.
        ::sync();
        Xml::Document document;
        if (!document.loadXML(catalog))
            return false;
        published = std::make_shared<Castowe::cCatalog>();
        published->SetCatalogXml(document.documentElement());
        return true;
    };
    QList<Halvane::MarkedJob> marked;
    for (int i = 0; i < Jobs; ++i)
        marked.append({i + 1, paths.at(i)});
    Halvane::Publishing publishing(Halvane::PublishingHost{[](bool) {}, [] {}, [&] { std::ignore = published->Save(catalogPath, Fs::Expected::confirmed()); },
                                                           [] { return true; }, [&] { return marked; }, {}});
    publishing.oSyncro = sync;
    auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
    organizations->MakeOrganizationsXML();
    publishing.oOrganizations = organizations;

    // The baseline sends what a publication sends: the texts of a first publication, records included.
    QStringList sent;
    QString sentCatalog;
    {
        if (!fresh())
            return 1;
        publishing.oCatalog = published;
        publishing.oDocument = std::make_shared<CatalogDocument>(catalogPath, published);
        publishing.NewCatalog();
        for (const QString &path : paths) {
            Xml::Document job;
            if (!job.load(path))
                return 1;
            sent.append(job.documentElement().xml());
        }
        sentCatalog = published->GetCatalogXml().xml();
        if (!sent.first().contains(QLatin1String("<JobId>")) || !sentCatalog.contains(QLatin1String("<CatalogId>")))
            return 1;
    }
    const auto ours = [&](benchmark::State &state) {
        for (auto _ : state) {
            state.PauseTiming();
            const bool ready = fresh();
            publishing.oCatalog = published;
            publishing.oDocument = std::make_shared<CatalogDocument>(catalogPath, published);
            state.ResumeTiming();
            if (!ready) {
                state.SkipWithError("the files were not written");
                break;
            }
            publishing.NewCatalog();
            if (sync->ExistsErrors() || !published->oCatalogServers()->ExistServer(sync->Url())) {
                state.SkipWithError("the catalog was not published");
                break;
            }
        }
    };
    const auto bare = [&](benchmark::State &state) {
        for (auto _ : state) {
            bool ok = true;
            for (int i = 0; i < Jobs && ok; ++i) {
                const qint32 id = sync->GetNewJobId();
                sync->NewJob(id, QStringLiteral("SENSOR"), QStringLiteral("Job number %1").arg(i + 1), sent.at(i));
                ok = id > 0 && !sync->ExistsErrors();
            }
            const qint32 id = sync->GetNewCatalogId();
            sync->NewCatalog(id, QStringLiteral("GENERAL"), QStringLiteral("Plant"), sentCatalog);
            if (!ok || id <= 0 || sync->ExistsErrors()) {
                state.SkipWithError("a request failed");
                break;
            }
        }
    };
    const auto bareWithFiles = [&](benchmark::State &state) {
        for (auto _ : state) {
            state.PauseTiming();
            const bool ready = fresh();
            state.ResumeTiming();
            bool ok = ready;
            for (int i = 0; i < Jobs && ok; ++i) {
                const qint32 id = sync->GetNewJobId();
                ok = rewriteDurably(paths.at(i), sent.at(i));
                sync->NewJob(id, QStringLiteral("SENSOR"), QStringLiteral("Job number %1").arg(i + 1), sent.at(i));
                ok = ok && id > 0 && !sync->ExistsErrors();
            }
            const qint32 id = sync->GetNewCatalogId();
            sync->NewCatalog(id, QStringLiteral("GENERAL"), QStringLiteral("Plant"), sentCatalog);
            if (!ok || id <= 0 || sync->ExistsErrors() || !saveDurably(catalogPath, sentCatalog)) {
                state.SkipWithError("a request or a file failed");
                break;
            }
        }
    };
    // Journal entries of pending files put in place whose closes a stop lost, written as the
    // journal writes them; their job file records their entry.
    const QString recorded = QDir(home.path()).filePath(QStringLiteral("Recorded.mjf"));
    if (!writeText(recorded, jobText(1).replace(QStringLiteral("<Servers/>"),
                                                QStringLiteral("<Servers><Server><ServerId><![CDATA[%1]]></ServerId>"
                                                               "<JobId>1</JobId></Server></Servers>")
                                                    .arg(sync->Url()))))
        return 1;
    const QString journal = Halvane::PublishingJournal(sync->Url()).path();
    const auto leaveEntries = [&](int count) {
        QByteArray lines;
        for (int i = 0; i < count; ++i)
            lines += "+\t" + QUrl::toPercentEncoding(QDir(home.path()).filePath(QStringLiteral(".gone%1.ilbpending").arg(i)))
                     + '\t' + QUrl::toPercentEncoding(recorded) + "\tt" + QByteArray::number(i) + "\tjob\t1\tJob%201\tp\n";
        return QDir().mkpath(QFileInfo(journal).absolutePath()) && writeText(journal, QString::fromUtf8(lines));
    };
    const auto opening = [&](int parts) {
        return [&, parts](benchmark::State &state) {
            for (auto _ : state) {
                for (int part = 0; part < parts; ++part) {
                    state.PauseTiming();
                    const bool ready = leaveEntries(OpenEntries / parts);
                    publishing.oCatalog = published;
                    publishing.oDocument = std::make_shared<CatalogDocument>(catalogPath, published);
                    state.ResumeTiming();
                    publishing.SettleDocument();
                    if (!ready || !Halvane::PublishingJournal(sync->Url()).openEntries()->isEmpty()) {
                        state.SkipWithError("the entries were not closed");
                        return;
                    }
                }
            }
        };
    };
    Bench::compareTime(QStringLiteral("Publishing: opening with %1 open journal entries vs 4 openings with %2")
                           .arg(OpenEntries)
                           .arg(OpenEntries / 4)
                           .toStdString(),
                       1.5, opening(1), opening(4));
    Bench::compareTime(QStringLiteral("Publishing: catalog with %1 marked jobs vs %2 new-id + upload pairs")
                           .arg(Jobs)
                           .arg(Jobs + 1)
                           .toStdString(),
                       std::nullopt, ours, bare);
    Bench::compareTime(QStringLiteral("Publishing: catalog with %1 marked jobs vs the same requests and durable "
                                      "file rewrites")
                           .arg(Jobs)
                           .toStdString(),
                       1.5, ours, bareWithFiles);
    return Bench::run(argc, argv);
}
