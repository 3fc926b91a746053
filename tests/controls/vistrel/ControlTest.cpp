/*
 * Drives the Vistrel control panel through the job window's host, as a designer would, from
 * opening a job to handing it back. Each test builds an exchange text from the job template, the
 * panel template and process fixtures, then opens it in a Hosted control. The user's clicks and
 * keys are played with QTest. Prompts and file dialogs are answered ahead of time through the
 * host's AnsweringPrompts, whose recorded questions the tests assert in order. GetData's answer is
 * parsed by Answer into the job node and the ItemsChange text, and change lists are built with
 * entry.
 */
#include "editors/cProperties.h"
#include "platform/com/ComError.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/jobcontrol/NodeExchange.h"
#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/FileMode.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhenModal.h"
#include "tests/support/jobcontrol/ControlHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using Outside::AnsweringPrompts;

namespace {

// The folder of the process and transform fixtures, given by the build.
const QString fixtures = QStringLiteral(VISTREL_FIXTURES);

// Parses a text and hands back its root element; a text that does not parse fails the calling test
// but still returns.
Xml::Node root(const QString &text)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(text)) << text.toStdString();
    return document.documentElement();
}

// A stored panel: the template's, with the process file and the activities given.
QString storedPanel(const QString &process, const QString &activities = {}, const QString &allTrace = QStringLiteral("0"),
                    const QString &active = QStringLiteral("0"))
{
    // Starts from the job type's panel template each time, so each test's panel differs from it
    // only in what the arguments set.
    Xml::Document panel;
    EXPECT_TRUE(panel.load(QStringLiteral(ILB_SOURCE_DATA_DIR "/Jobs/Vistrel/Wrenfal.xml")));
    // A panel saved before UpdateOnLine existed.
    panel.documentElement().selectSingleNode(QStringLiteral("General")).removeChild(
        panel.documentElement().selectSingleNode(QStringLiteral("General/UpdateOnLine")));
    // `active` and `allTrace` are "0" or "1" texts, written as they are into the template's
    // switches.
    panel.documentElement().selectSingleNode(QStringLiteral("General/Active")).setText(active);
    panel.documentElement().selectSingleNode(QStringLiteral("BusinessProcess/AllControl/TraceTime")).setText(allTrace);
    // An empty process name leaves Definition empty, which gives a panel without a process.
    if (!process.isEmpty()) {
        Xml::Document file;
        EXPECT_TRUE(file.load(fixtures + QLatin1Char('/') + process));
        panel.documentElement().selectSingleNode(QStringLiteral("BusinessProcess/Definition")).appendChild(file.documentElement());
    }
    if (!activities.isEmpty()) {
        Xml::Node list = panel.documentElement().selectSingleNode(QStringLiteral("BusinessProcess/Activities"));
        // The activities arrive as a sequence of sibling elements, so they are wrapped in one <A>
        // root to parse them and then moved one by one into Activities.
        for (const Xml::Node &activity : root(QStringLiteral("<A>") + activities + QStringLiteral("</A>")).childNodes())
            list.appendChild(activity);
    }
    return panel.documentElement().xml();
}

// Builds one stored activity whose three flag characters become its TraceTime, ActivityTime and
// CountInstanceActivity in that order. For example, stored(2, "110") gives 1, 1 and 0. `flags`
// must hold at least three characters.
QString stored(int id, const char *flags)
{
    const auto flag = [&](int i) { return QString(QLatin1Char(flags[i])); };
    return QStringLiteral("<Activity><ActId>%1</ActId><ActType>N</ActType><ActDescription><![CDATA[x]]></ActDescription>"
                          "<Control><TraceTime>%2</TraceTime><ActivityTime>%3</ActivityTime><CountInstanceActivity>%4"
                          "</CountInstanceActivity></Control></Activity>")
        .arg(id)
        .arg(flag(0), flag(1), flag(2));
}

// Builds the text the designer hands the control. `fromFile` goes through SetJobFromFile: 1 is
// used for a stored job and 0 for a new one. The panel, when given, is put under the job
// template's FreeDefinition.
QString exchange(qint32 fromFile, const QString &language, const QString &panel = {})
{
    Xml::Document job;
    EXPECT_TRUE(job.load(QStringLiteral(ILB_SOURCE_DATA_DIR "/Templates/JobDefinition.xml")));
    if (!panel.isEmpty())
        job.documentElement().selectSingleNode(QStringLiteral("FreeDefinition")).appendChild(root(panel));
    // The exchange's FreeDefinition holds a copy of the whole job. The job is cloned after the
    // panel is added, so the copy carries it.
    Xml::Node wrapper = job.createElement(QStringLiteral("FreeDefinition"));
    wrapper.appendChild(job.documentElement().cloneNode(true));
    JobControl::JobDataExchange data;
    data.Create(QStringLiteral("/data/exchange"));
    data.SetJobFromFile(fromFile);
    data.SetLanguage(language);
    data.SetFreeDefinition(wrapper);
    return data.GetDataExchangeXML().xml();
}

// The answer of GetData: the job and the change list.
struct Answer {
    Xml::Node job;
    QString changes;
    explicit Answer(const QString &text)
    {
        JobControl::JobDataExchange read;
        read.SetDataExchangeXML(text);
        job = read.GetFreeDefinition().selectSingleNode(QStringLiteral("JobDefinition"));
        // The change list is read from the raw text, because it lies outside the job's node.
        const qsizetype start = text.indexOf(QStringLiteral("<ItemsChange>"));
        const qsizetype end = text.indexOf(QStringLiteral("</ItemsChange>"));
        // "<ItemsChange>" has 13 characters, so the slice starts just past the opening tag and
        // stops at the closing one. A missing element gives "(none)", while an empty element gives
        // an empty string, and the tests tell those two apart.
        changes = start < 0 ? QStringLiteral("(none)") : text.mid(start + 13, end - start - 13);
    }
    QString panel(const QString &path) const
    {
        // Paths are relative to the panel inside the job; a path that matches nothing yields an
        // empty text.
        return job.selectSingleNode(QStringLiteral("FreeDefinition/VistrelControlPanel/") + path).xml();
    }
};

