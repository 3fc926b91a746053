/*
 * Tests the job control base classes through Recorder, a control whose hooks only record their
 * calls and can be made to raise. The tests cover how the host's Engine calls reach those hooks
 * and in what order, which labels the errors collect, how the tool bar's editors change the job,
 * and which base also offers the exchange as DOM nodes. Exchanges are built from the JobDefinition
 * template with JobDataExchange, and answers are read back with the same class. The fixture
 * installs recording prompts and scripted dialogs in SetUp and removes them in TearDown; a spy
 * counts FormModified on the shared notifier.
 */
#include "controls/common/NodeExchangeControlBase.h"

#include "editors/DialogRunner.h"
#include "editors/cProperties.h"
#include "platform/jobcontrol/FormEventNotifier.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using TestSupport::errorIfAny;

namespace {

Controls::General &module()
{
    // One General is shared by every control in this file, so a data path set on it stays until a
    // test resets it.
    static Controls::General general({QStringLiteral("Test library"), Controls::commonSkinGetters()});
    return general;
}

Controls::JobControlProfile profile(bool setDataTrail = false, bool validateTrail = true)
{
    // setDataTrail and validateTrail choose whether SetData and Validate add their own Engine
    // label to an error; the cases below show both settings. The identity's first and last entries
    // come back as Definition/Type and Definition/ExecutionEngine in GetData's job.
    return {.className = QStringLiteral("UCTest"),
            .caption = QStringLiteral("Job - Test"),
            .identity = {QStringLiteral("TEST"), QStringLiteral("BASIC"), QStringLiteral("TESTER")},
            .modelElement = QStringLiteral("Test"),
            .initDataLabel = QStringLiteral(" UCTest.InitDataToProcess() "),
            .setDataTrail = setDataTrail,
            .validateTrail = validateTrail};
}

// A control of nothing but hooks: each tells what it was asked in `calls`, and the hook named in
// `failing` raises instead.
template <class Base>
class Recorder : public Base {
public:
    explicit Recorder(Controls::JobControlProfile profile = ::profile(), QString ownData = {})
        : Base(module(), std::move(profile), nullptr), m_ownData(std::move(ownData))
    {
        // Four button tools, each keyed and captioned by its id, are added to the tool collection
        // and to the ssToolBarJob bar. The tests find each QAction by that id. ID_Other is a tool
        // the base does not handle.
        auto tools = std::make_shared<Toolbar::ToolBar>();
        const std::shared_ptr<Toolbar::Bar> bar = tools->AddBar(QStringLiteral("ssToolBarJob"));
        for (const char *id : {"ID_GeneralProperties", "ID_ScheduleProperties", "ID_Documentation", "ID_Other"})
            bar->Tools().Add(tools->Tools().Add(QString::fromLatin1(id), Toolbar::ToolKind::Button, QString::fromLatin1(id)));
        auto *view = new Widgets::ToolBarView(tools, this);
        (new QVBoxLayout(this))->addWidget(view->bar(QStringLiteral("ssToolBarJob")));
        // Binds the view's tool clicks to the base, which opens the editors for the tools it
        // knows.
        this->bindTools(view);
    }

    // Each entry is the hook's name, followed by a space and its detail when there is one.
    QStringList calls;
    // Names the hook that raises; an empty value lets every hook succeed.
    QString failing;
    // What ValidateOwn answers.
    bool valid = true;
    Xml::Node model;
    Xml::Node properties;
    Xml::Node languagesGiven;

private:
    void call(const QString &hook, const QString &detail = {})
    {
        // The call is recorded before any throw, so a failing hook still appears in `calls`.
        calls.append(detail.isEmpty() ? hook : hook + QLatin1Char(' ') + detail);
        if (hook == failing)
            throw Com::ComError(5, QStringLiteral("failed in ") + hook, QStringLiteral(" Test.") + hook + QStringLiteral("() "));
    }

