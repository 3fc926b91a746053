/*
 * Tests PluginRegistry, which scans a folder of shared libraries for job-control plug-ins, keys
 * them by ProgID, and creates a HostedControl (a widget and its Engine) for a ProgID. PluginFolder
 * copies built plug-ins, plus any extra files, into a temporary folder to scan. The recording
 * plug-in lists the Engine calls it received in its widget's `calls` property and fails the call
 * named by `failOn`. The tests drive a control in the host's call order and carry its errors
 * across the library. They also check which files are passed over, skipped with a reason, or
 * refused when asked for.
 */
#include "platform/jobcontrol/FormEventNotifier.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using JobControl::PluginRegistry;
using TestSupport::errorOf;

namespace {

// The ProgID the recording plug-in lists, in its own case; lookups ignore case, as the upper-case
// contains shows.
const QString recordingId = QStringLiteral("Tests.RecordingControl");

// A plug-in folder holding copies of the named plug-ins (and whatever else a test adds).
struct PluginFolder {
    // Removed with the struct, together with the copied plug-ins and any added files.
    QTemporaryDir dir;

    explicit PluginFolder(std::initializer_list<const char *> plugins)
    {
        for (const char *plugin : plugins) {
            const QString from = QString::fromUtf8(plugin);
            // Only the file name is kept, so each plug-in lands directly in the folder. A failed
            // copy fails the test, but the remaining plug-ins are still copied.
            EXPECT_TRUE(QFile::copy(from, dir.filePath(QFileInfo(from).fileName()))) << plugin;
        }
    }
    void add(const QString &name, const QByteArray &content)
    {
        // Creates the file, or replaces one of that name. ASSERT_TRUE returns only from this
        // helper.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

// The text a host gives for a new job: the job template inside a FreeDefinition wrapper, with the
// origin flag, the language and the data folder set.
QString newJobExchange(qint32 fromFile, const QString &language, const QString &dataFolder = QStringLiteral("/data/exchange"))
{
    Xml::Document job;
    EXPECT_TRUE(job.load(QStringLiteral(ILB_SOURCE_DATA_DIR "/Templates/JobDefinition.xml")));
    Xml::Node wrapper = job.createElement(QStringLiteral("FreeDefinition"));
    wrapper.appendChild(job.documentElement().cloneNode(true));
    JobControl::JobDataExchange exchange;
    exchange.Create(dataFolder);
    exchange.SetJobFromFile(fromFile);
    exchange.SetLanguage(language);
    exchange.SetFreeDefinition(wrapper);
    return exchange.GetDataExchangeXML().xml();
}

} // namespace

// The designer's first activation and save, against the real plug-in loaded by its ProgID.
TEST(PluginRegistry, LoadsAControlByProgIdAndDrivesItThroughTheContract)
{
    TestSupport::TempSystemFolder system;
    PluginFolder plugins({RECORDING_PLUGIN});
    PluginRegistry registry(plugins.dir.path());
    // One plug-in file gives one ProgID. The registry is keyed by ProgID, case ignored; a file
    // path is not a key.
    EXPECT_EQ(registry.progIds(), QStringList{recordingId});
    EXPECT_TRUE(registry.contains(QStringLiteral("TESTS.RECORDINGCONTROL")));
    EXPECT_FALSE(registry.contains(QStringLiteral("../librecording_control.so")));
    EXPECT_TRUE(registry.skipped().isEmpty()) << registry.skipped().join(QLatin1Char('\n')).toStdString();

    QTemporaryDir jobType;
    // A language file the control reads its labels from; for ESP it gives lblText the text &Texto.
    QFile language(jobType.filePath(QStringLiteral("ESP.lng")));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[frmJob]\nlblText=&Texto\n");
    language.close();

    QWidget window;
    // The ProgID is found in lower case, and `window` becomes the widget's parent, so the window
    // deletes it.
    const JobControl::HostedControl control = registry.create(QStringLiteral("tests.recordingcontrol"), &window);
    ASSERT_NE(control.widget, nullptr);
    EXPECT_EQ(control.widget->parent(), &window);
    JobControl::Engine &engine = *control.engine;

    JobControl::FormEventNotifier notifier;
    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    const Ilbrand::cSettings settings;
    engine.SetPathData(jobType.path());
    engine.InitControl(&notifier, settings.GetLanguages(), settings.GetSkin());
    engine.SetData(newJobExchange(0, QStringLiteral("ESP")));
    window.resize(360, 120);
    control.widget->resize(360, 120);
    window.show();
    engine.ShowData();
    engine.ShowData(); // a second one does nothing

    auto *label = control.widget->findChild<QLabel *>(QStringLiteral("lblText"));
    auto *text = control.widget->findChild<QLineEdit *>(QStringLiteral("txtText"));
    ASSERT_TRUE(label && text);
    EXPECT_EQ(label->text(), QStringLiteral("&Texto"));
    // Two typed characters give two FormModified signals on the notifier passed to InitControl.
    QTest::keyClicks(text, QStringLiteral("ab"));
    EXPECT_EQ(modified.count(), 2); // delivered inside the control's own calls
    EXPECT_TRUE(TestSupport::saveScreenshot(&window, QStringLiteral("RecordingControl")));

    // Validate must succeed before GetData reads the job back.
    ASSERT_TRUE(engine.Validate());
    const QString answer = engine.GetData();
    // The answer keeps the wrapper last, so a fresh exchange loads it and yields the job with the
    // typed text under FreeDefinition/Recording/Text.
    EXPECT_TRUE(answer.endsWith(QStringLiteral("</FreeDefinition></DataExchange>")));
    JobControl::JobDataExchange read;
    read.SetDataExchangeXML(answer);
    const Xml::Node job = read.GetFreeDefinition().selectSingleNode(QStringLiteral("JobDefinition"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/Type")).text(), QStringLiteral("TEST"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/SubType")).text(), QStringLiteral("RECORDING"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("FreeDefinition/Recording/Text")).text(), QStringLiteral("ab"));
    EXPECT_EQ(read.GetLanguage(), QStringLiteral("ESP"));