// One entry of the change list, with the same element order the control writes. For example,
// entry(3, 1, 1, 0) is activity 3 with trace and activity time on.
QString entry(int id, int t, int a, int c)
{
    return QStringLiteral("<Data><id>%1</id><TraceTime>%2</TraceTime><ActivityTime>%3</ActivityTime>"
                          "<CountInstanceActivity>%4</CountInstanceActivity></Data>")
        .arg(id)
        .arg(t)
        .arg(a)
        .arg(c);
}

// The control in the job window's host, with the settings of its system folder.
struct Hosted : TestSupport::ControlHost {
    // The control's class name and the job type folder whose templates and language files it
    // reads.
    Hosted() : ControlHost(QStringLiteral("Wrenfal.UCVistrelCP"), QStringLiteral("Vistrel")) {}

    // The designer's first activation, with the settings' skin unless another is given.
    void open(const QString &exchangeText, const std::shared_ptr<Ilbrand::cSkin> &skin = nullptr)
    {
        const Ilbrand::cSettings settings;
        // A null skin argument falls back to the one from the settings, so only skin tests pass
        // their own.
        ControlHost::open(exchangeText, settings.GetLanguages(), skin ? skin : settings.GetSkin());
    }
    QTableWidget *grid() { return find<QTableWidget>(QStringLiteral("dtActivities")); }
    QString changes() { return widget()->property("mszModify").toString(); }
    // Reads a grid column as 1 for checked and 0 otherwise, one value per row in order. The Hosted
    // helper uses columns 3, 4 and 5 for the three control flags.
    QList<int> column(int c)
    {
        QList<int> values;
        for (int row = 0; row < grid()->rowCount(); ++row)
            values.append(grid()->item(row, c)->checkState() == Qt::Checked ? 1 : 0);
        return values;
    }
    // Answers the open-file dialog of Load Process with a file and clicks the button.
    void load(const QString &path)
    {
        // The answer is queued before the click, since the click opens the dialog synchronously
        // and would otherwise block the test.
        prompts->answerOpen({path});
        QTest::mouseClick(find<QToolButton>(QStringLiteral("cmdLoadProcess")), Qt::LeftButton);
    }
    // Flattens each recorded question to "title: prompt", for messages that compare whole and for
    // readable failure output.
    QStringList questions() const
    {
        QStringList asked;
        for (const AnsweringPrompts::Question &q : prompts->questions())
            asked.append(q.title + QStringLiteral(": ") + q.prompt);
        return asked;
    }
};

// Runs `inside` on the modal dialog the next call opens, then closes it with Escape.
void onModal(Hosted &host, std::function<void(QDialog *)> inside)
{
    // Registers the handler before the triggering call; that call then runs it on the dialog it
    // opens and returns once Escape has closed the dialog.
    whenModal<QDialog>(host.window(), [inside = std::move(inside)](QDialog *modal) {
        inside(modal);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
}

} // namespace

// A process whose description is 50 MB opens with the description shown cut and a note; the
// panel keeps the whole description, and saving it unedited writes it unchanged.
TEST(VistrelControl, HugeDescriptionIsShownCutAndSavedWhole)
{
    // 50 << 20 is 52,428,800 letters after the readable start, far above the line edit's 32767
    // limit.
    const QString description = QStringLiteral("Order handling ") + QString(50 << 20, QLatin1Char('a'));
    Hosted host;
    // Put in as text, not through a document: the test's own copies would cost more than opening.
    host.open(exchange(1, QStringLiteral("ENG"), storedPanel(QStringLiteral("Process.mbp")))
                  .replace(QStringLiteral("<Description>Order handling</Description>"),
                           QStringLiteral("<Description>") + description + QStringLiteral("</Description>")));
    const QString shown = host.find<QLineEdit>(QStringLiteral("txtDescription"))->text();
    // The box must be given fewer characters than its limit, or it would shorten the text silently
    // instead of showing the note.
    EXPECT_LT(shown.size(), 32767); // the box's own limit, which would cut it without a word
    // The note gives the full length in the current locale's digit grouping, and the description's
    // start follows it.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("[The text has %1 characters: only its start is shown, and it cannot be "
                                                "changed here. It is kept whole.] Order handling aaaa")
                                     .arg(QLocale().toString(description.size()))))
        << shown.left(200).toStdString();
    EXPECT_TRUE(TestSupport::saveScreenshot(host.window(), QStringLiteral("UCVistrelCP-cut")));
    // Validate must succeed before GetData, which is the order the designer uses.
    ASSERT_TRUE(host.engine().Validate());
    const QString data = host.engine().GetData();
    const QString stored = QStringLiteral("<Description>") + description + QStringLiteral("</Description>");
    const qsizetype at = data.indexOf(QStringLiteral("<Description>Order handling "));
    ASSERT_GE(at, 0);
    // Compares a view of the saved data rather than a copy, so no second 50 MB string is made. The
    // length is clamped so a short answer fails the comparison instead of reading past the end.
    EXPECT_TRUE(QStringView(data).sliced(at, std::min(stored.size(), data.size() - at)) == stored);
}

// An activity whose description is too long to lay out is listed cut after a note and shown cut
// in its view; the panel keeps and saves the whole description.
TEST(VistrelControl, LongActivityDescriptionIsShownCutAndSavedWhole)
{
    // 1 << 18 is 262,144 characters, which replaces the fixture's marked-up description of the
    // second activity.
    const QString description = QString(1 << 18, QLatin1Char('r'));
    Hosted host;
    host.open(exchange(1, QStringLiteral("ENG"), storedPanel(QStringLiteral("Process.mbp")))
                  .replace(QStringLiteral("Review <b>credit</b> & 'risk' <script>alert(1)</script>"), description));
    const QString note = QLocale().toString(description.size());
    QTableWidget *grid = host.grid();
    // Row 1, column 1 is that activity's description cell in the grid.
    const QString listed = grid->item(1, 1)->text();
    EXPECT_LT(listed.size(), 20000);
    EXPECT_TRUE(listed.contains(note)) << listed.left(200).toStdString();
    QString viewed;
    // The view's page is read while it is open, since closing it removes its file.
    onModal(host, [&](QDialog *view) { viewed = view->findChild<QTextBrowser *>(QStringLiteral("WebBrowserCtl"))->toPlainText(); });
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    // Return on a description cell opens the activity view, the same as a double click does later
    // in ActivityView.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_LT(viewed.size(), 40000);
    EXPECT_TRUE(viewed.contains(note)) << viewed.left(200).toStdString();
    ASSERT_TRUE(host.engine().Validate());
    // The CDATA section shows the description was saved without escaping or cutting.
    EXPECT_TRUE(host.engine().GetData().contains(QStringLiteral("<ActDescription><![CDATA[") + description + QStringLiteral("]]>")));
}

