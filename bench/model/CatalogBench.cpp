// Opening a large catalog, walking every profile's menu tree through the wrappers, adding menu
// items with new ids to one menu and saving, side by side with libxml2 alone loading,
// serialising and writing the same file the way a save must (a temporary file flushed to disk,
// then renamed). The 1× catalog holds 50 profiles of 400 menu items and 2,000 job references;
// 0.1× and 1× run always, 10× with ILB_BENCH_FULL, so that the cost shows growing linearly.
#include "bench/support/AtomicFile.h"
#include "bench/support/Comparison.h"
#include "model/Rules.h"
#include "model/cCatalog.h"
#include "model/cMenuItems.h"
#include "platform/xml/Parser.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace {

// Each profile gets TopItems top items, each holding SubItems children; the 400 items per profile
// that writeLargeCatalog and the walk check rely on follow from these two values.
constexpr int TopItems = 20;
constexpr int SubItems = 19; // per top item: 20 + 20 * 19 = 400 items per profile

// A catalog of `scale` tenths of the 1× one.
struct Catalog {
    // Size in tenths of the 1× catalog; main uses 1, 10 and 100.
    int tenths;
    // Five profiles per tenth: 5 at 0.1×, 50 at 1×, 500 at 10×.
    int profiles() const { return 5 * tenths; }
    // 200 references per tenth gives 20 at 0.1× and 2,000 at 1×.
    int jobReferences() const { return 200 * tenths; }
    // Items added to one menu per save: 10 at 0.1×, 100 at 1×.
    int added() const { return 10 * tenths; }
    QString label() const
    {
        // tenths 1 gives "0.1x", 10 gives "1x", 100 gives "10x".
        return tenths % 10 ? QStringLiteral("0.%1x").arg(tenths) : QStringLiteral("%1x").arg(tenths / 10);
    }
};

QTemporaryDir &folder()
{
    // One temporary directory for the whole process, made at first use; every catalog and every
    // save of both sides lives in it.
    static QTemporaryDir instance;
    return instance;
}

QString savedPath()
{
    // Both sides save to this one path, so each save overwrites the last and every size check
    // reads what the latest save left.
    return folder().filePath(QStringLiteral("saved.mcf"));
}

QString description(const QString &text)
{
    // An ESP and an ENG description, the ENG one marked default, each text inside CDATA.
    return QStringLiteral("<Description><Languages><Language><LanguageId><![CDATA[ESP]]></LanguageId>"
           "<Default>0</Default><Description><![CDATA[es %1]]></Description></Language><Language>"
           "<LanguageId><![CDATA[ENG]]></LanguageId><Default>1</Default><Description><![CDATA[%1]]>"
           "</Description></Language></Languages></Description>").arg(text);
}

QString reference(int id)
{
    // The job path and icon path both name job<id>.xjd, and the description is "Job <id>".
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[/jobs/job%1.xjd]]>"
           "</JobPath><JobIconPath><![CDATA[/jobs/job%1.xjd]]></JobIconPath>%2<Servers/>"
           "</JobCatalog>").arg(QString::number(id), description(QStringLiteral("Job %1").arg(id)));
}

QString menuItem(int id, const QString &key, const QString &children, const QString &jobs)
{
    // The type is MenuJob when the item holds job references and MenuItem otherwise; `children`
    // fills the item's MenuItems.
    return QStringLiteral("<MenuItem><MenuItemId>%1</MenuItemId><Key><![CDATA[%2]]></Key><Type><![CDATA[%3]]>"
           "</Type>%4<BusinessProcessProperties/><MenuItems>%5</MenuItems><JobsCatalog>%6"
           "</JobsCatalog></MenuItem>").arg(QString::number(id), key,
                                              jobs.isEmpty() ? QStringLiteral("MenuItem") : QStringLiteral("MenuJob"),
                                              description(QStringLiteral("Item ") + key), children, jobs);
}

