/*
 * Tests how cVistrel turns a process file and a job-type template into a control panel, and how
 * cActivity reads and writes its flags. The helpers create a panel from the template folder and
 * then add a fixture process. They also parse XML text into a node and build activity XML that
 * differs only in its TraceTime text. Failures are caught with errorIfAny or errorOf and checked
 * by error number and by the suffix of the error source. That source lists the methods the error
 * passed through, innermost first. Create must run before any call that reads the panel's XML.
 */
#include "controls/vistrel/cVistrel.h"
#include "tests/support/ComErrorTesting.h"

#include <QDir>
#include <gtest/gtest.h>

using TestSupport::errorIfAny;
using TestSupport::errorOf;
using Wrenfal::cActivity;
using Wrenfal::cVistrel;

namespace {

// The same folder serves as the template for Create and as the job type passed to
// GetActivitiesFromBP.
const QString jobType = QStringLiteral(ILB_SOURCE_DATA_DIR "/Jobs/Vistrel");
const QString fixtures = QStringLiteral(VISTREL_FIXTURES);

Xml::Node element(const QString &text)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(text)) << text.toStdString();
    return document.documentElement();
}

// A panel from the template holding the fixture process (nothing when it does not load).
cVistrel panelWith(const QString &process)
{
    cVistrel panel;
    // Create comes first, so a fixture that fails to load leaves the panel with only the
    // template's content, which is what the "Missing.mbp" cases expect.
    panel.Create(jobType);
    Xml::Document file;
    if (file.load(QDir(fixtures).filePath(process)))
        panel.SetBPDefinition(file.documentElement());
    return panel;
}

QString activityXml(const QString &trace)
{
    // Only TraceTime varies. ActivityTime and CountInstanceActivity are always "1", so tests that
    // read those flags see a set value.
    return QStringLiteral("<Activity><ActId>1</ActId><ActType/><ActDescription/><Control><TraceTime>") + trace
        + QStringLiteral("</TraceTime><ActivityTime>1</ActivityTime><CountInstanceActivity>1</CountInstanceActivity>"
                         "</Control></Activity>");
}

} // namespace

// What a process file gives: the controllable activities in order, or the error that refuses it.
TEST(VistrelModel, ReadsTheControllableActivitiesOfAProcess)
{
    // An error of 0 means success is expected, and ids then lists the ActIds in the order the
    // process gives them.
    struct Case {
        const char *file;
        qint32 error;
        QList<qint32> ids;
    };
    const Case cases[] = {
        {"Process.mbp", 0, {1, 2, 3, 6}}, // "I" and execution "A" left out; an unknown type is listed
        {"Process2.mbp", 0, {2, 3, 7}},
        {"Duplicate.mbp", 457, {}},
        {"NonNumeric.mbp", 13, {}},
        {"NoDefault.mbp", 91, {}},
        {"Missing.mbp", 0, {}}, // no stored process: nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const cVistrel panel = panelWith(QString::fromUtf8(c.file));
        Wrenfal::ActivityList activities;
        // errorIfAny yields a ComError whose number() is 0 when nothing is raised, so success and
        // refusal share one check.
        const Com::ComError error = errorIfAny([&] { activities = panel.GetActivitiesFromBP(jobType); });
        EXPECT_EQ(error.number(), c.error);
        if (c.error != 0) {
            // Only the end of the source is compared, since the error source can carry earlier
            // text before the method name.
            EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cVistrel.GetActivitiesFromBP() "))) << error.source().toStdString();
            continue;
        }
        QList<qint32> ids;
        for (const auto &activity : activities) {
            ids.append(activity->ActId());
            // Activities read from a process start with all three control flags off, whatever the
            // process holds.
            EXPECT_FALSE(activity->TraceTime() || activity->ActivityTime() || activity->CountInstanceActivity());
        }
        EXPECT_EQ(ids, c.ids);
    }
    // A process not stored yet reads the same, refusals included.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Xml::Document file;
        if (!file.load(QDir(fixtures).filePath(QString::fromUtf8(c.file))))
            continue;
        Wrenfal::ActivityList activities;
        // The static overload takes the definition node directly instead of the one stored in a
        // panel. Fixtures that fail to load are skipped above, so "Missing.mbp" is not checked
        // here.
        const Com::ComError error = errorIfAny([&] { activities = cVistrel::GetActivitiesFromBP(file.documentElement(), jobType); });
        EXPECT_EQ(error.number(), c.error);
        QList<qint32> ids;
        for (const auto &activity : activities)
            ids.append(activity->ActId());
        EXPECT_EQ(ids, c.ids);
    }
    const cVistrel panel = panelWith(QStringLiteral("Process.mbp"));
    const Wrenfal::ActivityList activities = panel.GetActivitiesFromBP(jobType);
    // Index 1 is ActId 2 in "Process.mbp", whose ids are 1, 2, 3, 6.
    EXPECT_EQ(activities.at(1)->ActType(), QStringLiteral("R"));
    EXPECT_EQ(activities.at(1)->ActDescription(), QStringLiteral("Review <b>credit</b> & 'risk' <script>alert(1)</script>"));
    // Exactly one child node under ActDescription shows that the markup in the description is kept
    // as text, not parsed into elements.
    EXPECT_EQ(activities.at(1)->GetActivityXML().selectNodes(QStringLiteral("ActDescription/node()")).length(), 1);
    EXPECT_EQ(panel.BusinessProcessDescription(), QStringLiteral("Order handling"));
    // Activities are looked up by ActId. Id 3 has no view data, and id 99 is absent, so both give
    // a null node.
    EXPECT_EQ(panel.GetActivityVistrelNode(2).selectSingleNode(QStringLiteral("Screen/Field")).text(), QStringLiteral("Step 2"));
    EXPECT_TRUE(panel.GetActivityVistrelNode(3).isNull()); // no view data
    EXPECT_TRUE(panel.GetActivityVistrelNode(99).isNull());
    EXPECT_EQ(panelWith(QStringLiteral("Missing.mbp")).BusinessProcessDescription(), QString());
}