// A stored job shown, changed by the user, validated and handed back with its change list.
TEST(VistrelControl, StoredJobRoundTripWithItsChangeList)
{
    Hosted host;
    host.open(exchange(1, QStringLiteral("ENG"),
                       storedPanel(QStringLiteral("Process.mbp"), stored(1, "100") + stored(2, "111") + stored(99, "111"))));
    QTableWidget *grid = host.grid();
    ASSERT_EQ(grid->rowCount(), 4);
    // The fourth row is the file's activity 6, whose type has no icon.
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("6"));
    EXPECT_TRUE(grid->item(3, 1)->icon().isNull()); // an unknown type has no picture, and its row is there
    EXPECT_FALSE(grid->item(0, 1)->icon().isNull());
    // Column 3 is trace time and column 5 is instance count; they mirror the "100" and "111" flags
    // of activities 1 and 2.
    EXPECT_EQ(host.column(3), (QList<int>{1, 1, 0, 0}));
    EXPECT_EQ(host.column(5), (QList<int>{0, 1, 0, 0}));
    EXPECT_EQ(host.find<QLineEdit>(QStringLiteral("txtDescription"))->text(), QStringLiteral("Order handling"));
    // Opening the job is not a user change, so nothing is reported as modified.
    EXPECT_EQ(host.modified.count(), 0);
    EXPECT_TRUE(TestSupport::saveScreenshot(host.window(), QStringLiteral("UCVistrelCP")));

    // Nothing changed: an empty list, twice.
    Answer first(host.engine().GetData());
    // An unchanged job gives an empty ItemsChange element, not a missing one.
    EXPECT_EQ(first.changes, QString());
    // The template's panel lost UpdateOnLine in storedPanel; the answer has it back with 0.
    EXPECT_EQ(first.panel(QStringLiteral("General/UpdateOnLine")), QStringLiteral("<UpdateOnLine>0</UpdateOnLine>"));
    EXPECT_EQ(first.job.selectSingleNode(QStringLiteral("Definition/Type")).text(), QStringLiteral("VISTREL"));
    // A second GetData gives the same empty list, so reading the data clears nothing that was not
    // there.
    EXPECT_TRUE(host.engine().GetData().endsWith(QStringLiteral("</FreeDefinition><ItemsChange></ItemsChange></DataExchange>")));

    // "Trace Time" on: every row, one entry each; a Space on a check cell: one entry more.
    QTest::mouseClick(host.find<QCheckBox>(QStringLiteral("chkTraceTime")), Qt::LeftButton);
    // The general switch checks every row's trace box, and each row gets its own change entry.
    EXPECT_EQ(host.column(3), (QList<int>{1, 1, 1, 1}));
    grid->setFocus();
    // Cell (2, 4) is activity 3's activity-time box; Space toggles it and adds a fifth entry after
    // the four from the switch.
    grid->setCurrentCell(2, 4);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(host.column(4), (QList<int>{0, 1, 1, 0}));
    EXPECT_EQ(host.changes(), entry(1, 1, 0, 0) + entry(2, 1, 1, 1) + entry(3, 1, 0, 0) + entry(6, 1, 0, 0) + entry(3, 1, 1, 0));
    // One modification for the switch and one for the grid key, not one per row.
    EXPECT_EQ(host.modified.count(), 2);

    QTest::mouseClick(host.find<QCheckBox>(QStringLiteral("chkActive")), Qt::LeftButton);
    EXPECT_EQ(host.modified.count(), 3);
    ASSERT_TRUE(host.engine().Validate());
    // The list is read before GetData, which hands it back and then empties it.
    const QString expected = host.changes();
    Answer answer(host.engine().GetData());
    EXPECT_EQ(answer.changes, expected);
    EXPECT_EQ(host.changes(), QString());
    EXPECT_EQ(answer.panel(QStringLiteral("General/Active")), QStringLiteral("<Active>1</Active>"));
    EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/AllControl")),
              QStringLiteral("<AllControl><TraceTime>1</TraceTime><ActivityTime>0</ActivityTime>"
                             "<CountInstanceActivity>0</CountInstanceActivity></AllControl>"));
    const Xml::NodeList activities =
        answer.job.selectNodes(QStringLiteral("FreeDefinition/VistrelControlPanel/BusinessProcess/Activities/Activity"));
    // Validate rebuilds the stored activities from the grid, so the stale activity 99 is gone and
    // the four rows remain.
    ASSERT_EQ(activities.length(), 4); // the stale activity 99 is gone
    // Activity 3's stored flags carry the switch's trace and the keyed activity time.
    EXPECT_EQ(activities.item(2).xml(),
              QStringLiteral("<Activity><ActId>3</ActId><ActType>A</ActType><ActDescription><![CDATA[Approve]]>"
                             "</ActDescription><Control><TraceTime>1</TraceTime><ActivityTime>1</ActivityTime>"
                             "<CountInstanceActivity>0</CountInstanceActivity></Control></Activity>"));
    // The process definition stays inside the panel with its version.
    EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/Definition/BPDefinition/Properties/Version")),
              QStringLiteral("<Version>2.001.104</Version>"));
}