    // The base reads the model through this hook, and GetData places that model under the job's
    // FreeDefinition.
    Xml::Node modelXml() const override { return model; }
    void openModel(const Xml::Node &element) override
    {
        call(QStringLiteral("openModel"), element.nodeName());
        model = element;
    }
    void createModel(const QString &) override
    {
        call(QStringLiteral("createModel"));
        // The argument is ignored; each call makes a fresh <Test/> in a document of its own.
        model = Xml::Document().createElement(QStringLiteral("Test"));
    }
    void setModelProperties(const Xml::Node &given) override
    {
        call(QStringLiteral("setModelProperties"), given.nodeName());
        properties = given;
    }
    void fillWindow(qint32 jobFromFile) override { call(QStringLiteral("fillWindow"), QString::number(jobFromFile)); }
    void propertiesChanged() override { call(QStringLiteral("propertiesChanged")); }
    void ChangeLanguage(const QString &languageId) override { call(QStringLiteral("ChangeLanguage"), languageId); }
    void ApplySkin() override { call(QStringLiteral("ApplySkin")); }
    void setToolPictures() override { call(QStringLiteral("setToolPictures")); }
    bool ValidateOwn() override
    {
        call(QStringLiteral("ValidateOwn"));
        return valid;
    }
    void UpdateLanguagesOwn(const Xml::Node &copy) override
    {
        call(QStringLiteral("UpdateLanguagesOwn"));
        languagesGiven = copy;
    }
    // The own data is appended to the exchange text, so GetData's answer ends with it.
    QString completeData(QString exchange) override { return exchange + m_ownData; }

    QString m_ownData;
};

using Control = Recorder<Controls::NodeExchangeControlBase>;
using TextOnlyControl = Recorder<Controls::JobControlBase>;

// Builds a host's exchange: the template job, optionally without Definition/Properties and
// optionally with an element added to its FreeDefinition. A copy of the whole job is placed inside
// a new FreeDefinition wrapper. JobFromFile selects a new job (0) or a stored one (1). The
// language is ESP, which is why ShowData calls ChangeLanguage ESP.
QString exchangeText(qint32 fromFile, const QString &freeDefinition = {}, bool withProperties = true)
{
    Xml::Document job;
    EXPECT_TRUE(job.load(TestSupport::dataDir() + QStringLiteral("/Templates/JobDefinition.xml")));
    const Xml::Node root = job.documentElement();
    if (!withProperties)
        root.selectSingleNode(QStringLiteral("Definition")).removeChild(root.selectSingleNode(QStringLiteral("Definition/Properties")));
    if (!freeDefinition.isEmpty()) {
        Xml::Document content;
        EXPECT_TRUE(content.loadXML(freeDefinition));
        root.selectSingleNode(QStringLiteral("FreeDefinition")).appendChild(content.documentElement());
    }
    Xml::Node wrapper = job.createElement(QStringLiteral("FreeDefinition"));
    // A deep copy, so the wrapper holds the job as edited above.
    wrapper.appendChild(root.cloneNode(true));
    JobControl::JobDataExchange exchange;
    exchange.Create(QStringLiteral("/data/exchange"));
    exchange.SetJobFromFile(fromFile);
    exchange.SetLanguage(QStringLiteral("ESP"));
    exchange.SetFreeDefinition(wrapper);
    return exchange.GetDataExchangeXML().xml();
}

// Plays the editors' dialogs: cancels, or accepts with the properties' author changed.
class ScriptedDialogs : public Olmeret::DialogRunner {
public:
    bool cancel = false;
    // Returns `cancel` as its answer, so true means cancelled. Only an accepted run changes the
    // properties, and it sets the author to "edited".
    bool ShowProperties(const std::shared_ptr<Olmeret::cProperties> &oProperties, const Xml::Node &, bool,
                        const QString &) override
    {
        if (!cancel)
            oProperties->SetAuthor(QStringLiteral("edited"));
        return cancel;
    }
    // The documentation and schedule editors change nothing themselves; their answer alone
    // decides.
    bool ShowDocumentation(Xml::Node &, const Xml::Node &) override { return cancel; }
    bool ShowSchedule(const std::shared_ptr<Olmeret::cScheduler> &, const QString &) override { return cancel; }
};

class JobControlBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed per test and removed in TearDown, so no test sees another's recorded boxes or
        // dialog script.
        Outside::Prompts::install(prompts);
        Olmeret::DialogRunner::install(dialogs);
    }
    void TearDown() override
    {
        Olmeret::DialogRunner::install(nullptr);
        Outside::Prompts::install(nullptr);
    }

    // The first activation, in the designer's order.
    template <class C>
    void open(C &control, const QString &exchange)
    {
        // The path comes first, then InitControl, SetData and ShowData; the calls lists below rely
        // on that order.
        control.SetPathData(system.filePath(QStringLiteral("Jobs/Sensor")));
        control.InitControl(&notifier, languages(), nullptr);
        control.SetData(exchange);
        control.ShowData();
    }
    Xml::Node languages() const
    {
        // A fresh document on each call, so two calls give different nodes with the same xml.
        Xml::Document document;
        EXPECT_TRUE(document.loadXML(QStringLiteral("<Languages><Language><Id>ENG</Id></Language></Languages>")));
        return document.documentElement();
    }
    // The job of a GetData answer.
    static Xml::Node jobOf(const QString &exchange)
    {
        JobControl::JobDataExchange answer;
        answer.SetDataExchangeXML(exchange);
        // Reads the JobDefinition out of the answer's FreeDefinition wrapper, the place where
        // exchangeText put it.
        return answer.GetFreeDefinition().selectSingleNode(QStringLiteral("JobDefinition"));
    }
    static void triggerTool(QWidget *control, const char *id)
    {
        // The tool bar names each action after its tool id.
        auto *action = control->findChild<QAction *>(QString::fromLatin1(id));
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }

    TestSupport::TempSystemFolder system;
    std::shared_ptr<Outside::AnsweringPrompts> prompts = std::make_shared<Outside::AnsweringPrompts>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    JobControl::FormEventNotifier notifier;
    // Counts FormModified from the fixture's start; only accepted edits raise it.
    QSignalSpy modified{&notifier, &JobControl::FormEventNotifier::FormModified};
};

} // namespace

