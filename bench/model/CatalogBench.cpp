// Opening a large catalog, walking every profile's menu tree through the wrappers, adding menu
// items with new ids and saving, side by side with libxml2 alone loading and serialising the
// same file.
#include "bench/support/TimeReporter.h"
#include "model/Rules.h"
#include "model/cCatalog.h"
#include "model/cMenuItems.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <malloc.h>

#include <cstdio>
#include <string>


namespace {

constexpr int Profiles = 50;
constexpr int TopItems = 20;
constexpr int SubItems = 19; // per top item: 20 + 20 * 19 = 400 items per profile
constexpr int JobReferences = 2000;
constexpr int AddedItems = 100;

struct Files {
    QTemporaryDir folder;
    QString catalog = folder.filePath(QStringLiteral("large.mcf"));
    QString saved = folder.filePath(QStringLiteral("saved.mcf"));
};

Files &files()
{
    static Files instance;
    return instance;
}

QString description(const QString &text)
{
    return QStringLiteral("<Description><Languages><Language><LanguageId><![CDATA[ESP]]></LanguageId>"
           "<Default>0</Default><Description><![CDATA[es %1]]></Description></Language><Language>"
           "<LanguageId><![CDATA[ENG]]></LanguageId><Default>1</Default><Description><![CDATA[%1]]>"
           "</Description></Language></Languages></Description>").arg(text);
}

QString reference(int id)
{
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[/jobs/job%1.xjd]]>"
           "</JobPath><JobIconPath><![CDATA[/jobs/job%1.xjd]]></JobIconPath>%2<Servers/>"
           "</JobCatalog>").arg(QString::number(id), description(QStringLiteral("Job %1").arg(id)));
}

QString menuItem(int id, const QString &key, const QString &children, const QString &jobs)
{
    return QStringLiteral("<MenuItem><MenuItemId>%1</MenuItemId><Key><![CDATA[%2]]></Key><Type><![CDATA[%3]]>"
           "</Type>%4<BusinessProcessProperties/><MenuItems>%5</MenuItems><JobsCatalog>%6"
           "</JobsCatalog></MenuItem>").arg(QString::number(id), key,
                                              jobs.isEmpty() ? QStringLiteral("MenuItem") : QStringLiteral("MenuJob"),
                                              description(QStringLiteral("Item ") + key), children, jobs);
}

// 50 profiles of 400 menu items, two levels deep, and 2,000 job references.
void writeLargeCatalog(const QString &path)
{
    QString profiles;
    for (int p = 0; p < Profiles; ++p) {
        QString top;
        for (int t = 1; t <= TopItems; ++t) {
            QString sub;
            for (int s = 1; s <= SubItems; ++s) {
                const int job = (p * 400 + t * SubItems + s) % JobReferences + 1;
                sub += menuItem(s, QStringLiteral("%1-%2|%3-%4").arg(p).arg(t).arg(t).arg(s), {},
                                reference(job));
            }
            top += menuItem(t, QStringLiteral("%1-%2").arg(p).arg(t), sub, {});
        }
        profiles += QStringLiteral("<Profile><PrfId><![CDATA[P%1]]></PrfId><Documentation><Languages/>"
                    "</Documentation><MenuItems>%2</MenuItems></Profile>").arg(QString::number(p), top);
    }
    QString jobs;
    for (int j = 1; j <= JobReferences; ++j)
        jobs += reference(j);
    const QString catalog =
        QStringLiteral("<Catalog><Type><![CDATA[GENERAL]]></Type><FileName/><Properties><Author/><Category/>"
        "<Comments/>%1</Properties><Profiles>%2</Profiles><JobsCatalog>%3</JobsCatalog>"
        "<Synchronize><Servers/></Synchronize></Catalog>").arg(description(QStringLiteral("Large")), profiles, jobs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(catalog.toUtf8()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

int writeTo(void *file, const char *data, int length)
{
    return int(static_cast<QFile *>(file)->write(data, length));
}

void RawLibxml2LoadAndSave(benchmark::State &state)
{
    for (auto _ : state) {
        QFile input(files().catalog);
        if (!input.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the catalog");
        const QByteArray bytes = input.readAll();
        xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        QFile output(files().saved);
        if (!output.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the catalog");
        xmlSaveCtxtPtr context = xmlSaveToIO(writeTo, nullptr, &output, "UTF-8", XML_SAVE_NO_DECL);
        xmlSaveTree(context, xmlDocGetRootElement(document));
        xmlSaveClose(context);
        xmlFreeDoc(document);
    }
}
BENCHMARK(RawLibxml2LoadAndSave)->Unit(benchmark::kMillisecond);

void walk(const QList<std::shared_ptr<Castowe::cMenuItem>> &menuItems)
{
    for (const auto &item : menuItems) {
        benchmark::DoNotOptimize(item->GetMenuItemId());
        benchmark::DoNotOptimize(item->GetMenuItemKey());
        benchmark::DoNotOptimize(item->GetType());
        benchmark::DoNotOptimize(Castowe::Rules::defaultDescription(item->GetXMLNode(), {}));
        walk(item->GetMenuItemsAsCollection());
    }
}

void CastoweOpenWalkAddAndSave(benchmark::State &state)
{
    Xml::Document templateDocument;
    templateDocument.loadXML(menuItem(0, {}, {}, {}));
    const Xml::Node newItem = templateDocument.documentElement();
    for (auto _ : state) {
        Xml::Document document;
        document.load(files().catalog);
        Castowe::cCatalog catalog;
        catalog.SetCatalogXml(document.documentElement());
        const auto profiles = catalog.oProfiles()->GetProfilesAsCollection();
        for (const auto &profile : profiles)
            walk(profile->GetMenuItemsAsCollection());
        for (int i = 0; i < AddedItems; ++i) {
            const auto into = profiles[i % profiles.size()]->GetMenuItems();
            auto item = std::make_shared<Castowe::cMenuItem>();
            item->SetMenuItemXML(newItem.cloneNode(true));
            item->SetMenuItemId(into->GetNewMenuItemId());
            item->SetMenuItemKey(QStringLiteral("new-%1").arg(i));
            into->AddMenuItem(item);
        }
        catalog.Save(files().saved);
    }
}
BENCHMARK(CastoweOpenWalkAddAndSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Freed memory stays with the process, so that the comparison does not measure page faults.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    writeLargeCatalog(files().catalog);
    benchmark::Initialize(&argc, argv);
    Bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.ms("RawLibxml2LoadAndSave");
    const double ours = reporter.ms("CastoweOpenWalkAddAndSave");
    if (raw > 0 && ours > 0)
        std::printf("cCatalog open, walk, add and save / raw libxml2 load and save: %.2f "
                    "(target at most 3)\n",
                    ours / raw);
    benchmark::Shutdown();
    return 0;
}
