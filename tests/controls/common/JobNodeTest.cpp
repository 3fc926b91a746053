/*
 * Tests cJob's editing of a JobDefinition tree: each case parses XML into a document, hands its
 * root to a cJob through SetJobNodeXML, calls a setter or getter, then compares the tree's
 * serialised text or node identity. The Job helper keeps the parsed document and the cJob
 * together, so a test inspects the very tree the job edits. Failures come back through errorOf as
 * ComError values. Number 91 is the one checked whenever a needed node is absent or the cJob wraps
 * nothing, and the source is the failing method's name padded with one blank on each side.
 */
#include "controls/common/cJob.h"

#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using Controls::cJob;
using TestSupport::errorOf;

namespace {

// document is declared before job, so it is built first and destroyed last, after the cJob that
// points into it.
struct Job {
    Xml::Document document;
    cJob job;

    explicit Job(const QString &xml)
    {
        EXPECT_TRUE(document.loadXML(xml)) << xml.toStdString();
        job.SetJobNodeXML(document.documentElement());
    }
    // Serialises the whole root, so layout checks see the order of every sibling.
    QString xml() const { return document.documentElement().xml(); }
};

// Returns the root of a separate document, standing for an element handed to a setter from outside
// the job's own tree.
Xml::Node element(const QString &xml)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(xml));
    return document.documentElement();
}

} // namespace

TEST(JobNode, TextsGoIntoTheFirstChildOrANewCdataSection)
{
    struct Case {
        QString before;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("<Type/>"), QStringLiteral("<Type><![CDATA[SENSOR]]></Type>")},
        {QStringLiteral("<Type>old</Type>"), QStringLiteral("<Type>SENSOR</Type>")},
        {QStringLiteral("<Type><![CDATA[old]]><x/></Type>"), QStringLiteral("<Type><![CDATA[SENSOR]]><x/></Type>")},
    };
    for (const Case &c : cases) {
        Job job(QStringLiteral("<JobDefinition><Definition>") + c.before + QStringLiteral("<SubType> a </SubType><ExecutionEngine/></Definition></JobDefinition>"));
        // Remembers Type's existing first child, or a null node in the empty case, so the check
        // below can see that it survives the edit.
        const Xml::Node firstBefore = job.document.documentElement().selectSingleNode(QStringLiteral("Definition/Type")).firstChild();
        job.job.SetType(QStringLiteral("SENSOR"));
        EXPECT_EQ(job.document.documentElement().selectSingleNode(QStringLiteral("Definition/Type")).xml(), c.after);
        // Where Type already had a first child, that same node is kept and only its content
        // changes; only an empty Type gets a new CDATA section.
        if (firstBefore) {
            EXPECT_EQ(job.document.documentElement().selectSingleNode(QStringLiteral("Definition/Type")).firstChild(),
                      firstBefore);
        }
        // SubType holds " a " but reads back as "a": the getter trims surrounding blanks.
        EXPECT_EQ(job.job.GetSubType(), QStringLiteral("a"));
    }

    // This Definition has no ExecutionEngine element, so the setter has no target.
    Job job(QStringLiteral("<JobDefinition><Definition><Type> SENSOR </Type></Definition></JobDefinition>"));
    const Com::ComError error = errorOf([&] { job.job.SetExecutionEngine(QStringLiteral("X")); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), QStringLiteral(" cJob.SetExecutionEngine() "));
}

TEST(JobNode, DefaultDescription)
{
    const QString languages = QStringLiteral("<JobDefinition><Definition><Properties><Description><Languages>%1</Languages>"
                                             "</Description></Properties></Definition></JobDefinition>");
    const QString eng = QStringLiteral("<Language><Default>0</Default><Description> first </Description></Language>");
    const QString esp = QStringLiteral("<Language><Default>1</Default><Description>second</Description></Language>");
    // The Language whose Default is "1" wins even though it comes second.
    EXPECT_EQ(Job(languages.arg(eng + esp)).job.GetDefaultDescription(), QStringLiteral("second"));
    // Turning the second Language's Default to "0" leaves no default, so the first Language's
    // description is returned with its blanks kept; unlike SubType, this text is not trimmed.
    EXPECT_EQ(Job(languages.arg(eng + QString(esp).replace(QLatin1Char('1'), QLatin1Char('0')))).job.GetDefaultDescription(),
              QStringLiteral(" first "));

    // Three broken shapes: Languages with no Language, no Definition at all, and a default
    // Language with no Description. Each fails with 91.
    for (const QString &broken : {languages.arg(QString()), QStringLiteral("<JobDefinition/>"),
                                  languages.arg(QStringLiteral("<Language><Default>1</Default></Language>"))}) {
        Job job(broken);
        const Com::ComError error = errorOf([&] { job.job.GetDefaultDescription(); });
        EXPECT_EQ(error.number(), 91);
        EXPECT_EQ(error.source(), QStringLiteral(" cJob.GetDefaultDescription() "));
    }
}