// Every Engine member reaches the control's own hooks in the contract's order: the model is
// built once per pending ShowData, from the template for a new job and from the job's own
// element for a stored one, and GetData sends it back inside the job.
TEST_F(JobControlBase, TheHostsCallsReachTheControlsHooks)
{
    TextOnlyControl control(profile(), QStringLiteral("<Own/>"));
    open(control, exchangeText(0));
    // InitControl gives the first two entries and SetData gives none. ShowData sets the exchange's
    // language, builds the model from the template because JobFromFile is 0, hands it the
    // properties, and fills the window with 0.
    EXPECT_EQ(control.calls, (QStringList{QStringLiteral("setToolPictures"), QStringLiteral("ApplySkin"),
                                          QStringLiteral("ChangeLanguage ESP"), QStringLiteral("createModel"),
                                          QStringLiteral("setModelProperties Properties"), QStringLiteral("fillWindow 0")}));
    EXPECT_EQ(control.Caption(), QStringLiteral("Job - Test"));
    control.calls.clear();
    // ShowData runs only while data set by SetData is pending, so this second call reaches no
    // hook.
    control.ShowData(); // no longer pending
    EXPECT_TRUE(control.calls.isEmpty());

    const QString answer = control.GetData();
    EXPECT_TRUE(answer.endsWith(QStringLiteral("</FreeDefinition></DataExchange><Own/>"))) << answer.toStdString();
    // chopped(6) removes the "<Own/>" appended by completeData, leaving the exchange xml.
    const Xml::Node job = jobOf(answer.chopped(6));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/Type")).text(), QStringLiteral("TEST"));
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/ExecutionEngine")).text(), QStringLiteral("TESTER"));
    // The job's FreeDefinition holds exactly the model that createModel built.
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("FreeDefinition")).xml(), QStringLiteral("<FreeDefinition><Test/></FreeDefinition>"));
    EXPECT_FALSE(job.selectSingleNode(QStringLiteral("Schedule")).isNull());
    // The model's properties are a definition of their own, not the job's.
    EXPECT_NE(control.properties, job.selectSingleNode(QStringLiteral("Definition/Properties")));

    const Xml::Node given = languages();
    control.UpdateLanguages(given);
    control.ChangeInterfaceLanguage(QStringLiteral("ENG"));
    control.ChangeSettings(nullptr);
    EXPECT_TRUE(control.Validate());
    EXPECT_EQ(control.calls, (QStringList{QStringLiteral("UpdateLanguagesOwn"), QStringLiteral("ChangeLanguage ENG"),
                                          QStringLiteral("ApplySkin"), QStringLiteral("ValidateOwn")}));
    EXPECT_NE(control.languagesGiven, given); // a copy
    EXPECT_EQ(control.languagesGiven.xml(), given.xml());

    TextOnlyControl stored;
    open(stored, exchangeText(1, QStringLiteral("<Test><Kept>1</Kept></Test>")));
    // mid(2) skips the two InitControl entries. A stored job opens its own <Test> element, so
    // neither createModel nor setModelProperties is called.
    EXPECT_EQ(stored.calls.mid(2), (QStringList{QStringLiteral("ChangeLanguage ESP"), QStringLiteral("openModel Test"),
                                                QStringLiteral("fillWindow 1")}));
    EXPECT_EQ(stored.model.xml(), QStringLiteral("<Test><Kept>1</Kept></Test>"));
    // Opening and asking never count as a change.
    EXPECT_EQ(modified.count(), 0);
}

