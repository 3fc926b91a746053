// The sensor job control against bare Qt: the window cycle of a 2 MB sensor job (the plug-in
// loaded once; SetPathData, InitControl, SetData, ShowData with its colouring, one grab, Validate
// and GetData, the window closed) against the same script boxes showing the same four scripts as
// plain text (filled, one grab, read back, closed); the syntax check of a 2,000-line script from
// the control's box and from the events editor's (box read, CR LF, check, message) against the
// script host's bare check; and the editor's check against one 16 ms frame. The events editor is
// modal, so every comparison runs while it is open.
#include "bench/support/Comparison.h"
#include "bench/support/PlainScriptWindow.h"
#include "platform/jobcontrol/FormEventNotifier.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/script/ScriptHost.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/TempSystemFolder.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Returns exactly `lines` lines joined by CR LF: the Function line, lines − 2 numbered If lines
// and End Function. For example, script(2000) gives 2,000 lines, the block count that main checks
// in the events editor.
QString script(int lines)
{
    QStringList text{QStringLiteral("Function Main()")};
    for (int line = 1; line < lines - 1; ++line)
        text.append(QStringLiteral("\tIf Len(\"value %1\") > %1 Then Main = %1 ' line %1").arg(line));
    text.append(QStringLiteral("End Function"));
    return text.join(QStringLiteral("\r\n"));
}

// A loaded sensor job whose general and level scripts are `general` and `level`; with an event
// script, evaluation is on and the danger level has the event "OnReach" with that script.
QString sensorJob(const QString &general, const QString &level, const QString &eventScript = {})
{
    // Both templates come from the test data folder, and the program aborts with qFatal if either
    // fails to load, since every comparison needs them.
    Xml::Document job;
    Xml::Document sensor;
    if (!job.load(TestSupport::dataDir() + QStringLiteral("/Templates/JobDefinition.xml"))
        || !sensor.load(TestSupport::dataDir() + QStringLiteral("/Jobs/Sensor/Tressik.xml")))
        qFatal("the job or sensor template does not load");
    const Xml::Node root = sensor.documentElement();
    root.selectSingleNode(QStringLiteral("Script/EvalCode")).setText(general);
    // Every level's EvalCode is given the same level script, not only the first one found.
    for (const Xml::Node &code : root.selectNodes(QStringLiteral("EvaluationData/Values/EvalData/Script/EvalCode")))
        Xml::Node(code).setText(level);
    // With no event script, evaluation is left as the template has it and no event is added.
    if (!eventScript.isEmpty()) {
        Xml::Document event;
        if (!event.loadXML(QStringLiteral("<Event><Name>OnReach</Name><Script><Language>VBScript</Language>"
                                          "<EvalCode/></Script></Event>")))
            qFatal("the event does not load");
        event.documentElement().selectSingleNode(QStringLiteral("Script/EvalCode")).setText(eventScript);
        // Evaluation is set to "1", and the event goes into the Events node of the EvalData whose
        // Type is '2'.
        root.selectSingleNode(QStringLiteral("EvaluationData/Evaluation")).setText(QStringLiteral("1"));
        root.selectSingleNode(QStringLiteral("EvaluationData/Values/EvalData[Type='2']/Events"))
            .appendChild(event.documentElement());
    }
    // The sensor definition is moved into the job's FreeDefinition node. A new FreeDefinition
    // element then wraps a deep copy of the whole job root, and that wrapper is what
    // SetFreeDefinition receives.
    job.documentElement().selectSingleNode(QStringLiteral("FreeDefinition")).appendChild(sensor.documentElement());
    Xml::Node wrapper = job.createElement(QStringLiteral("FreeDefinition"));
    wrapper.appendChild(job.documentElement().cloneNode(true));
    // The exchange object builds the data-exchange XML, in the ENG language, that the control's
    // SetData reads; the function returns its text.
    JobControl::JobDataExchange exchange;
    exchange.Create(QString());
    exchange.SetJobFromFile(1);
    exchange.SetLanguage(QStringLiteral("ENG"));
    exchange.SetFreeDefinition(wrapper);
    return exchange.GetDataExchangeXML().xml();
}

} // namespace