// The exchange taken and given as a DOM is the text's: the same job with the same change list,
// and none once the process was replaced.
TEST(VistrelControl, TheExchangeAsADomIsTheText)
{
    // One text serves all four runs, so the answers differ only in how they were taken.
    const QString data = exchange(1, QStringLiteral("ENG"), storedPanel(QStringLiteral("Process.mbp"), stored(1, "100")));
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced);
        QStringList answers;
        for (const bool asDom : {false, true}) {
            Hosted host;
            host.open(data);
            if (replaced) {
                // Replacing a stored process first asks for confirmation, so Yes is queued before
                // the load.
                host.prompts->answerMsgBox(Outside::vbYes);
                host.load(fixtures + QStringLiteral("/Process2.mbp"));
            }
            QTest::mouseClick(host.find<QCheckBox>(QStringLiteral("chkTraceTime")), Qt::LeftButton);
            ASSERT_TRUE(host.engine().Validate());
            // The control also serves the exchange as a DOM node through NodeExchange; both forms
            // must agree.
            auto *nodes = qobject_cast<JobControl::NodeExchange *>(host.widget());
            ASSERT_TRUE(nodes);
            answers.append(asDom ? nodes->GetDataNode().xml() : host.engine().GetData());
            // Both forms of the answer empty the change list once it is handed back.
            EXPECT_EQ(host.changes(), QString());
        }
        EXPECT_EQ(answers.at(1), answers.at(0));
        // After a replaced process, the list is left out of the answer altogether.
        EXPECT_EQ(answers.at(0).contains(QStringLiteral("<ItemsChange><Data><id>1</id>")), !replaced);
    }
}

// Showing a job whose switches are set runs the boxes' click behaviour, as the user's clicks
// would, but marks nothing modified: the window only shows the job.
TEST(VistrelControl, ShowingSetSwitchesRunsTheirBehaviourAndMarksNothing)
{
    Hosted host;
    // "XXX" has no language file; the last two texts turn on the general trace switch and Active.
    host.open(exchange(1, QStringLiteral("XXX"), storedPanel(QStringLiteral("Process2.mbp"), stored(2, "000"), QStringLiteral("1"),
                                                            QStringLiteral("1"))));
    // Showing the job runs the trace switch's behaviour, so each of Process2's activities 2, 3 and
    // 7 gets an entry even though activity 2 was stored with all flags off.
    EXPECT_EQ(host.changes(), entry(2, 1, 0, 0) + entry(3, 1, 0, 0) + entry(7, 1, 0, 0));
    EXPECT_EQ(host.modified.count(), 0);
    EXPECT_TRUE(host.find<QCheckBox>(QStringLiteral("chkTraceTime"))->isChecked());
    // ShowData again must not replay the switches or count a change.
    host.engine().ShowData(); // a second one does nothing
    EXPECT_EQ(host.modified.count(), 0);
    // A real click after showing is still counted.
    host.find<QCheckBox>(QStringLiteral("chkActive"))->click();
    EXPECT_EQ(host.modified.count(), 1);

    // The activity template gone: Validate reports and refuses.
    ASSERT_TRUE(QFile::remove(host.jobTypeFolder() + QStringLiteral("/Activity.xml")));
    // Validate needs the activity template from the job type folder; without it, it reports once
    // and returns false.
    EXPECT_FALSE(host.engine().Validate());
    ASSERT_EQ(host.prompts->questions().size(), 1);
    EXPECT_EQ(host.prompts->questions().at(0).title, QStringLiteral("Job - Vistrel Control Panel"));
    // The message ends with the place that failed, in the control's own error format.
    EXPECT_TRUE(host.prompts->questions().at(0).prompt.endsWith(QStringLiteral(" UCVistrelCP.Validate() ")))
        << host.prompts->questions().at(0).prompt.toStdString();
}

// A new job: new properties and schedule, the panel from the template; an empty grid validates to "0".
TEST(VistrelControl, NewJob)
{
    Hosted host;
    // 0 marks a new job, and the exchange holds no panel, so the control builds one from the
    // template.
    host.open(exchange(0, QStringLiteral("ENG")));
    EXPECT_EQ(host.grid()->rowCount(), 0);
    EXPECT_EQ(host.modified.count(), 0);
    // An empty grid still validates; its switches are written as 0.
    ASSERT_TRUE(host.engine().Validate());
    Answer answer(host.engine().GetData());
    EXPECT_EQ(answer.changes, QString());
    EXPECT_FALSE(answer.job.selectSingleNode(QStringLiteral("FreeDefinition/VistrelControlPanel/Properties")).isNull());
    EXPECT_FALSE(answer.job.selectSingleNode(QStringLiteral("Schedule/StartDateTime")).isNull());
    EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/AllControl")),
              QStringLiteral("<AllControl><TraceTime>0</TraceTime><ActivityTime>0</ActivityTime>"
                             "<CountInstanceActivity>0</CountInstanceActivity></AllControl>"));
    EXPECT_EQ(answer.job.selectSingleNode(QStringLiteral("Definition/SubType")).text(), QStringLiteral("CONTROLPANEL"));

    // A job loaded from a file without a panel cannot be shown.
    Hosted broken;
    // A stored job that lacks its panel is refused with a ComError raised from open.
    EXPECT_THROW(broken.open(exchange(1, QStringLiteral("ENG"))), Com::ComError);
}

