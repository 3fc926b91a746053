// Opening a 2 MB job into its job window and saving it back, against the object model's own
// open and save of the same file. The designer side is the job document: it loads the file, its
// window builds the data-exchange text and hands it to the recording control (SetData, ShowData)
// on its first activation, takes the control's data back and the document writes the file; the
// baseline loads the file into a cJob and saves it.
#include "bench/support/Comparison.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/cObjectFactory.h"
#include "designer/shell/frmJob.h"
#include "model/cJob.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A job of the recording control's type of about `bytes`, nearly all of it free definition.
QByteArray largeJob(qsizetype bytes)
{
    QByteArray activities;
    for (int i = 0; activities.size() < bytes; ++i) {
        activities += QStringLiteral("<Activity><ActId>%1</ActId><Name><![CDATA[Activity %1 & co]]></Name>"
                                     "<Script><![CDATA[If a < b Then c = \"x\"]]></Script></Activity>")
                          .arg(i)
                          .toUtf8();
    }
    return "<JobDefinition><Definition><Type>TEST</Type><SubType>RECORDING</SubType><ExecutionEngine>TEST"
           "</ExecutionEngine><Properties><Description><Languages><Language><LanguageId>ENG</LanguageId>"
           "<Default>1</Default><Description>Large job</Description></Language></Languages></Description>"
           "</Properties><Synchronize><Servers/></Synchronize></Definition><Schedule><Type>SINGLE</Type>"
           "</Schedule><FreeDefinition><Recording><Text>large</Text><Activities>" +
           activities + "</Activities></Recording></FreeDefinition><Documentation/></JobDefinition>";
}

// The job document as the open command drives it, without the command's recent-files upkeep.
bool openAndSaveInWindow(const QString &path)
{
    Halvane::cApplication *app = Halvane::General::App();
    const std::shared_ptr<Halvane::cDocument> doc = Halvane::cObjectFactory::GetDocument(QStringLiteral("Job"));
    doc->setONotifier(app->oNotifier());
    if (!doc->DocLoad(app->GetNextDocId(), path))
        return false;
    app->Documents().Add(doc, doc->DocKey());
    doc->DocShow();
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
    Castowe::cJob job;
    job.SetJobNodeXML(file.documentElement());
    job.Save(path);
    return true;
}

Bench::Side side(bool (*run)(const QString &), const QString &path)
{
    return Bench::Side([run, path](benchmark::State &state) {
        for (auto _ : state) {
            if (!run(path)) {
                state.SkipWithError("the job did not open and save");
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

    QTemporaryDir plugins;
    if (!QFile::copy(QStringLiteral(RECORDING_PLUGIN), plugins.filePath(QStringLiteral("librecording_control.so")))) {
        std::fprintf(stderr, "cannot copy the recording control\n");
        return 1;
    }
    JobControl::PluginRegistry registry(plugins.path());
    Halvane::frmJob::setControlRegistry(&registry);
    const QString list = home.filePath(QStringLiteral("Jobs/Jobs.xml"));
    const QByteArray entry = "<Job><Type>TEST</Type><InterfaceType>RECORDING</InterfaceType><AppId>9</AppId>"
                             "<Description>Recording</Description><ExeName>Tests.RecordingControl</ExeName>"
                             "<Path>" + home.path().toUtf8() + "</Path><JobIcon></JobIcon></Job>";
    const QString windowJob = home.filePath(QStringLiteral("window.mjf"));
    const QString modelJob = home.filePath(QStringLiteral("model.mjf"));
    if (!writeFile(list, readAll(list).replace("</Jobs>", entry + "</Jobs>")) ||
        !writeFile(windowJob, largeJob(2 * 1024 * 1024)) || !writeFile(modelJob, largeJob(2 * 1024 * 1024)) ||
        !Halvane::General::Main() || !openAndSaveInWindow(windowJob) || !openAndSaveModel(modelJob)) {
        std::fprintf(stderr, "the job does not open and save\n");
        return 1;
    }
    Bench::compareTime("2 MB job opened into its window and saved, against the model's open and save", 2.0,
                       side(openAndSaveInWindow, windowJob), side(openAndSaveModel, modelJob));
    const int result = Bench::run(argc, argv);
    Halvane::General::EndApplication();
    QCoreApplication::processEvents();
    return result;
}