// Profiles of 400 menu items, two levels deep, and the job references, written as they are made.
QString writeLargeCatalog(const Catalog &size)
{
    // The file name carries the tenths, so the three sizes don't overwrite one another.
    const QString path = folder().filePath(QStringLiteral("catalog%1.mcf").arg(size.tenths));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // QFile::write returns -1 on failure, which turns into false here and sticks in `ok`.
    const auto write = [&file](const QString &text) { return file.write(text.toUtf8()) >= 0; };
    bool ok = write(QStringLiteral("<Catalog><Type><![CDATA[GENERAL]]></Type><FileName/><Properties><Author/>"
                                   "<Category/><Comments/>%1</Properties><Profiles>")
                        .arg(description(QStringLiteral("Large"))));
    // Each profile is built whole in memory and written at once, so building holds one profile's
    // text at a time rather than the whole catalog.
    for (int p = 0; p < size.profiles(); ++p) {
        QString top;
        for (int t = 1; t <= TopItems; ++t) {
            QString sub;
            for (int s = 1; s <= SubItems; ++s) {
                // Keeps the job id in 1..jobReferences: at 0.1× (20 references), profile 0, top
                // item 1, sub item 1 gives (0 + 19 + 1) % 20 + 1 = 1.
                const int job = (p * 400 + t * SubItems + s) % size.jobReferences() + 1;
                // Keys look like "0-1|1-1"; sub items are numbered 1..19 in each menu, so ids
                // repeat across menus while keys don't.
                sub += menuItem(s, QStringLiteral("%1-%2|%3-%4").arg(p).arg(t).arg(t).arg(s), {}, reference(job));
            }
            // Top items hold children but no job references, so their type comes out as MenuItem.
            top += menuItem(t, QStringLiteral("%1-%2").arg(p).arg(t), sub, {});
        }
        ok = ok && write(QStringLiteral("<Profile><PrfId><![CDATA[P%1]]></PrfId><Documentation><Languages/>"
                                        "</Documentation><MenuItems>%2</MenuItems></Profile>")
                             .arg(QString::number(p), top));
    }
    ok = ok && write(QStringLiteral("</Profiles><JobsCatalog>"));
    for (int j = 1; j <= size.jobReferences(); ++j)
        ok = ok && write(reference(j));
    ok = ok && write(QStringLiteral("</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>"));
    // An empty path tells main a write failed, and main then returns 1.
    return ok ? path : QString();
}

// libxml2 alone: read, parse with the DOM's options, serialise the root into a flushed atomic write.
bool rawLoadAndSave(const QString &catalog)
{
    QFile input(catalog);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = input.readAll();
    input.close();
    // Parsing with Xml::detail::ParseOptions makes the baseline parse the file the same way the
    // DOM does.
    xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                       Xml::detail::ParseOptions);
    if (!document)
        return false;
    Bench::AtomicFile output(QFile::encodeName(savedPath()).toStdString());
    xmlSaveCtxtPtr context = xmlSaveToFd(output.fd(), "UTF-8", XML_SAVE_NO_DECL);
    // Only the root element is serialised, and XML_SAVE_NO_DECL leaves out the XML declaration.
    xmlSaveTree(context, xmlDocGetRootElement(document));
    const bool written = xmlSaveClose(context) >= 0;
    xmlFreeDoc(document);
    // The atomic file is committed only when xmlSaveClose reported success.
    return written && output.commit();
}

// The size of the catalog as libxml2 alone writes it: the baseline's every save, and less than ours,
// which adds items.
qint64 rawSize(const QString &catalog)
{
    // Cached per catalog path; -1 goes in first, so a failed raw save stays recorded as -1 and is
    // not tried again.
    static std::map<QString, qint64> sizes;
    auto [it, added] = sizes.try_emplace(catalog, -1);
    // Only the first call for a path runs a raw save; later calls return the cached size without
    // touching the disk.
    if (added && rawLoadAndSave(catalog))
        it->second = QFileInfo(savedPath()).size();
    return it->second;
}

// Every menu item read through its wrapper; the number of items.
int walk(const QList<std::shared_ptr<Castowe::cMenuItem>> &menuItems)
{
    // Counts each item plus everything under it: a top item with 19 children counts 20, so a
    // profile counts 400.
    int count = 0;
    for (const auto &item : menuItems) {
        // DoNotOptimize keeps each getter's result from being discarded, so every read is really
        // done.
        benchmark::DoNotOptimize(item->GetMenuItemId());
        benchmark::DoNotOptimize(item->GetMenuItemKey());
        benchmark::DoNotOptimize(item->GetType());
        benchmark::DoNotOptimize(Castowe::Rules::defaultDescription(item->GetXMLNode(), {}));
        count += 1 + walk(item->GetMenuItemsAsCollection());
    }
    return count;
}

