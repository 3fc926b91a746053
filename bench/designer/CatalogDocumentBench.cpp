// Opening a 2 MB catalog into its catalog window, painting it, saving it and closing it, against
// the object model's own open and save of the same file. The designer side is the catalog
// document: it loads the file, its window fills the profiles, the job references and the menu
// tree of the first profile on its first activation, is painted once, and the document writes
// the file and closes; the baseline loads the file into a cCatalog and saves it.
#include "bench/support/Comparison.h"
#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/cObjectFactory.h"
#include "designer/shell/frmMain.h"
#include "model/cCatalog.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <tuple>

namespace {

constexpr int JobsPerItem = 4;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray description(const QString &text)
{
    return "<Description><Languages><Language><LanguageId><![CDATA[ENG]]></LanguageId><Default>1</Default>"
           "<Description><![CDATA[" +
           text.toUtf8() + "]]></Description></Language></Languages></Description>";
}

QByteArray reference(int id)
{
    return "<JobCatalog><JobCatalogId>" + QByteArray::number(id) + "</JobCatalogId><JobPath><![CDATA[/nowhere/Job" +
           QByteArray::number(id) + ".mjf]]></JobPath><JobIconPath><![CDATA[]]></JobIconPath>" +
           description(QStringLiteral("Job number %1").arg(id)) + "<Servers/></JobCatalog>";
}

// A catalog of about `bytes`: one profile whose menu items each hold a few of the catalog's job
// references, half of the catalog being the references themselves.
QByteArray largeCatalog(qsizetype bytes, int &items)
{
    QByteArray jobs;
    QByteArray menus;
    items = 0;
    for (int id = 1; jobs.size() + menus.size() < bytes; ++items) {
        QByteArray held;
        for (int j = 0; j < JobsPerItem; ++j, ++id) {
            jobs += reference(id);
            held += reference(id);
        }
        menus += "<MenuItem><MenuItemId>" + QByteArray::number(items + 1) + "</MenuItemId><Key><![CDATA[0-" +
                 QByteArray::number(items + 1) + "]]></Key><Type><![CDATA[MenuJob]]></Type>" +
                 description(QStringLiteral("Menu %1").arg(items + 1)) +
                 "<BusinessProcessProperties/><MenuItems/><JobsCatalog>" + held + "</JobsCatalog></MenuItem>";
    }
    return "<Catalog><Type><![CDATA[GENERAL]]></Type><FileName><![CDATA[]]></FileName><Properties/>"
           "<Documentation><Languages/></Documentation><Profiles><Profile><PrfId><![CDATA[SALES]]></PrfId>"
           "<Documentation><Languages/></Documentation><MenuItems>" +
           menus + "</MenuItems></Profile></Profiles><JobsCatalog>" + jobs +
           "</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>";
}

int s_items = 0;

// The catalog document as the open command drives it, without the command's recent-files upkeep.
bool openPaintSaveAndClose(const QString &path)
{
    Halvane::cApplication *app = Halvane::General::App();
    const std::shared_ptr<Halvane::cDocument> doc = Halvane::cObjectFactory::GetDocument(QStringLiteral("Catalog"));
    doc->setONotifier(app->oNotifier());
    if (!doc->DocLoad(app->GetNextDocId(), path))
        return false;
    app->Documents().Add(doc, doc->DocKey());
    doc->DocShow();
    QMdiSubWindow *window = app->ofrmMain()->mdiArea()->activeSubWindow();
    const auto *tree = window ? window->findChild<QTreeWidget *>(QStringLiteral("TreeMenues")) : nullptr;
    if (!tree || tree->topLevelItemCount() != s_items)
        return false;
    if (window->grab().isNull())
        return false;
    const bool saved = doc->DocSave(false);
    doc->DocClose(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return saved && app->Documents().Count() == 0;
}

bool openAndSaveModel(const QString &path)
{
    Xml::Document file;
    if (!file.load(path))
        return false;
    Castowe::cCatalog catalog;
    catalog.SetCatalogXml(file.documentElement());
    std::ignore = catalog.Save(path, Fs::Expected::confirmed());
    return true;
}

Bench::Side side(bool (*run)(const QString &), const QString &path)
{
    return Bench::Side([run, path](benchmark::State &state) {
        for (auto _ : state) {
            if (!run(path)) {
                state.SkipWithError("the catalog did not open and save");
                break;
            }
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSupport::TempSystemFolder home;
    Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    Halvane::General::setProcessEnd([](int) {});
    Halvane::installCatalogWindow();

    const QByteArray catalog = largeCatalog(2 * 1024 * 1024, s_items);
    const QString windowCatalog = home.filePath(QStringLiteral("window.mcf"));
    const QString modelCatalog = home.filePath(QStringLiteral("model.mcf"));
    if (!writeFile(windowCatalog, catalog) || !writeFile(modelCatalog, catalog) || !Halvane::General::Main() ||
        !openPaintSaveAndClose(windowCatalog) || !openAndSaveModel(modelCatalog)) {
        std::fprintf(stderr, "the catalog does not open and save\n");
        return 1;
    }
    Bench::compareTime("2 MB catalog opened into its window, painted, saved and closed, against the model's open "
                       "and save",
                       2.0, side(openPaintSaveAndClose, windowCatalog), side(openAndSaveModel, modelCatalog));
    const int result = Bench::run(argc, argv);
    Halvane::General::EndApplication();
    QCoreApplication::processEvents();
    return result;
}