// Loading a process file: the checks in their order, and the flags of activities both processes hold.
TEST(VistrelControl, LoadingAProcess)
{
    Hosted host;
    // A panel without a process, so no replace question comes before the file dialog.
    host.open(exchange(1, QStringLiteral("ENG"), storedPanel(QString())));
    QTemporaryDir files;
    // Writes a copy of Process.mbp with its version text replaced and returns the copy's path. The
    // copies live until `files` goes out of scope at the test's end.
    const auto withVersion = [&](const QString &version) {
        QFile source(fixtures + QStringLiteral("/Process.mbp"));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        const QString path = files.filePath(version + QStringLiteral(".mbp"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString::fromUtf8(source.readAll()).replace(QStringLiteral("2.001.104"), version).toUtf8());
        return path;
    };
    struct Case {
        QString path;
        QString message;
    };
    // Each refused file must give the same two prompts, the file dialog and then an exclamation
    // message, and must leave the control untouched.
    const Case refused[] = {
        {withVersion(QStringLiteral("2.1.104")), QStringLiteral("too old")},
        {withVersion(QStringLiteral("3.0")), QStringLiteral("too old")},
        {withVersion(QStringLiteral("abc")), QStringLiteral("too old")},
        {fixtures + QStringLiteral("/NoVersion.mbp"), QStringLiteral("no version")},
        {fixtures + QStringLiteral("/NotXml.mbp"), QStringLiteral("not a valid")},
        {fixtures + QStringLiteral("/Entity.mbp"), QStringLiteral("not a valid")}, // entities are refused
    };
    const QString before = host.widget()->findChild<QLineEdit *>(QStringLiteral("txtDescription"))->text();
    for (const Case &c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        // Clears the recorded questions so each case counts only its own two.
        host.prompts->clear();
        host.load(c.path);
        ASSERT_EQ(host.prompts->questions().size(), 2);
        EXPECT_EQ(host.prompts->questions().at(0).dialog.filter, QStringLiteral("Morvex Orsolind Files|*.mbp"));
        EXPECT_EQ(host.prompts->questions().at(0).dialog.title, QStringLiteral("Load Process"));
        EXPECT_TRUE(host.prompts->questions().at(1).prompt.contains(c.message)) << host.questions().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(host.prompts->questions().at(1).buttons, Outside::vbExclamation);
    }
    EXPECT_EQ(host.modified.count(), 0);
    EXPECT_EQ(host.grid()->rowCount(), 0);
    EXPECT_EQ(host.find<QLineEdit>(QStringLiteral("txtDescription"))->text(), before);

    // A version written without dots is accepted, where 2.1.104, 3.0 and abc were refused. The
    // load fills four rows and counts one modification.
    host.load(withVersion(QStringLiteral("2001104")));
    EXPECT_EQ(host.grid()->rowCount(), 4);
    EXPECT_EQ(host.modified.count(), 1);
    // Sets instance count on every row, so the next load shows which rows kept their flag.
    QTest::mouseClick(host.find<QCheckBox>(QStringLiteral("chkInstanceCount")), Qt::LeftButton);
    ASSERT_TRUE(host.engine().Validate());

    // Over a stored process: No, or Yes and a cancelled dialog, change nothing.
    host.prompts->clear();
    host.modified.clear();
    host.prompts->answerMsgBox(Outside::vbNo);
    QTest::mouseClick(host.find<QToolButton>(QStringLiteral("cmdLoadProcess")), Qt::LeftButton);
    host.prompts->answerMsgBox(Outside::vbYes);
    host.prompts->answerOpen({});
    QTest::mouseClick(host.find<QToolButton>(QStringLiteral("cmdLoadProcess")), Qt::LeftButton);
    // No ends after the question. Yes then opens the file dialog, and its empty answer cancels,
    // which makes three questions in all.
    ASSERT_EQ(host.prompts->questions().size(), 3);
    // The replace question offers Yes and No, with No as the default.
    EXPECT_EQ(host.prompts->questions().at(0).buttons, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2);
    EXPECT_EQ(host.modified.count(), 0);

    // Another process: common activities keep their flags, the new one starts unchecked.
    host.prompts->answerMsgBox(Outside::vbYes);
    host.load(fixtures + QStringLiteral("/Process2.mbp"));
    EXPECT_EQ(host.grid()->rowCount(), 3);
    // Process2's first two activities were in the old process and keep their instance count; its
    // new one is unchecked.
    EXPECT_EQ(host.column(5), (QList<int>{1, 1, 0}));
    // The general switch is cleared with the new process, and the panel's AllControl below says
    // the same.
    EXPECT_FALSE(host.find<QCheckBox>(QStringLiteral("chkInstanceCount"))->isChecked());
    EXPECT_EQ(host.find<QLineEdit>(QStringLiteral("txtDescription"))->text(), QStringLiteral("Order handling 2"));
    const Answer answer(host.engine().GetData());
    EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/AllControl/CountInstanceActivity")),
              QStringLiteral("<CountInstanceActivity>0</CountInstanceActivity>"));
    // The stored activities stay the old ones until the next validation.
    EXPECT_EQ(answer.job.selectNodes(QStringLiteral("FreeDefinition/VistrelControlPanel/BusinessProcess/Activities/Activity")).length(), 4);
}

// A process file whose activities cannot be read is refused before anything changes: the grid,
// the description and the stored process stay as they were.
TEST(VistrelControl, ARefusedProcessFileChangesNothing)
{
    Hosted host;
    const QString panel = storedPanel(QStringLiteral("Process.mbp"), stored(1, "100") + stored(2, "111"));
    host.open(exchange(1, QStringLiteral("ENG"), panel));
    const Answer before(host.engine().GetData());
    const QList<int> traced = host.column(3);
    // Each of these files has activities that cannot be read, for a different reason.
    const char *const refused[] = {"Duplicate.mbp", "NonNumeric.mbp", "NoDefault.mbp"};
    for (const char *file : refused) {
        SCOPED_TRACE(file);
        host.prompts->clear();
        host.modified.clear();
        host.prompts->answerMsgBox(Outside::vbYes);
        host.load(fixtures + QLatin1Char('/') + QString::fromUtf8(file));
        // The replace question, the file dialog and the error, in that order; the error names the
        // load handler.
        ASSERT_EQ(host.prompts->questions().size(), 3) << host.questions().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(host.prompts->questions().at(2).prompt.endsWith(QStringLiteral(" frmJob.cmdLoadProcess_Click() ")))
            << host.questions().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(host.grid()->rowCount(), 4);
        EXPECT_EQ(host.grid()->item(3, 0)->text(), QStringLiteral("6"));
        EXPECT_EQ(host.column(3), traced);
        EXPECT_EQ(host.find<QLineEdit>(QStringLiteral("txtDescription"))->text(), QStringLiteral("Order handling"));
        EXPECT_EQ(host.modified.count(), 0);
        const Answer after(host.engine().GetData());
        // The stored process and activities are the same text as before the load.
        EXPECT_EQ(after.panel(QStringLiteral("BusinessProcess")), before.panel(QStringLiteral("BusinessProcess")));
        // An empty list rather than "(none)", since the job still describes its own file's
        // process.
        EXPECT_EQ(after.changes, QString()); // the job still describes its file's process
    }
}

