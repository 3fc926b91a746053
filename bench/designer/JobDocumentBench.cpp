// Opening a 2 MB sensor job into its job window and saving it back, against what the cycle cannot
// do without: the object model's own open and save of the same file, and the same script boxes
// showing the same scripts as plain text. The designer side is the job document: it loads the
// file, its window hands the job to the installed sensor control (loaded by ProgID from the
// plug-ins beside the program; SetData, ShowData) on its first activation, takes the control's
// data back and the document writes the file; the baseline loads the file into a cJob and saves
// it, and shows the scripts in bare boxes.
// Then the save alone of a 20 MB sensor job open in its window (the control's data taken back and
// the file written) against the model's own save of the same job. Last, jobs whose one text is
// long and on one line (a sensor job's description, a control panel's activity text: 20 MB and
// 50 MB, 2 MB and 5 MB briefly), saved from their windows against opening the same file there;
// and a control panel job with a 20 MB activity text (2 MB briefly) opened into its window,
// against the job document's own read of the file.
#include "bench/support/Comparison.h"
#include "bench/support/PlainScriptWindow.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/cObjectFactory.h"
#include "model/cJob.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <tuple>

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A general script of about `bytes`.
QString largeScript(qsizetype bytes)
{
    QString script = QStringLiteral("Function Main()\r\n");
    for (int line = 1; script.size() < bytes; ++line)
        script += QStringLiteral("\tIf Len(\"value %1\") > %1 Then Main = %1 ' line %1\r\n").arg(line);
    return script + QStringLiteral("End Function");
}

// A text of about `bytes` on one line, marked up as a pasted page would be.
QString longLine(qsizetype bytes)
{
    QString text;
    for (int step = 1; text.size() < bytes; ++step)
        text += QStringLiteral("<p>Step %1 &amp; its <b>check</b></p> ").arg(step);
    return text;
}

// A job of `type` and `subType` with the description `description` and the control data `data`.
QByteArray jobOf(const QString &type, const QString &subType, const QString &description, Xml::Node data)
{
    Xml::Document job;
    if (!job.load(TestSupport::dataDir() + QStringLiteral("/Templates/JobDefinition.xml")))
        return {};
    const Xml::Node root = job.documentElement();
    root.selectSingleNode(QStringLiteral("Definition/Type")).setText(type);
    root.selectSingleNode(QStringLiteral("Definition/SubType")).setText(subType);
    // Into the template's CDATA section, as the designer writes a description.
    root.selectSingleNode(QStringLiteral("Definition/Properties/Description/Languages/Language/Description"))
        .firstChild()
        .setText(description);
    root.selectSingleNode(QStringLiteral("FreeDefinition")).appendChild(data);
    return job.xml().toUtf8();
}