    // Calls made after the answer is read, so the recorded list ends with them.
    engine.ChangeInterfaceLanguage(QStringLiteral("ENG"));
    engine.ChangeSettings(settings.GetSkin());
    engine.UpdateLanguages(settings.GetLanguages());
    const QStringList expected{
        QStringLiteral("SetPathData(") + jobType.path() + QLatin1Char(')'),
        QStringLiteral("InitControl"),
        QStringLiteral("SetData"),
        QStringLiteral("ShowData"),
        QStringLiteral("ShowData"),
        QStringLiteral("Validate"),
        QStringLiteral("GetData"),
        QStringLiteral("ChangeInterfaceLanguage(ENG)"),
        QStringLiteral("ChangeSettings"),
        QStringLiteral("UpdateLanguages"),
    };
    // Every Engine call in order, with its argument where the plug-in records one.
    EXPECT_EQ(control.widget->property("calls").toStringList(), expected);
}

// An error raised inside the plug-in reaches the host as the contract's error, with its trail.
TEST(PluginRegistry, ErrorsCrossThePluginBoundary)
{
    TestSupport::TempSystemFolder system;
    PluginFolder plugins({RECORDING_PLUGIN});
    PluginRegistry registry(plugins.dir.path());
    const JobControl::HostedControl control = registry.create(recordingId);
    // Created without a parent, so the test owns the widget and deletes it at the end.
    std::unique_ptr<QWidget> owner(control.widget);

    // Makes Validate raise inside the plug-in; number 5 and the plug-in's source text reach the
    // host unchanged.
    control.widget->setProperty("failOn", QStringLiteral("Validate"));
    const Com::ComError error = errorOf([&] { control.engine->Validate(); });
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.source(), QStringLiteral("Tests RecordingControl.Engine_Validate() "));

    // A job whose free definition the control cannot read: ShowData fails and stays pending.
    control.engine->SetData(newJobExchange(1, QStringLiteral("ENG"), system.path()));
    // A null notifier, a null languages node and a null skin: InitControl reports the steps that
    // need them and runs the others.
    control.engine->InitControl(nullptr, Xml::Node(), nullptr);
    const Com::ComError show = errorOf([&] { control.engine->ShowData(); });
    EXPECT_EQ(show.number(), 91);
    EXPECT_TRUE(show.source().endsWith(QStringLiteral(" RecordingControl.FillDataToProcess()  RecordingControl.Engine_ShowData() ")))
        << show.source().toStdString();
    // A second call tries the show again and fails with the same number.
    EXPECT_EQ(errorOf([&] { control.engine->ShowData(); }).number(), 91);