bool castoweOpenWalkAddAndSave(const QString &path, const Catalog &size)
{
    // A template item with id 0 and an empty key is parsed once per call and deep-cloned for each
    // new item.
    Xml::Document templateDocument;
    if (!templateDocument.loadXML(menuItem(0, {}, {}, {})))
        return false;
    const Xml::Node newItem = templateDocument.documentElement();
    Xml::Document document;
    if (!document.load(path))
        return false;
    Castowe::cCatalog catalog;
    catalog.SetCatalogXml(document.documentElement());
    const auto profiles = catalog.oProfiles()->GetProfilesAsCollection();
    int walked = 0;
    for (const auto &profile : profiles)
        walked += walk(profile->GetMenuItemsAsCollection());
    // New items go into the first profile's top-level menu, which starts with TopItems entries.
    const auto into = profiles.first()->GetMenuItems();
    for (int i = 0; i < size.added(); ++i) {
        auto item = std::make_shared<Castowe::cMenuItem>();
        item->SetMenuItemXML(newItem.cloneNode(true));
        // The id comes from the collection the item joins and is asked for anew before each add.
        item->SetMenuItemId(into->GetNewMenuItemId());
        item->SetMenuItemKey(QStringLiteral("new-%1").arg(i));
        into->AddMenuItem(item);
    }
    // Save's own result is dropped; whether it wrote is judged by the size check that follows.
    std::ignore = catalog.Save(savedPath(), Fs::Expected::confirmed());
    // Requires all 400 items of every profile walked, the first profile's top level grown from 20
    // to 20 + added (30 at 0.1×), and a saved file larger than libxml2's copy, which lacks the
    // added items.
    return walked == size.profiles() * 400 && into->GetMenuItemsAsCollection().size() == TopItems + size.added()
        && QFileInfo(savedPath()).size() > rawSize(path);
}

// Each iteration runs `work` once; the first false result marks the run with SkipWithError and
// ends its loop.
Bench::Body side(std::function<bool()> work)
{
    return [work](benchmark::State &state) {
        for (auto _ : state) {
            if (!work()) {
                state.SkipWithError("wrong result");
                break;
            }
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = Bench::fullSize();
    QString memoryCatalog; // the brief run measures memory on the smallest catalog, the full one on the largest
    Catalog memorySize{0};
    for (const Catalog size : {Catalog{1}, Catalog{10}, Catalog{100}}) {
        // 0.1× and 1× always run; 10× only when Bench::fullSize() holds.
        if (size.tenths == 100 && !full)
            break;
        const QString path = writeLargeCatalog(size);
        if (path.isEmpty())
            return 1;
        const auto ours = [path, size] { return castoweOpenWalkAddAndSave(path, size); };
        // Calling rawSize here does its one raw save before any timing starts, and a missing or
        // empty result stops the program.
        if (rawSize(path) <= 0)
            return 1;
        // The baseline must write exactly as many bytes as the cached raw save did.
        const auto raw = [path] { return rawLoadAndSave(path) && QFileInfo(savedPath()).size() == rawSize(path); };
        // Named, for example, "cCatalog 0.1x: open, walk, add 10 items to a menu, save".
        Bench::compareTime(QStringLiteral("cCatalog %1: open, walk, add %2 items to a menu, save")
                               .arg(size.label())
                               .arg(size.added())
                               .toStdString(),
                           2.5, side(ours), side(raw));
        // Without the full run the first catalog is kept; with it each later size replaces it,
        // ending on 10×.
        if (memoryCatalog.isEmpty() || full) {
            memoryCatalog = path;
            memorySize = size;
        }
    }
    // Peak memory is compared on that one catalog, with the same result checks as the timed sides.
    Bench::comparePeakMemory(QStringLiteral("cCatalog %1: open, walk, add, save, peak memory")
                                 .arg(memorySize.label())
                                 .toStdString(),
                             1.3, [=] { return castoweOpenWalkAddAndSave(memoryCatalog, memorySize); },
                             [=] { return rawLoadAndSave(memoryCatalog) && QFileInfo(savedPath()).size() == rawSize(memoryCatalog); });
    return Bench::run(argc, argv);
}