// A sensor job whose general script is `script`, its levels' scripts empty.
QByteArray largeJob(const QString &script, const QString &description = QStringLiteral("Large job"))
{
    Xml::Document sensor;
    if (!sensor.load(TestSupport::dataDir() + QStringLiteral("/Jobs/Sensor/Tressik.xml")))
        return {};
    sensor.documentElement().selectSingleNode(QStringLiteral("Script/EvalCode")).setText(script);
    return jobOf(QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"), description, sensor.documentElement());
}

// A control panel job over the installed demo process, whose first activity's text is `text`.
QByteArray controlPanelJob(const QString &text)
{
    Xml::Document panel;
    Xml::Document process;
    if (!panel.load(TestSupport::dataDir() + QStringLiteral("/Jobs/Vistrel/Wrenfal.xml"))
        || !process.load(TestSupport::dataDir() + QStringLiteral("/Jobs/Vistrel/Demo.mbp")))
        return {};
    process.documentElement()
        .selectSingleNode(QStringLiteral("MorvexBPEngine/BusinessProcess/Activities/Activity/Description/Languages/"
                                         "Language[LanguageId='ENG']/Description"))
        .setText(text);
    panel.documentElement().selectSingleNode(QStringLiteral("BusinessProcess/Definition"))
        .appendChild(process.documentElement());
    return jobOf(QStringLiteral("VISTREL"), QStringLiteral("CONTROLPANEL"), QStringLiteral("Panel"),
                 panel.documentElement());
}

// The job document of a file, open in its window.
std::shared_ptr<Halvane::cDocument> openInWindow(const QString &path)
{
    Halvane::cApplication *app = Halvane::General::App();
    const std::shared_ptr<Halvane::cDocument> doc = Halvane::cObjectFactory::GetDocument(QStringLiteral("Job"));
    doc->setONotifier(app->oNotifier());
    if (!doc->DocLoad(app->GetNextDocId(), path))
        return nullptr;
    app->Documents().Add(doc, doc->DocKey());
    doc->DocShow();
    return doc;
}

// The job document as the open command drives it, without the command's recent-files upkeep.
bool openAndSaveInWindow(const QString &path)
{
    // The other comparison's job stays open meanwhile.
    const int open = Halvane::General::App()->Documents().Count();
    const std::shared_ptr<Halvane::cDocument> doc = openInWindow(path);
    if (!doc)
        return false;
    const bool saved = doc->DocSave(false);
    doc->DocClose(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return saved && Halvane::General::App()->Documents().Count() == open;
}

bool openAndSaveModel(const QString &path)
{
    Xml::Document file;
    if (!file.load(path))
        return false;
    Castowe::cJob job;
    job.SetJobNodeXML(file.documentElement());
    std::ignore = job.Save(path, Fs::Expected::confirmed());
    return true;
}

Bench::Side side(std::function<bool()> run)
{
    return Bench::Side([run](benchmark::State &state) {
        for (auto _ : state) {
            if (!run()) {
                state.SkipWithError("the job did not open and save");
                break;
            }
        }
    });
}

// Opening `path` into its window, timed up to the window showing the job; its close is not.
Bench::Side opening(const QString &path)
{
    return Bench::Side::manualTime([path](benchmark::State &state) {
        for (auto _ : state) {
            QElapsedTimer timer;
            timer.start();
            const std::shared_ptr<Halvane::cDocument> doc = openInWindow(path);
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            if (!doc) {
                state.SkipWithError("the job did not open");
                break;
            }
            doc->DocClose(true);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

// The job document's own read of `path`, without its window; the close is not timed.
Bench::Side reading(const QString &path)
{
    return Bench::Side::manualTime([path](benchmark::State &state) {
        for (auto _ : state) {
            Halvane::cApplication *app = Halvane::General::App();
            QElapsedTimer timer;
            timer.start();
            const std::shared_ptr<Halvane::cDocument> doc = Halvane::cObjectFactory::GetDocument(QStringLiteral("Job"));
            doc->setONotifier(app->oNotifier());
            const bool read = doc->DocLoad(app->GetNextDocId(), path);
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            if (!read) {
                state.SkipWithError("the job was not read");
                break;
            }
            doc->DocClose(true);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

// The save from its window of a job whose one text is long, against the open of the same file;
// the job is written first as its window saves it, so that both sides read and write the same.
bool compareLongTextSave(const std::string &name, const QString &path, const QByteArray &job,
                         std::vector<std::shared_ptr<Halvane::cDocument>> &open)
{
    std::shared_ptr<Halvane::cDocument> doc;
    if (!writeFile(path, job) || !(doc = openInWindow(path)) || !doc->DocSave(false))
        return false;
    open.push_back(doc);
    Bench::compareTime(name, 2.0, side([doc] { return doc->DocSave(false); }), opening(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSupport::TempSystemFolder home;
    Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    Halvane::General::setProcessEnd([](int) {});

    const QString windowJob = home.filePath(QStringLiteral("window.mjf"));
    const QString modelJob = home.filePath(QStringLiteral("model.mjf"));
    const QString script = largeScript(2 * 1024 * 1024);
    if (!writeFile(windowJob, largeJob(script)) || !writeFile(modelJob, largeJob(script)) ||
        !Halvane::General::Main() || !openAndSaveInWindow(windowJob) || !openAndSaveModel(modelJob)) {
        std::fprintf(stderr, "the job does not open and save\n");
        return 1;
    }
    Bench::compareTime("2 MB sensor job opened into its window and saved, against the model's open and save and "
                       "the same boxes showing the scripts as plain text",
                       1.5, side([&] { return openAndSaveInWindow(windowJob); }),
                       side([&] { return openAndSaveModel(modelJob) && Bench::showPlainScripts(script, QString()); }));

    // The save alone: the window's job and the model's, each loaded once.
    const QString bigWindowJob = home.filePath(QStringLiteral("big-window.mjf"));
    const QString bigModelJob = home.filePath(QStringLiteral("big-model.mjf"));
    const QByteArray big = largeJob(largeScript(qsizetype(20) << 20));
    Xml::Document bigFile;
    Castowe::cJob bigModel;
    std::shared_ptr<Halvane::cDocument> bigDoc;
    if (!writeFile(bigWindowJob, big) || !writeFile(bigModelJob, big) || !bigFile.load(bigModelJob)
        || !(bigDoc = openInWindow(bigWindowJob))) {
        std::fprintf(stderr, "the 20 MB job does not open\n");
        return 1;
    }
    bigModel.SetJobNodeXML(bigFile.documentElement());
    Bench::compareTime("20 MB sensor job saved from its window, against the model's own save of it", 2.0,
                       side([&] { return bigDoc->DocSave(false); }), side([&] {
                           std::ignore = bigModel.Save(bigModelJob, Fs::Expected::confirmed());
                           return true;
                       }));

    const bool full = Bench::fullSize();
    const qsizetype description = qsizetype(full ? 20 : 2) << 20;
    const qsizetype activity = qsizetype(full ? 50 : 5) << 20;
    std::vector<std::shared_ptr<Halvane::cDocument>> longTextDocs;
    if (!compareLongTextSave(std::to_string(description >> 20) + " MB description on one line: sensor job saved from "
                                 "its window, against opening it there",
                             home.filePath(QStringLiteral("long-description.mjf")),
                             largeJob(largeScript(1024), longLine(description)), longTextDocs)
        || !compareLongTextSave(std::to_string(activity >> 20) + " MB activity text on one line: control panel job "
                                    "saved from its window, against opening it there",
                                home.filePath(QStringLiteral("long-activity.mjf")), controlPanelJob(longLine(activity)),
                                longTextDocs)) {
        std::fprintf(stderr, "a job with a long text does not open and save\n");
        return 1;
    }
    const qsizetype shown = qsizetype(full ? 20 : 2) << 20;
    const QString shownJob = home.filePath(QStringLiteral("open-activity.mjf"));
    if (!writeFile(shownJob, controlPanelJob(longLine(shown)))) {
        std::fprintf(stderr, "the control panel job cannot be written\n");
        return 1;
    }
    Bench::compareTime(std::to_string(shown >> 20) + " MB activity text on one line: control panel job opened into "
                           "its window, against the job document's own read of it",
                       2.0, opening(shownJob), reading(shownJob));
    const int result = Bench::run(argc, argv);
    for (const std::shared_ptr<Halvane::cDocument> &doc : longTextDocs)
        doc->DocClose(true);
    bigDoc->DocClose(true);
    Halvane::General::EndApplication();
    QCoreApplication::processEvents();
    return result;
}