    // InitControl reports instead of raising: its failed steps (no languages to copy, no skin to
    // apply) went to the log in the library's data folder, and the others ran.
    QFile log(system.filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // One line for each of the two failed steps, each ending with the source and CRLF.
    EXPECT_EQ(logged.count(" RecordingControl.Engine_InitControl() \r\n"), 2) << logged.toStdString();
    EXPECT_TRUE(control.widget->property("calls").toStringList().endsWith(QStringLiteral("ShowData")));
}

namespace {

// The lines of the plug-in log while it lives.
class PluginLogCapture {
public:
    // Installs the handler, keeps the one it replaced, and starts with no lines. The lines are
    // static, so captures alive at the same time share and clear one list.
    PluginLogCapture() : m_previous(qInstallMessageHandler(&PluginLogCapture::handle)) { s_lines.clear(); }
    // Puts back the handler that was installed before.
    ~PluginLogCapture() { qInstallMessageHandler(m_previous); }
    PluginLogCapture(const PluginLogCapture &) = delete;
    PluginLogCapture &operator=(const PluginLogCapture &) = delete;
    const QStringList &lines() const { return s_lines; }

private:
    // Keeps only messages of the ilbrand.plugins category. Other messages are dropped while a
    // capture lives, not passed to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && qstrcmp(context.category, "ilbrand.plugins") == 0)
            s_lines.append(message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

// Only a file with a library's suffix is a candidate: what else lies beside the plug-ins (the
// error log a plug-in writes there) is passed over without a line.
TEST(PluginRegistry, PassesOverFilesThatAreNoLibrariesWithoutALine)
{
    PluginFolder plugins({RECORDING_PLUGIN});
    // Files without a library suffix, including one where .so is followed by more text; none of
    // them is looked at.
    for (const char *name : {"librecording_control.Log", "README.txt", "notes", "librecording_control.so.txt"})
        plugins.add(QString::fromUtf8(name), "text");
    // A versioned library name counts as a library, so the file is opened and skipped with a
    // reason.
    plugins.add(QStringLiteral("libbroken.so.1"), "not an ELF file");
    const PluginLogCapture log;
    const PluginRegistry registry(plugins.dir.path());
    EXPECT_EQ(registry.progIds(), QStringList{recordingId});
    // A library by its name is still looked at, and said why it does not serve.
    ASSERT_EQ(registry.skipped().size(), 1) << registry.skipped().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(registry.skipped().at(0).startsWith(QStringLiteral("libbroken.so.1: no plug-in metadata")));
    // Exactly one log line, for the skipped library; the passed-over files give none.
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.lines().at(0).contains(QStringLiteral("libbroken.so.1")));
}

// What is no job control of this contract is skipped at the scan, with a line saying why; a
// ProgID is only ever a key of the registry.
TEST(PluginRegistry, SkipsWhatIsNoPluginOfThisContractAndRefusesUnknownProgIds)
{
    // One good plug-in and three built to fail the contract in different ways.
    PluginFolder plugins({RECORDING_PLUGIN, LIAR_PLUGIN, OLD_PLUGIN, UNLOADABLE_PLUGIN});
    plugins.add(QStringLiteral("libbroken.so"), "not an ELF file");
    // A second copy of the good plug-in. Its ProgID is served already by the original, so the copy
    // ends up serving none.
    QFile::copy(QStringLiteral(RECORDING_PLUGIN), plugins.dir.filePath(QStringLiteral("libzz_copy.so")));
    PluginRegistry registry(plugins.dir.path());

    // ProgIDs come sorted. The liar's two ProgIDs and the unloadable one are registered at the
    // scan and fail only at create.
    EXPECT_EQ(registry.progIds(), (QStringList{QStringLiteral("Tests.NotAControl"), recordingId,
                                               QStringLiteral("Tests.Silent"), QStringLiteral("Tests.Unloadable")}));
    const QString skipped = registry.skipped().join(QLatin1Char('\n'));
    for (const char *expected : {"libbroken.so: no plug-in metadata",
                                 "libold_plugin.so: made for \"Ilbrand.JobControl.ControlFactory/0\"",
                                 "libliar_plugin.so: a ProgID of its metadata is not a name",
                                 "libzz_copy.so: \"Tests.RecordingControl\" is served already by librecording_control.so",
                                 "libzz_copy.so: lists no ProgID to serve"})
        EXPECT_TRUE(skipped.contains(QString::fromUtf8(expected))) << expected << "\n" << skipped.toStdString();

    struct Case {
        QString progId;
        QString why;
    };
    const QString liar = QStringLiteral("libliar_plugin.so");
    // Unknown names, a path, an empty ProgID and the old plug-in's ProgID are not keys. The last
    // three are keys whose library fails at create: it lists the ProgID without making it, makes
    // no job control, or does not load.
    const Case cases[] = {
        {QStringLiteral("Tests.Unknown"), QStringLiteral("no installed job control serves it")},
        {QStringLiteral("../x"), QStringLiteral("no installed job control serves it")},
        {plugins.dir.filePath(QStringLiteral("librecording_control.so")), QStringLiteral("no installed job control serves it")},
        {QString(), QStringLiteral("no installed job control serves it")},
        {QStringLiteral("Tests.Old"), QStringLiteral("no installed job control serves it")},
        {QStringLiteral("Tests.Silent"), QStringLiteral("\"libliar_plugin.so\" lists it but does not make it")},
        {QStringLiteral("Tests.NotAControl"), QStringLiteral("\"libliar_plugin.so\" makes is no job control")},
        {QStringLiteral("Tests.Unloadable"), QStringLiteral("\"libunloadable_plugin.so\" does not load")},
    };
    QWidget parent;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.progId.toStdString());
        const Com::ComError error = errorOf([&] { registry.create(c.progId, &parent); });
        // Each refusal is 429, whatever the cause, and its description names the ProgID in quotes
        // along with the reason.
        EXPECT_EQ(error.number(), 429);
        EXPECT_TRUE(error.description().contains(QLatin1Char('"') + c.progId + QLatin1Char('"')))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(c.why)) << error.description().toStdString();
        EXPECT_TRUE(parent.children().isEmpty()); // nothing half-made stays
    }

    // The good plug-in of the same folder still serves.
    const JobControl::HostedControl control = registry.create(recordingId, &parent);
    EXPECT_NE(control.engine, nullptr);
}