// Once the process is loaded or deleted, the job file's activities are no longer those the change
// list speaks of: the panel goes back without one, so the designer saves it as it is, on every
// save until the control shows a job again.
TEST(VistrelControl, AReplacedProcessGoesBackWithoutAChangeList)
{
    const QString panel = storedPanel(QStringLiteral("Process.mbp"), stored(1, "100") + stored(2, "111"));
    Hosted loaded;
    loaded.open(exchange(1, QStringLiteral("ENG"), panel));
    loaded.prompts->answerMsgBox(Outside::vbYes);
    loaded.load(fixtures + QStringLiteral("/Process2.mbp"));
    ASSERT_EQ(loaded.grid()->rowCount(), 3);
    QTest::mouseClick(loaded.find<QCheckBox>(QStringLiteral("chkTraceTime")), Qt::LeftButton);
    // Loading the new process did not clear the list the user built; activity 2 keeps its stored
    // flags and gains trace.
    EXPECT_EQ(loaded.changes(), entry(2, 1, 1, 1) + entry(3, 1, 0, 0) + entry(7, 1, 0, 0)); // the list itself is kept
    ASSERT_TRUE(loaded.engine().Validate());
    // Two saves in a row both leave the list out, so the state lasts past one GetData.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        const Answer answer(loaded.engine().GetData());
        EXPECT_EQ(answer.changes, QStringLiteral("(none)"));
        EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/Definition/BPDefinition/MorvexBPGraph/Nets/Net[NetId=1]/Description")),
                  QStringLiteral("<Description>Order handling 2</Description>"));
        QStringList traced;
        for (const Xml::Node &activity : answer.job.selectNodes(
                 QStringLiteral("FreeDefinition/VistrelControlPanel/BusinessProcess/Activities/Activity")))
            traced.append(activity.selectSingleNode(QStringLiteral("ActId")).text() + QLatin1Char(':')
                          + activity.selectSingleNode(QStringLiteral("Control/TraceTime")).text());
        // The saved activities are Process2's, each with the trace flag from the switch.
        EXPECT_EQ(traced, (QStringList{QStringLiteral("2:1"), QStringLiteral("3:1"), QStringLiteral("7:1")}));
        EXPECT_EQ(loaded.changes(), QString());
    }

    // The same job shown again by the same control: its changes go back with it once more.
    const Ilbrand::cSettings settings;
    // Re-initialising and showing a job again resets the replaced state, so a change list goes
    // back once more.
    loaded.engine().InitControl(&loaded.notifier, settings.GetLanguages(), settings.GetSkin());
    loaded.engine().SetData(exchange(1, QStringLiteral("ENG"), panel));
    loaded.engine().ShowData();
    EXPECT_EQ(Answer(loaded.engine().GetData()).changes, QString());

    Hosted deleted;
    deleted.open(exchange(1, QStringLiteral("ENG"), panel));
    deleted.prompts->answerMsgBox(Outside::vbYes);
    // Deleting the stored process counts as a replacement, so its answer carries no list either.
    QTest::mouseClick(deleted.find<QToolButton>(QStringLiteral("cmdDeleteDefinition")), Qt::LeftButton);
    ASSERT_TRUE(deleted.engine().Validate());
    const Answer answer(deleted.engine().GetData());
    EXPECT_EQ(answer.changes, QStringLiteral("(none)"));
    EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/Activities")), QStringLiteral("<Activities/>"));
}

// Deleting the process empties the grid and the panel's process data, and keeps the change list.
TEST(VistrelControl, DeletingTheProcess)
{
    Hosted host;
    host.open(exchange(1, QStringLiteral("ENG"), storedPanel(QString())));
    // With no process stored, delete removes nothing and asks nothing.
    QTest::mouseClick(host.find<QToolButton>(QStringLiteral("cmdDeleteDefinition")), Qt::LeftButton);
    EXPECT_TRUE(host.prompts->questions().isEmpty());

    Hosted loaded;
    loaded.open(exchange(1, QStringLiteral("ENG"), storedPanel(QStringLiteral("Process.mbp"), stored(1, "111"))));
    // A change made before the delete, so the test can check that deleting keeps it.
    QTest::mouseClick(loaded.find<QCheckBox>(QStringLiteral("chkActivirtyTime")), Qt::LeftButton);
    const QString changes = loaded.changes();
    // No on the confirmation leaves the grid as it was.
    loaded.prompts->answerMsgBox(Outside::vbNo);
    QTest::mouseClick(loaded.find<QToolButton>(QStringLiteral("cmdDeleteDefinition")), Qt::LeftButton);
    EXPECT_EQ(loaded.grid()->rowCount(), 4);
    loaded.prompts->answerMsgBox(Outside::vbYes);
    loaded.modified.clear();
    QTest::mouseClick(loaded.find<QToolButton>(QStringLiteral("cmdDeleteDefinition")), Qt::LeftButton);
    EXPECT_EQ(loaded.grid()->rowCount(), 0);
    EXPECT_EQ(loaded.find<QLineEdit>(QStringLiteral("txtDescription"))->text(), QString());
    EXPECT_FALSE(loaded.find<QCheckBox>(QStringLiteral("chkActivirtyTime"))->isChecked());
    EXPECT_EQ(loaded.changes(), changes);
    // Deleting clears the checked activity-time box, which counts once, and the deletion itself
    // counts once more.
    EXPECT_EQ(loaded.modified.count(), 2); // the cleared box, then the deletion
    Answer answer(loaded.engine().GetData());
    EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/Definition")), QStringLiteral("<Definition/>"));
    EXPECT_EQ(answer.panel(QStringLiteral("BusinessProcess/Activities")), QStringLiteral("<Activities/>"));
}