TEST(JobNode, ElementsAreReplacedAsLastChildren)
{
    Job job(QStringLiteral("<JobDefinition><Definition><Type/></Definition><Schedule><Old/></Schedule>"
                           "<FreeDefinition><Sensor/></FreeDefinition></JobDefinition>"));
    // Without Properties under Definition, the getter returns a null node.
    EXPECT_FALSE(job.job.GetProperties());
    EXPECT_EQ(job.job.GetFreeDefinition().xml(), QStringLiteral("<FreeDefinition><Sensor/></FreeDefinition>"));

    // The given elements themselves go in; the documentation as a copy.
    const Xml::Node schedule = element(QStringLiteral("<Schedule><New/></Schedule>"));
    job.job.SetSchedule(schedule);
    // The getter returns the very node that was passed in, not a copy.
    EXPECT_EQ(job.job.GetSchedule(), schedule);
    // Properties goes under Definition, after Type, not under the root.
    job.job.SetProperties(element(QStringLiteral("<Properties/>")));
    const Xml::Node documentation = element(QStringLiteral("<Documentation><Languages/></Documentation>"));
    job.job.SetDocumentation(documentation);
    EXPECT_NE(job.job.GetDocumentation(), documentation);
    // The old Schedule is removed and the new one appended, so FreeDefinition now comes before it;
    // Documentation is appended last.
    EXPECT_EQ(job.xml(), QStringLiteral("<JobDefinition><Definition><Type/><Properties/></Definition>"
                                        "<FreeDefinition><Sensor/></FreeDefinition><Schedule><New/></Schedule>"
                                        "<Documentation><Languages/></Documentation></JobDefinition>"));

    // Replacing FreeDefinition also moves it to the end, behind Schedule and Documentation.
    job.job.SetFreeDefinition(element(QStringLiteral("<FreeDefinition><Other/></FreeDefinition>")));
    EXPECT_TRUE(job.xml().endsWith(QStringLiteral("<FreeDefinition><Other/></FreeDefinition></JobDefinition>")));

    // An element put under itself is refused and nothing is lost.
    const Xml::Node free = job.job.GetFreeDefinition();
    // Passing the job's own root as the schedule would put the root under itself. The call fails
    // with some nonzero number and the tree keeps its children.
    EXPECT_NE(errorOf([&] { job.job.SetSchedule(job.job.GetJobNodeXML()); }).number(), 0);
    EXPECT_EQ(job.job.GetFreeDefinition(), free);
    EXPECT_TRUE(job.job.GetSchedule());
    // A null node is refused with 91.
    EXPECT_EQ(errorOf([&] { job.job.SetSchedule(Xml::Node()); }).number(), 91);
}

TEST(JobNode, DocumentationIsMadeOnceWhenMissing)
{
    Job job(QStringLiteral("<JobDefinition><Definition/><FreeDefinition/></JobDefinition>"));
    // The first call appends a Documentation with an empty Languages; the second call finds that
    // node instead of adding another.
    const Xml::Node documentation = job.job.GetDocumentation();
    EXPECT_EQ(documentation, job.job.GetDocumentation());
    EXPECT_EQ(job.xml(), QStringLiteral("<JobDefinition><Definition/><FreeDefinition/>"
                                        "<Documentation><Languages/></Documentation></JobDefinition>"));
    EXPECT_EQ(documentation.parentNode(), job.job.GetJobNodeXML());

    // A default-constructed cJob has no job node, so its getters fail with 91.
    cJob empty;
    EXPECT_EQ(errorOf([&] { empty.GetSchedule(); }).number(), 91);
}
