// Refreshing the catalog window's job references against reading the same job files bare: the
// window re-reads every referenced job file and copies its description and servers into the
// reference; the baseline loads each file with the DOM and takes the two deep copies alone.
#include "bench/support/Comparison.h"
#include "designer/catalog/frmCatalog.h"
#include "model/cCatalog.h"
#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSettings.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

// Sets the number of job files, catalog references and grid rows; readBare and the grid check both
// compare against it.
constexpr int References = 500;

// Writes the job files and returns their paths.
QStringList writeJobs(const QString &folder)
{
    // The job comes from the JobDefinition pattern; if it fails to load, an empty list is
    // returned, which main rejects through its size check.
    Xml::Document job;
    if (!job.loadXML(Ilbrand::cSettings().GetPattern(QStringLiteral("JobDefinition")).xml()))
        return {};
    // The description node is found once; each pass changes the text of its first child and saves
    // again, so file i differs only in reading "Job number i".
    const Xml::Node text =
        job.documentElement().selectSingleNode(QStringLiteral("Definition/Properties/Description/Languages/Language/Description"));
    QStringList paths;
    for (int i = 1; i <= References; ++i) {
        text.firstChild().setText(QStringLiteral("Job number %1").arg(i));
        paths.append(QDir(folder).filePath(QStringLiteral("Job%1.mjf").arg(i)));
        job.save(paths.last());
    }
    return paths;
}

std::shared_ptr<Castowe::cCatalog> catalogOf(const QStringList &paths)
{
    // Each reference gets id i + 1, its file as both job and icon path, and an empty description
    // and server list; the window's refresh has to fill these from the files.
    QString references;
    for (int i = 0; i < paths.size(); ++i)
        references += QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
                                     "<JobIconPath><![CDATA[%2]]></JobIconPath><Description><Languages/></Description>"
                                     "<Servers/></JobCatalog>")
                          .arg(i + 1)
                          .arg(paths.at(i));
    Xml::Document document;
    if (!document.loadXML(QStringLiteral("<Catalog><Type>GENERAL</Type><FileName/><Properties/><Documentation>"
                                         "<Languages/></Documentation><Profiles/><JobsCatalog>%1</JobsCatalog>"
                                         "<Synchronize><Servers/></Synchronize></Catalog>")
                              .arg(references)))
        return nullptr;
    // The catalog is shared because the window takes it through setOCatalog.
    auto catalog = std::make_shared<Castowe::cCatalog>();
    catalog->SetCatalogXml(document.documentElement());
    return catalog;
}

bool readBare(const QStringList &paths)
{
    int copied = 0;
    for (const QString &path : paths) {
        Xml::Document document;
        if (!document.load(path))
            return false;
        // The whole job is deep-copied and then its description and server subtrees; the copies
        // are discarded, so only the cost of reading and copying is timed.
        const Xml::Node job = document.documentElement().cloneNode(true);
        const Xml::Node description = job.selectSingleNode(QStringLiteral("Definition/Properties/Description"));
        const Xml::Node servers = job.selectSingleNode(QStringLiteral("Definition/Synchronize/Servers"));
        // A file missing either node is not counted, so readBare then returns false.
        if (description.cloneNode(true) && servers.cloneNode(true))
            ++copied;
    }
    return copied == References;
}

// Runs work in the benchmark loop; its first false result marks the run failed and stops it.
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
    QApplication application(argc, argv);
    TestSupport::TempSystemFolder home;
    Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    const QStringList paths = writeJobs(home.path());
    const std::shared_ptr<Castowe::cCatalog> catalog = catalogOf(paths);
    if (paths.size() != References || !catalog)
        return 1;
    // The window is set up and activated once, outside timing, so that each timed pass measures
    // RefreshJobs alone.
    Halvane::frmCatalog window;
    window.setOperation(1);
    window.setCatalogType(QStringLiteral("GENERAL"));
    window.setOCatalog(catalog);
    window.Form_Activate();
    auto *grid = window.findChild<QTableWidget *>(QStringLiteral("dtJobs"));
    // The last row's description must read "Job number 500", which shows the text came from the
    // files and not from the empty references.
    const auto ours = [&] {
        window.RefreshJobs();
        return grid->rowCount() == References
            && grid->item(References - 1, 1)->text() == QStringLiteral("Job number %1").arg(References);
    };
    Bench::compareTime(QStringLiteral("frmCatalog: refresh %1 job references").arg(References).toStdString(), 1.5,
                       side(ours), side([&] { return readBare(paths); }));
    return Bench::run(argc, argv);
}