// The value rules of the panel's texts, read and written.
TEST(VistrelModel, ValueRules)
{
    struct Flag {
        const char *text;
        bool allControl; // numeric and not 0
        bool activity;   // trimmed, rounded half to even, not 0
    };
    const Flag flags[] = {{"1", true, true}, {"0", false, false}, {"0.5", true, false}, {"0.4", true, false},
                          {"1.5", true, true}, {"2", true, true},   {" 1 ", true, true},  {"abc", false, false},
                          {"", false, false}, {"-1", true, true}};
    for (const Flag &f : flags) {
        SCOPED_TRACE(f.text);
        const QString text = QString::fromUtf8(f.text);
        cVistrel panel;
        panel.Create(jobType);
        // The same text goes into AllControl/TraceTime and General/UpdateOnLine, because both
        // getters follow the same numeric, non-zero rule.
        panel.GetVistrelXML().selectSingleNode(QStringLiteral("BusinessProcess/AllControl/TraceTime")).setText(text);
        panel.GetVistrelXML().selectSingleNode(QStringLiteral("General/UpdateOnLine")).setText(text);
        EXPECT_EQ(panel.GetAllControlTraceTime(), f.allControl);
        EXPECT_EQ(panel.GetUpdateOnLine(), f.allControl);
        cActivity activity;
        activity.SetActivityXML(element(activityXml(text)));
        // For example, "0.5" rounds half to even to 0 and so reads false here, while
        // GetAllControlTraceTime reads it as true because 0.5 is numeric and not 0.
        EXPECT_EQ(activity.TraceTime(), f.activity);
    }

    cVistrel panel;
    panel.Create(jobType);
    Xml::Node active = panel.GetVistrelXML().selectSingleNode(QStringLiteral("General/Active"));
    // GetActive trims and rounds half to even, so "2.5" gives 2 and "3.5" gives 4. Non-numeric
    // text gives 0 rather than an error.
    for (const auto &[text, value] : {std::pair{"abc", 0}, {"2.5", 2}, {"3.5", 4}, {" 7 ", 7}}) {
        active.setText(QString::fromUtf8(text));
        EXPECT_EQ(panel.GetActive(), value) << text;
    }
    panel.SetActive(1);
    panel.SetUpdateOnLine(true);
    panel.SetAllControlTraceTime(true);
    // Booleans are written as "1" or "0". The whole serialised panel also pins the template's
    // element order.
    EXPECT_EQ(panel.GetVistrelXML().xml(),
              QStringLiteral("<VistrelControlPanel><General><Active>1</Active><UpdateOnLine>1</UpdateOnLine></General>"
                             "<BusinessProcess><Definition/><Activities/><AllControl><TraceTime>1</TraceTime>"
                             "<ActivityTime>0</ActivityTime><CountInstanceActivity>0</CountInstanceActivity>"
                             "</AllControl></BusinessProcess></VistrelControlPanel>"));

    cActivity activity;
    activity.Create(jobType);
    activity.setActDescription(QStringLiteral("first"));
    // The second call replaces the first text instead of adding a node. The stored value is
    // trimmed, and the "]]>" sequence survives the round trip.
    activity.setActDescription(QStringLiteral(" second ]]> end "));
    EXPECT_EQ(activity.GetActivityXML().selectNodes(QStringLiteral("ActDescription/node()")).length(), 1);
    EXPECT_EQ(activity.ActDescription(), QStringLiteral("second ]]> end"));
    activity.GetActivityXML().selectSingleNode(QStringLiteral("ActId")).setText(QStringLiteral("x1"));
    // A non-numeric ActId raises error 13 when read.
    EXPECT_EQ(errorOf([&] { activity.ActId(); }).number(), 13);
    cActivity bare;
    bare.SetActivityXML(element(QStringLiteral("<Activity><ActId>1</ActId></Activity>")));
    // An activity without a TraceTime element raises error 91 when the flag is read.
    EXPECT_EQ(errorOf([&] { bare.TraceTime(); }).number(), 91);
}