int main(int argc, char **argv)
{
    // A QApplication is needed because the control, its windows and the events editor are widgets.
    QApplication app(argc, argv);
    TestSupport::TempSystemFolder system;
    // Installed prompts answer the messages the control shows and record them, which is how
    // editorSide reads the editor's "Script Ok!".
    const auto prompts = std::make_shared<Outside::AnsweringPrompts>();
    Outside::Prompts::install(prompts);
    const Ilbrand::cSettings settings;
    const QString folder = system.filePath(QStringLiteral("Jobs/Sensor"));
    // The plug-in registry is created once from the plug-in's folder and serves every control made
    // below.
    static JobControl::PluginRegistry registry(QFileInfo(QStringLiteral(TRESSIK_PLUGIN)).path());

    // Four scripts of about 512 KB each: a 2 MB job.
    const QString general = script(10000);
    // The job text is built before timing, so the first comparison measures only the window cycle
    // and not the XML work.
    const QString level = script(10000);
    const QString bigJob = sensorJob(general, level);
    Bench::compareTime(
        "2 MB sensor job: open, first paint, save, close (plug-in control vs the same boxes as plain text)", 1.5,
        [&](benchmark::State &state) {
            for (auto _ : state) {
                QWidget window;
                // A new window and control per iteration; both are destroyed at the end of the
                // iteration, which is the window closing in the cycle.
                const JobControl::HostedControl control = registry.create(QStringLiteral("Tressik.UCScript"), &window);
                if (!control.engine) {
                    state.SkipWithError("the control was not made");
                    return;
                }
                JobControl::FormEventNotifier notifier;
                control.engine->SetPathData(folder);
                control.engine->InitControl(&notifier, settings.GetLanguages(), settings.GetSkin());
                control.engine->SetData(bigJob);
                // The control and its window are sized alike and the window is shown before
                // ShowData, so the grab below paints the colouring that ShowData applies.
                control.widget->resize(760, 520);
                window.resize(760, 520);
                window.show();
                control.engine->ShowData();
                benchmark::DoNotOptimize(window.grab());
                // The job counts as saved only if Validate passes and GetData returns at least as
                // much text as was loaded.
                if (!control.engine->Validate() || control.engine->GetData().size() < bigJob.size()) {
                    state.SkipWithError("the job was not saved whole");
                    return;
                }
            }
        },
        [&](benchmark::State &state) {
            for (auto _ : state) {
                // Judged by its message, the plain-text side fails when its boxes do not return
                // the two scripts.
                if (!Bench::showPlainScripts(general, level)) {
                    state.SkipWithError("the boxes did not give the scripts back");
                    return;
                }
            }
        });

    const QString longScript = script(2000);
    QWidget host;
    // One control is set up once with two 60-line scripts, then its script box is given the long
    // script, so the timed loop measures only the check.
    const JobControl::HostedControl control = registry.create(QStringLiteral("Tressik.UCScript"), &host);
    JobControl::FormEventNotifier notifier;
    control.engine->SetPathData(folder);
    control.engine->InitControl(&notifier, settings.GetLanguages(), settings.GetSkin());
    control.engine->SetData(sensorJob(script(60), script(60)));
    control.engine->ShowData();
    auto *box = control.widget->findChild<QPlainTextEdit *>(QStringLiteral("rtfScript"));
    // CR LF becomes LF for the plain-text box, since its line breaks are single newlines.
    box->setPlainText(QString(longScript).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto *check = control.widget->findChild<QToolButton *>(QStringLiteral("cmdCheckSyntaxScript"));
    Bench::compareTime(
        "syntax check of a 2,000-line script from its box vs ScriptHost::CheckSyntax", 1.2,
        [&](benchmark::State &state) {
            // Each iteration clicks the check button; the result of the check is not read here.
            for (auto _ : state)
                check->click();
        },
        [&](benchmark::State &state) {
            Script::ScriptHost bare;
            for (auto _ : state) {
                if (!bare.CheckSyntax(longScript)) {
                    state.SkipWithError("the script did not compile");
                    return;
                }
            }
        });

    // The events editor of the danger level, its event holding the long script.
    QWidget eventsHost;
    // A separate control whose danger-level event holds the 2,000-line script; the events editor
    // is opened from it at the end of main.
    const JobControl::HostedControl eventsControl = registry.create(QStringLiteral("Tressik.UCScript"), &eventsHost);
    eventsControl.engine->SetPathData(folder);
    eventsControl.engine->InitControl(&notifier, settings.GetLanguages(), settings.GetSkin());
    eventsControl.engine->SetData(sensorJob(script(60), script(60), longScript));
    eventsControl.engine->ShowData();
    // Stays null until the timer below finds the action in the open editor; editorSide runs only
    // from Bench::run inside that timer, after it has been set.
    QAction *editorCheck = nullptr;
    const auto editorSide = [&](benchmark::State &state) {
        // The recorded prompts are cleared first, so the last one after the loop is the answer to
        // the final check.
        prompts->clear();
        for (auto _ : state)
            editorCheck->trigger();
        if (prompts->questions().isEmpty() || prompts->questions().last().prompt != QLatin1String("Script Ok!"))
            state.SkipWithError("the editor's check did not pass the script");
    };
    const auto bareSide = [&](benchmark::State &state) {
        Script::ScriptHost bare;
        for (auto _ : state) {
            if (!bare.CheckSyntax(longScript)) {
                state.SkipWithError("the script did not compile");
                return;
            }
        }
    };
    Bench::compareTime("events editor: CheckSyntax of a 2,000-line event script (box read, CR LF, check, message) "
                       "vs ScriptHost::CheckSyntax",
                       1.2, editorSide, bareSide);
    // Within its target when the editor's whole check fits one frame at 60 Hz.
    Bench::compareTime("events editor: CheckSyntax of a 2,000-line event script vs one 16 ms frame", 1.0, editorSide,
                       Bench::Side::manualTime([](benchmark::State &state) {
                           // Every iteration of this side reports a fixed 0.016 s, one frame at 60
                           // Hz.
                           for (auto _ : state)
                               state.SetIterationTime(0.016);
                       }));

    // Stays 1 unless the editor opens with the long script and Bench::run gives its status.
    int status = 1;
    // The editor is modal, so the click below returns only after it closes. This zero-delay timer
    // fires within the editor's event loop and runs all the benchmarks while it is open.
    QTimer::singleShot(0, [&] {
        QWidget *editor = QApplication::activeModalWidget();
        editorCheck = editor ? editor->findChild<QAction *>(QStringLiteral("ID_CheckSyntax")) : nullptr;
        auto *box = editor ? editor->findChild<QPlainTextEdit *>(QStringLiteral("rtfScript")) : nullptr;
        // The 2,000 blocks confirm that the editor's box holds the long event script before
        // anything is timed.
        if (editorCheck && box && box->document()->blockCount() == 2000)
            status = Bench::run(argc, argv);
        else
            std::fprintf(stderr, "the events editor did not open with the event script\n");
        // Cancelling closes the modal editor, which lets the click return and main finish.
        if (editor)
            editor->findChild<QAction *>(QStringLiteral("ID_Cancel"))->trigger();
    });
    // A missing or disabled events button ends the program with status 1 before the editor can
    // open.
    auto *events = eventsControl.widget->findChild<QToolButton *>(QStringLiteral("cmdEvents"));
    if (!events || !events->isEnabled()) {
        std::fprintf(stderr, "the control has no enabled events button\n");
        return 1;
    }
    events->click();
    // The status set inside the timer, or 1 if the editor did not open as expected.
    return status;
}