// The activity view: the page with the escaped description, its file there only while it is shown.
TEST(VistrelControl, ActivityView)
{
    Hosted host;
    host.open(exchange(1, QStringLiteral("ENG"), storedPanel(QStringLiteral("Process.mbp"))));
    QTableWidget *grid = host.grid();
    // Lists the view's page files in a folder, to see when they exist.
    const auto temporaryFiles = [&](const QString &folder) {
        return QDir(folder).entryList({QStringLiteral("Temp*.html")}, QDir::Files);
    };

    // While the page is shown, a link to a read-only file takes its place: closing the view
    // removes the link and leaves the file's mode as it was.
    QTemporaryDir elsewhereFolder;
    // A read-only file outside the job type folder. While the view is open, its page is swapped
    // for a link to this file.
    const QString linked = elsewhereFolder.filePath(QStringLiteral("linked"));
    {
        QFile made(linked);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(linked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QString shownFile;
    QString shownText;
    onModal(host, [&](QDialog *view) {
        EXPECT_EQ(view->objectName(), QStringLiteral("frmVistrelAct"));
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Business Process Vistrel Data"));
        shownFile = temporaryFiles(host.jobTypeFolder()).join(QLatin1Char(','));
        shownText = view->findChild<QTextBrowser *>(QStringLiteral("WebBrowserCtl"))->toPlainText();
        EXPECT_TRUE(TestSupport::saveScreenshot(view, QStringLiteral("frmVistrelAct")));
        const QString page = view->property("Filename").toString();
        EXPECT_TRUE(QFile::remove(page));
        // Replacing the page with a link checks that closing the view removes the link itself and
        // does not write to or change the mode of its target.
        EXPECT_TRUE(QFile::link(linked, page));
    });
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(shownFile.isEmpty());
    // The description's markup shows as text, so it was escaped before it reached the page.
    EXPECT_TRUE(shownText.contains(QStringLiteral("Review <b>credit</b> & 'risk' <script>alert(1)</script>"))) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(QStringLiteral("Desk 2")));
    EXPECT_TRUE(temporaryFiles(host.jobTypeFolder()).isEmpty());
    // 0444 is the read-only mode the file was given above, so closing the view left it unchanged.
    EXPECT_EQ(TestSupport::modeBits(linked), 0444);

    // No view data; a blank page; a transform that does not load; a transform that reads a file.
    const auto replaceTransform = [&](const QString &fixture) {
        // Puts the named fixture in place of the job type's view transform for the next view.
        QFile::remove(host.jobTypeFolder() + QStringLiteral("/Vistrel.xslt"));
        ASSERT_TRUE(QFile::copy(fixtures + QLatin1Char('/') + fixture, host.jobTypeFolder() + QStringLiteral("/Vistrel.xslt")));
    };
    // Opens the view of a row with Return and returns only the questions that view raised.
    const auto viewRow = [&](int row) {
        host.prompts->clear();
        grid->setCurrentCell(row, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        return host.questions();
    };
    host.prompts->clear();
    const QPoint cell = grid->visualItemRect(grid->item(2, 1)).center();
    // A click selects row 2 and a double click on the same cell opens its view; that activity has
    // no view data, so only a message is shown.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(host.questions(), QStringList{QStringLiteral("Job - Vistrel Control Panel: This activity holds no view data.")});
    replaceTransform(QStringLiteral("Blank.xslt"));
    EXPECT_EQ(viewRow(0), QStringList{QStringLiteral("Job - Vistrel Control Panel: There is no data to show for this activity.")});
    replaceTransform(QStringLiteral("Broken.xslt"));
    EXPECT_EQ(viewRow(0).value(0), QStringLiteral("Job - Vistrel Control Panel: The view transform \"Vistrel.xslt\" could not be loaded."));
    EXPECT_EQ(host.prompts->questions().value(0).buttons, Outside::vbCritical);
    QFile reader(host.jobTypeFolder() + QStringLiteral("/Vistrel.xslt"));
    ASSERT_TRUE(reader.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A transform whose only output is read from another file through document().
    reader.write("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\">"
                 "<p><xsl:value-of select=\"document('/etc/hostname')\"/></p></xsl:template></xsl:stylesheet>");
    reader.close();
    // This transform makes the view fail with two messages: one from the job type, then the
    // panel's own.
    const QStringList failed = viewRow(0);
    ASSERT_EQ(failed.size(), 2);
    EXPECT_TRUE(failed.at(0).startsWith(QStringLiteral("Wrenfal: "))) << failed.at(0).toStdString();
    EXPECT_EQ(failed.at(1), QStringLiteral("Job - Vistrel Control Panel: The activity view could not be shown."));
    // A failed view leaves no page file behind.
    EXPECT_TRUE(temporaryFiles(host.jobTypeFolder()).isEmpty());

    // A job type's folder that takes no file (its permission bits, which hold for root too): the
    // view is made in a folder of the user's own in the temporary folder, gone with the view.
    replaceTransform(QStringLiteral("Marker.xslt"));
    // Read and enter only for the owner. That denies writing even to root, so the view must find
    // another folder.
    QFile::setPermissions(host.jobTypeFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString elsewhere;
    int folderMode = 0;
    onModal(host, [&](QDialog *modal) {
        elsewhere = modal->property("Filename").toString();
        EXPECT_TRUE(QFileInfo::exists(elsewhere));
        folderMode = TestSupport::modeBits(QFileInfo(elsewhere).absolutePath());
    });
    // viewRow is used only to open and close the view; its questions are not checked here.
    viewRow(0);
    // Restores write access before the checks, so the folder can still be cleaned up when an
    // assertion fails.
    QFile::setPermissions(host.jobTypeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(elsewhere.isEmpty());
    const QString privateFolder = QFileInfo(elsewhere).absolutePath();
    // The page's folder sits directly in the system temporary folder.
    EXPECT_EQ(QFileInfo(privateFolder).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_EQ(folderMode, 0700);
    // The private folder is removed with the view, not just the page in it.
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
}

// Texts from the job type's language file, built-in ones without it; the skin's colours where it
// sets them.
TEST(VistrelControl, TextsAndSkin)
{
    struct Case {
        QString language;
        QString activityTime;
        QString frame;
        QString heading;
        QString tool;
        QString message;
    };
    // ENG and ESP come from the job type's language files. XXX has none, so it shows built-in
    // texts without accelerators and expects an empty replace prompt.
    const Case cases[] = {
        {QStringLiteral("ENG"), QStringLiteral("Activity Ti&me"), QStringLiteral("Refresh"), QStringLiteral("Count Instances"),
         QStringLiteral("&Schedule Properties"), QStringLiteral("This job already holds a business process. Do you want to replace it?")},
        {QStringLiteral("ESP"), QStringLiteral("Tiempo de acti&vidad"), QStringLiteral("Actualización"),
         QStringLiteral("Contar instancias"), QStringLiteral("Propiedades de la plani&ficación"),
         QStringLiteral("Este trabajo ya tiene un proceso de negocio. ¿Desea reemplazarlo?")},
        {QStringLiteral("XXX"), QStringLiteral("Activity Time"), QStringLiteral("Refresh"), QStringLiteral("Count Instances"),
         QStringLiteral("&Schedule Properties"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        Hosted host;
        host.open(exchange(1, c.language, storedPanel(QStringLiteral("Process.mbp"))));
        EXPECT_EQ(host.find<QCheckBox>(QStringLiteral("chkActivirtyTime"))->text(), c.activityTime);
        EXPECT_EQ(host.find<QGroupBox>(QStringLiteral("fraUpdate"))->title(), c.frame);
        EXPECT_EQ(host.grid()->horizontalHeaderItem(5)->text(), c.heading);
        EXPECT_EQ(host.find<QAction>(QStringLiteral("ID_ScheduleProperties"))->text(), c.tool);
        // No control on the form is cut at its opening size in any of the three languages.
        EXPECT_EQ(host.cutAtOpeningSize(), QStringList());
        // The descriptions show whole there: their column takes the width the others leave.
        for (int row = 0; row < host.grid()->rowCount(); ++row) {
            const QString text = host.grid()->item(row, 1)->text();
            // The 16 pixels leave room beyond the text's own width.
            EXPECT_GT(host.grid()->columnWidth(1), host.grid()->fontMetrics().horizontalAdvance(text) + 16) << row;
        }
        EXPECT_EQ(host.find<QToolBar>(QStringLiteral("ssToolBarJob"))->iconSize(), QSize(16, 16));
        // No answers the replace question, so only its text is recorded and nothing is loaded.
        host.prompts->answerMsgBox(Outside::vbNo);
        QTest::mouseClick(host.find<QToolButton>(QStringLiteral("cmdLoadProcess")), Qt::LeftButton);
        EXPECT_EQ(host.prompts->questions().value(0).prompt, c.message);
        if (c.language == QLatin1String("ESP")) {
            EXPECT_TRUE(TestSupport::saveScreenshot(host.window(), QStringLiteral("UCVistrelCP_ESP")));
        }
    }

    // The language changes while the control is shown.
    Hosted host;
    host.open(exchange(1, QStringLiteral("ENG"), storedPanel(QString())));
    // The tab and tool tip switch to Spanish without reopening the control.
    host.engine().ChangeInterfaceLanguage(QStringLiteral("ESP"));
    EXPECT_EQ(host.find<QTabWidget>(QStringLiteral("ssTabDatos"))->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(host.find<QToolButton>(QStringLiteral("cmdLoadProcess"))->toolTip(), QStringLiteral("Cargar proceso"));

    // A skin with only the tool bar's colours.
    auto skin = std::make_shared<Ilbrand::cSkin>();
    skin->SetSkinXML(root(QStringLiteral("<Skin><ToolbarBackColor>0000FF</ToolbarBackColor>"
                                         "<ToolbarForeColor>00FF00</ToolbarForeColor></Skin>")));
    QWidget *grid = host.grid();
    const QPalette gridBefore = grid->palette();
    const QPalette formBefore = host.widget()->palette();
    host.engine().ChangeSettings(skin);
    auto *bar = host.find<QToolBar>(QStringLiteral("ssToolBarJob"));
    // 0000FF is expected as red and 00FF00 as green, so the skin's hex colours are read with red
    // in the last two digits.
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(bar->palette().color(QPalette::ButtonText), QColor(0, 255, 0));
    // A skin that sets only the tool bar leaves the grid's and form's palettes as they were.
    EXPECT_EQ(grid->palette(), gridBefore);
    EXPECT_EQ(host.widget()->palette(), formBefore);
}

// The job's properties through the editors: accepted, they reach the job and the panel.
TEST(VistrelControl, PropertiesEditor)
{
    Hosted host;
    TestSupport::ScriptedDialogs &dialogs = *host.dialogs;
    // The scripted editor sets the author only when not told to cancel; `cancel` is read at each
    // trigger.
    dialogs.editProperties = [&dialogs](Olmeret::cProperties &properties) {
        if (!dialogs.cancel)
            properties.SetAuthor(QStringLiteral("Ana"));
    };
    host.open(exchange(1, QStringLiteral("ENG"), storedPanel(QString())));
    QAction *properties = host.find<QAction>(QStringLiteral("ID_GeneralProperties"));
    dialogs.cancel = true;
    properties->trigger();
    // A cancelled editor changes nothing and reports no modification.
    EXPECT_EQ(host.modified.count(), 0);
    dialogs.cancel = false;
    properties->trigger();
    // Both triggers opened the editor; only the accepted one was counted as a modification.
    EXPECT_EQ(dialogs.shown, 2);
    EXPECT_EQ(host.modified.count(), 1);
    EXPECT_TRUE(host.prompts->questions().isEmpty()) << host.questions().join(QLatin1Char('\n')).toStdString();
    Answer answer(host.engine().GetData());
    EXPECT_EQ(answer.job.selectSingleNode(QStringLiteral("Definition/Properties/Author")).text(), QStringLiteral("Ana"));
    // The author is written both to the job's properties and to the panel's copy, and the two must
    // be identical.
    EXPECT_EQ(answer.panel(QStringLiteral("Properties/Author")), answer.job.selectSingleNode(QStringLiteral("Definition/Properties/Author")).xml());
}