// Wrapping, replacing and the all-activities rules over the stored activities.
TEST(VistrelModel, StoredElementsAndAllActivityFlags)
{
    // A loaded panel without UpdateOnLine gains it; a new one from the template is left as it is.
    Xml::Document job;
    ASSERT_TRUE(job.loadXML(QStringLiteral("<FreeDefinition><VistrelControlPanel><General><Active>1</Active></General>"
                                           "<BusinessProcess><Definition/><Activities/><AllControl><TraceTime>0</TraceTime>"
                                           "<ActivityTime>0</ActivityTime><CountInstanceActivity>0</CountInstanceActivity>"
                                           "</AllControl></BusinessProcess></VistrelControlPanel></FreeDefinition>")));
    cVistrel loaded;
    // The panel works on the node inside the job's document. Adding UpdateOnLine with "0"
    // therefore changes the job document itself, right after Active.
    loaded.SetVistrelXML(job.documentElement().firstChild());
    EXPECT_EQ(job.documentElement().selectSingleNode(QStringLiteral("VistrelControlPanel/General")).xml(),
              QStringLiteral("<General><Active>1</Active><UpdateOnLine>0</UpdateOnLine></General>"));
    cVistrel broken;
    const Com::ComError error = errorOf([&] { broken.SetVistrelXML(element(QStringLiteral("<VistrelControlPanel/>"))); });
    EXPECT_EQ(error.number(), 91);
    // The source chain names CheckIntegrity before SetVistrelXML, so a panel missing its required
    // elements is refused while it is being set.
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cVistrel.CheckIntegrity()  cVistrel.SetVistrelXML() ")));

    cVistrel panel = panelWith(QStringLiteral("Process.mbp"));
    // Setting a definition again replaces the old one, leaving a single child under Definition.
    panel.SetBPDefinition(element(QStringLiteral("<BPDefinition><Properties/></BPDefinition>")));
    EXPECT_EQ(panel.GetVistrelXML().selectNodes(QStringLiteral("BusinessProcess/Definition/*")).length(), 1);
    panel.SetProperties(element(QStringLiteral("<Properties><Author>A</Author></Properties>")));
    panel.SetProperties(element(QStringLiteral("<Properties><Author>B</Author></Properties>")));
    EXPECT_EQ(panel.GetVistrelXML().selectNodes(QStringLiteral("Properties")).length(), 1);
    // Repeated SetProperties keeps one Properties element, placed as the panel's last child and
    // holding the latest text.
    EXPECT_EQ(panel.GetVistrelXML().lastChild().text(), QStringLiteral("B"));

    struct Case {
        QStringList traces;
        bool mustSetAll;
    };
    // MustSetAllTraceTime needs a non-empty list and no flag that reads as the number 0. So "1,0"
    // and "0.0" give false, while "1" with an empty flag gives true.
    const Case cases[] = {
        {{}, false}, {{QStringLiteral("1"), QStringLiteral("1")}, true}, {{QStringLiteral("1"), QStringLiteral("0")}, false},
        {{QStringLiteral("1"), QString()}, true}, // an empty flag is no number, so not "0"
        {{QStringLiteral("0.0")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.traces.join(QLatin1Char(',')).toStdString());
        // The list is cleared for each case so activities from earlier cases do not count.
        panel.DeleteAllActivities();
        qint32 id = 0;
        for (const QString &trace : c.traces) {
            cActivity activity;
            activity.SetActivityXML(element(activityXml(trace)));
            // Distinct ids 1..n keep these activities from clashing. MustSetAllActivityTime is
            // true for any non-empty list because activityXml always sets ActivityTime to 1.
            activity.setActId(++id);
            panel.AddActivity(activity);
        }
        EXPECT_EQ(panel.MustSetAllTraceTime(), c.mustSetAll);
        EXPECT_EQ(panel.MustSetAllActivityTime(), !c.traces.isEmpty());
    }
    // The last case leaves a single activity, with trace "0.0", and GetActivitiesSelected still
    // returns it.
    EXPECT_EQ(panel.GetActivitiesSelected().size(), 1);
    cActivity twin;
    twin.SetActivityXML(element(activityXml(QStringLiteral("1"))));
    // The twin keeps ActId 1 from its XML, which the existing activity already has, so
    // GetActivitiesSelected then raises error 457.
    panel.AddActivity(twin);
    EXPECT_EQ(errorOf([&] { panel.GetActivitiesSelected(); }).number(), 457);

    panel.SetAllControlTraceTime(true);
    // Clearing the business process data removes the definition, resets the AllControl flags and
    // drops every stored activity.
    panel.DeleteAllBusinessProcessData();
    EXPECT_FALSE(panel.ExistBPDefinition());
    EXPECT_FALSE(panel.GetAllControlTraceTime());
    EXPECT_TRUE(panel.GetActivitiesSelected().isEmpty());

    cVistrel missing;
    // A template folder that does not exist makes Create fail, and the error source names Create.
    EXPECT_EQ(errorOf([&] { missing.Create(QStringLiteral("/nonexistent/folder")); }).source().endsWith(
                  QStringLiteral(" cVistrel.Create() ")),
              true);
}