// An error that leaves a member carries the member's label; SetData and Validate add theirs only
// when the control's profile says so. A member that fails leaves ShowData pending.
TEST_F(JobControlBase, ErrorsCarryTheMembersLabels)
{
    struct Case {
        const char *name;
        Controls::JobControlProfile profile;
        qint32 fromFile;
        QString freeDefinition;
        const char *failing;
        std::function<void(Control &)> call;
        qint32 number;
        // Compared with endsWith, because a hook's own label comes before the member's.
        QString source; // the source ends with it
    };
    const QString language = QStringLiteral(" Test.ChangeLanguage() ");
    // An exchange whose FreeDefinition holds no JobDefinition, so SetData itself fails with 91.
    static const QString withoutJob =
        QStringLiteral("<DataExchange><JobFromFile>0</JobFromFile><FreeDefinition><Other/></FreeDefinition></DataExchange>");
    // The first case passes no failing hook: GetData without a model raises 91. In the stored-job
    // case the job lacks the profile's Test element, so 91 is raised under FillDataToProcess.
    const Case cases[] = {
        {"GetData before ShowData", profile(), 0, {}, "", [](Control &c) { c.GetData(); }, 91,
         QStringLiteral(" UCTest.Engine_GetData() ")},
        {"ShowData, texts", profile(), 0, {}, "ChangeLanguage", [](Control &c) { c.ShowData(); }, 5,
         language + QStringLiteral(" UCTest.Engine_ShowData() ")},
        {"ShowData, stored job without its element", profile(), 1, QStringLiteral("<Other/>"), "",
         [](Control &c) { c.ShowData(); }, 91, QStringLiteral(" frmJob.FillDataToProcess()  UCTest.Engine_ShowData() ")},
        {"ShowData, window", profile(), 0, {}, "fillWindow", [](Control &c) { c.ShowData(); }, 5,
         QStringLiteral(" Test.fillWindow()  frmJob.FillDataToProcess()  UCTest.Engine_ShowData() ")},
        {"ChangeInterfaceLanguage", profile(), 0, {}, "ChangeLanguage",
         [](Control &c) { c.ChangeInterfaceLanguage(QStringLiteral("ENG")); }, 5,
         language + QStringLiteral(" UCTest.Engine_ChangeInterfaceLanguage() ")},
        {"ChangeSettings", profile(), 0, {}, "ApplySkin", [](Control &c) { c.ChangeSettings(nullptr); }, 5,
         QStringLiteral(" Test.ApplySkin()  UCTest.Engine_ChangeSettings() ")},
        {"UpdateLanguages with nothing", profile(), 0, {}, "", [](Control &c) { c.UpdateLanguages(Xml::Node()); }, 91,
         QStringLiteral(" UCTest.Engine_UpdateLanguages() ")},
        {"Validate, trailed", profile(false, true), 0, {}, "ValidateOwn", [](Control &c) { c.Validate(); }, 5,
         QStringLiteral(" Test.ValidateOwn()  UCTest.Engine_Validate() ")},
        {"Validate, as raised", profile(false, false), 0, {}, "ValidateOwn", [](Control &c) { c.Validate(); }, 5,
         QStringLiteral(" Test.ValidateOwn() ")},
        {"SetData, as raised", profile(false), 0, {}, "",
         [](Control &c) { c.SetData(withoutJob); }, 91, QStringLiteral(" UCTest.InitDataToProcess() ")},
        {"SetData, trailed", profile(true), 0, {}, "", [](Control &c) { c.SetData(withoutJob); },
         91, QStringLiteral(" UCTest.InitDataToProcess()  UCTest.Engine_SetData() ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new control. SetData runs before `failing` is set, so only the member
        // under test raises, apart from the SetData cases, which fail on their own data.
        Control control(c.profile);
        control.SetPathData(system.filePath(QStringLiteral("Jobs/Sensor")));
        control.InitControl(&notifier, languages(), nullptr);
        control.SetData(exchangeText(c.fromFile, c.freeDefinition));
        control.failing = QString::fromLatin1(c.failing);
        const Com::ComError error = errorIfAny([&] { c.call(control); });
        EXPECT_EQ(error.number(), c.number);
        EXPECT_TRUE(error.source().endsWith(c.source)) << error.source().toStdString();
    }

    // A failed ShowData tries again at the next call.
    Control control;
    control.InitControl(&notifier, languages(), nullptr);
    control.SetData(exchangeText(0));
    control.failing = QStringLiteral("fillWindow");
    EXPECT_NE(errorIfAny([&] { control.ShowData(); }).number(), 0);
    control.failing.clear();
    control.calls.clear();
    control.ShowData();
    EXPECT_EQ(control.calls.last(), QStringLiteral("fillWindow 0"));
    // None of these errors opened a box; they were raised back to the caller.
    EXPECT_TRUE(prompts->questions().isEmpty());
}

// InitControl raises nothing: a step that fails is logged with the member's label, without a
// box, and the next step runs.
TEST_F(JobControlBase, InitControlLogsAFailedStepAndGoesOn)
{
    QTemporaryDir data;
    // The shared General logs here; it is reset at the end so later tests do not write into a
    // removed folder.
    module().setGPathData(data.path());
    Control control;
    control.failing = QStringLiteral("setToolPictures");
    control.InitControl(&notifier, languages(), nullptr);
    // ApplySkin still ran after setToolPictures raised.
    EXPECT_EQ(control.calls, (QStringList{QStringLiteral("setToolPictures"), QStringLiteral("ApplySkin")}));
    EXPECT_TRUE(prompts->questions().isEmpty());
    QFile log(QDir(data.path()).filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                                         QStringLiteral(".Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log entry holds the hook's source followed by InitControl's label.
    EXPECT_TRUE(log.readAll().contains("\tSOURCE :  Test.setToolPictures()  UCTest.Engine_InitControl() \r\n"));
    module().setGPathData(QString());
}

// The three editors of the editors library on the tool bar: an accepted edit puts the answer into
// the job (the properties into the model too) and tells the host; a cancelled one changes nothing;
// an error reaches the user in a box titled with the caption.
TEST_F(JobControlBase, EditorsChangeTheJobOnlyWhenAccepted)
{
    Control control;
    open(control, exchangeText(1, QStringLiteral("<Test/>")));
    control.resize(400, 80);
    control.show();
    // Shown and captured so the tool bar's layout can be looked at.
    EXPECT_TRUE(TestSupport::saveScreenshot(&control, QStringLiteral("JobControlBase")));
    const QString before = control.GetData();
    control.calls.clear();

    dialogs->cancel = true;
    // With every dialog cancelling, each tool, the unhandled ID_Other included, leaves the job and
    // the hooks alone.
    for (const char *tool : {"ID_GeneralProperties", "ID_ScheduleProperties", "ID_Documentation", "ID_Other"})
        triggerTool(&control, tool);
    // Asking for the documentation gives a job without one an empty one; nothing else changed.
    EXPECT_EQ(control.GetData().remove(QStringLiteral("<Documentation><Languages/></Documentation>")), before);
    EXPECT_TRUE(control.calls.isEmpty());
    EXPECT_EQ(modified.count(), 0);

    dialogs->cancel = false;
    triggerTool(&control, "ID_GeneralProperties");
    // An accepted properties edit hands the model the new properties and then calls
    // propertiesChanged, in that order.
    EXPECT_EQ(control.calls, (QStringList{QStringLiteral("setModelProperties Properties"), QStringLiteral("propertiesChanged")}));
    const Xml::Node job = jobOf(control.GetData());
    EXPECT_EQ(job.selectSingleNode(QStringLiteral("Definition/Properties/Author")).text(), QStringLiteral("edited"));
    EXPECT_EQ(control.properties.selectSingleNode(QStringLiteral("Author")).text(), QStringLiteral("edited"));
    EXPECT_EQ(modified.count(), 1);
    triggerTool(&control, "ID_ScheduleProperties");
    triggerTool(&control, "ID_Documentation");
    // Accepted schedule and documentation edits each raise FormModified once, which brings the
    // count from 1 to 3.
    EXPECT_EQ(modified.count(), 3);
    EXPECT_TRUE(prompts->questions().isEmpty());

    // A job without properties: nothing to edit, and the tool says so.
    Control bare;
    // A stored job with its Definition/Properties removed.
    open(bare, exchangeText(1, QStringLiteral("<Test/>"), false));
    triggerTool(&bare, "ID_GeneralProperties");
    ASSERT_EQ(prompts->questions().size(), 1);
    EXPECT_EQ(prompts->questions()[0].title, QStringLiteral("Job - Test"));
    EXPECT_EQ(prompts->questions()[0].buttons, Outside::vbCritical | Outside::vbOKOnly);
    // The missing properties raise 91. The error is shown in a critical box titled with the
    // caption, its source ending with the EditProperties and ToolClick labels, and no change is
    // signalled.
    EXPECT_TRUE(prompts->questions()[0].prompt.startsWith(QStringLiteral("Error: 91\r")));
    EXPECT_TRUE(prompts->questions()[0].prompt.endsWith(QStringLiteral(" frmJob.EditProperties()  frmJob.ssToolBarJob_ToolClick() ")))
        << prompts->questions()[0].prompt.toStdString();
    EXPECT_EQ(modified.count(), 3);
}

// The exchange as a DOM is offered only by the controls that say so, and carries the same job.
TEST_F(JobControlBase, TheExchangeAsADomOnlyWhereOffered)
{
    TextOnlyControl textOnly;
    // JobControlBase offers only the text Engine; NodeExchange comes with NodeExchangeControlBase.
    EXPECT_NE(qobject_cast<JobControl::Engine *>(&textOnly), nullptr);
    EXPECT_EQ(qobject_cast<JobControl::NodeExchange *>(&textOnly), nullptr);

    Control control;
    auto *nodes = qobject_cast<JobControl::NodeExchange *>(&control);
    ASSERT_NE(nodes, nullptr);
    control.InitControl(&notifier, languages(), nullptr);
    Xml::Document exchange;
    ASSERT_TRUE(exchange.loadXML(exchangeText(1, QStringLiteral("<Test><Kept>1</Kept></Test>"))));
    // SetDataNode takes the place of SetData; ShowData then opens the stored model just as it does
    // after a text exchange.
    nodes->SetDataNode(exchange.documentElement());
    control.ShowData();
    EXPECT_EQ(control.model.xml(), QStringLiteral("<Test><Kept>1</Kept></Test>"));
    // With no own data appended, the node answer and the text answer carry the same xml.
    EXPECT_EQ(nodes->GetDataNode().xml(), control.GetData());
}
