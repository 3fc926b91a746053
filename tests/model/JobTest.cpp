/*
 * Checks cJob, which wraps one JobDefinition element. Text fields in Definition are read trimmed
 * and written into existing elements, and section getters return live nodes. Element setters
 * either move or copy the given nodes into place. Setting the root also builds a cJobServers over
 * Definition/Synchronize/Servers, which SetServersXML replaces with a copy. Further tests cover 91
 * errors for missing elements or no wrapped root, saving the root to a file, and creating each
 * registered class by its ProgId.
 */
#include "model/cCatalogUser.h"
#include "model/cJob.h"
#include "model/cJobsDisk.h"
#include "model/Registration.h"
#include "platform/com/Registry.h"
#include "tests/model/ModelTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <tuple>

using namespace Castowe;
using namespace ModelTest;

namespace {

// Type holds " SENSOR " in CDATA and SubType is empty. Of the two languages, only ESP has Default
// 1.
const QString Job = QStringLiteral("<JobDefinition><Definition><Type><![CDATA[ SENSOR ]]></Type><SubType/>"
                    "<ExecutionEngine>E</ExecutionEngine><Properties><Author>a</Author>"
                    "<Description><Languages><Language><LanguageId>ENG</LanguageId>"
                    "<Default>0</Default><Description>eng</Description></Language><Language>"
                    "<LanguageId>ESP</LanguageId><Default>1</Default><Description>esp</Description>"
                    "</Language></Languages></Description></Properties><Synchronize><Servers>"
                    "<Server><ServerId>A</ServerId></Server></Servers></Synchronize></Definition>"
                    "<Schedule><Type>SINGLE</Type></Schedule><FreeDefinition><F/></FreeDefinition>"
                    "</JobDefinition>");

cJob wrapJob(const QString &xml)
{
    cJob job;
    job.SetJobNodeXML(parse(xml));
    return job;
}

} // namespace

TEST(Job, ReadsTrimmedIdentityAndLiveParts)
{
    const cJob job = wrapJob(Job);
    const Xml::Node root = job.GetJobNodeXML();
    // Type is read trimmed, so " SENSOR " comes back as SENSOR.
    EXPECT_EQ(job.GetType(), QStringLiteral("SENSOR"));
    EXPECT_EQ(job.GetSubType(), QStringLiteral(""));
    EXPECT_EQ(job.GetExecutionEngine(), QStringLiteral("E"));
    EXPECT_EQ(job.GetSchedule(), root.selectSingleNode(QStringLiteral("Schedule")));
    EXPECT_EQ(job.GetProperties(), root.selectSingleNode(QStringLiteral("Definition/Properties")));
    EXPECT_EQ(job.GetDescription(), root.selectSingleNode(QStringLiteral("Definition/Properties/Description")));
    EXPECT_EQ(job.GetFreeDefinition(), root.selectSingleNode(QStringLiteral("FreeDefinition")));
    // The default description is the one whose language has Default 1, here ESP's "esp".
    EXPECT_EQ(job.GetDefaultDescription(), QStringLiteral("esp"));
    // The servers collection wraps the job's own Servers element, not a copy.
    EXPECT_EQ(job.oJobServers()->GetServersXML(), root.selectSingleNode(QStringLiteral("Definition/Synchronize/Servers")));
    EXPECT_TRUE(job.oJobServers()->ExistServer(QStringLiteral("A")));
}

TEST(Job, TextSettersWriteOneSectionAndCreateNoElement)
{
    cJob job = wrapJob(Job);
    job.SetSubType(QStringLiteral("SCRIPT"));
    // Repeating the call leaves one CDATA section, not two.
    job.SetSubType(QStringLiteral("SCRIPT"));
    job.SetType(QStringLiteral("ANALYZE"));
    job.SetExecutionEngine(QStringLiteral(" X "));
    const Xml::Node definition = job.GetJobNodeXML().firstChild();
    // Type and SubType are written as CDATA, while the execution engine is stored as given, spaces
    // kept and without CDATA.
    EXPECT_TRUE(definition.xml().startsWith(QStringLiteral("<Definition><Type><![CDATA[ANALYZE]]></Type><SubType>"
                                            "<![CDATA[SCRIPT]]></SubType><ExecutionEngine> X "
                                            "</ExecutionEngine>")));

    // With no Type element, SetType raises 91 rather than adding one, and the root stays empty.
    cJob bare = wrapJob(QStringLiteral("<JobDefinition/>"));
    const Com::ComError error = errorOf([&] { bare.SetType(QStringLiteral("S")); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cJob.SetType() "));
    EXPECT_EQ(bare.GetJobNodeXML().xml(), QStringLiteral("<JobDefinition/>"));
}

TEST(Job, InPlaceSettersMoveAndCopySettersCopy)
{
    cJob job = wrapJob(Job);
    const Xml::Node holder = parse(QStringLiteral("<H><Schedule>new</Schedule><Documentation>doc</Documentation>"
                                   "<Properties>p</Properties><FreeDefinition>f</FreeDefinition></H>"));
    const Xml::Node schedule = holder.selectSingleNode(QStringLiteral("Schedule"));
    const Xml::Node documentation = holder.selectSingleNode(QStringLiteral("Documentation"));
    // Schedule, Properties and FreeDefinition are moved out of holder into the job. Documentation
    // is copied, so holder keeps it.
    job.SetSchedule(schedule);
    job.SetDocumentation(documentation);
    job.SetProperties(holder.selectSingleNode(QStringLiteral("Properties")));
    job.SetFreeDefinition(holder.selectSingleNode(QStringLiteral("FreeDefinition")));
    EXPECT_EQ(holder.xml(), QStringLiteral("<H><Documentation>doc</Documentation></H>"));
    EXPECT_EQ(job.GetSchedule(), schedule);
    EXPECT_NE(job.GetDocumentation(), documentation);
    const Xml::Node root = job.GetJobNodeXML();
    // The new FreeDefinition ends up as the root's last child and the new Properties as
    // Definition's last child. Each replaced section appears only once.
    EXPECT_EQ(root.lastChild().xml(), QStringLiteral("<FreeDefinition>f</FreeDefinition>"));
    EXPECT_EQ(root.selectSingleNode(QStringLiteral("Definition")).lastChild().xml(), QStringLiteral("<Properties>p</Properties>"));
    EXPECT_EQ(root.selectNodes(QStringLiteral("Schedule")).length(), 1);
    EXPECT_EQ(root.selectNodes(QStringLiteral("Documentation")).length(), 1);

    cJob noProperties = wrapJob(QStringLiteral("<JobDefinition><Definition><Type/></Definition></JobDefinition>"));
    // When Definition has no Properties, the setter appends one to it.
    noProperties.SetProperties(parse(QStringLiteral("<Properties/>")));
    EXPECT_EQ(noProperties.GetJobNodeXML().xml(),
              QStringLiteral("<JobDefinition><Definition><Type/><Properties/></Definition></JobDefinition>"));
}

TEST(Job, ElementSetterGivenNothingLeavesTheJobUnchanged)
{
    cJob job = wrapJob(Job);
    // Adds Documentation first, so the snapshot includes it and SetDocumentation has an element it
    // could replace.
    job.GetDocumentation();
    const QString before = job.GetJobNodeXML().xml();
    const struct {
        const char *label;
        std::function<void()> call;
    } cases[] = {
        {" cJob.SetSchedule() ", [&] { job.SetSchedule(Xml::Node()); }},
        {" cJob.SetProperties() ", [&] { job.SetProperties(Xml::Node()); }},
        {" cJob.SetFreeDefinition() ", [&] { job.SetFreeDefinition(Xml::Node()); }},
        {" cJob.SetDocumentation() ", [&] { job.SetDocumentation(Xml::Node()); }},
        {" cJob.SetServersXML() ", [&] { job.SetServersXML(Xml::Node()); }},
    };
    for (const auto &c : cases) {
        const Com::ComError error = errorOf(c.call);
        EXPECT_EQ(error.number(), 91) << c.label;
        EXPECT_EQ(error.source(), QStringLiteral("Castowe") + QString::fromUtf8(c.label));
        // Each refused null leaves the job XML as it was.
        EXPECT_EQ(job.GetJobNodeXML().xml(), before) << c.label;
    }
    cJob noDefinition = wrapJob(QStringLiteral("<JobDefinition><Schedule/></JobDefinition>"));
    // Without Definition, SetProperties has nowhere to put the node and raises 91 without changes.
    EXPECT_EQ(errorOf([&] { noDefinition.SetProperties(parse(QStringLiteral("<Properties/>"))); }).number(), 91);
    EXPECT_EQ(noDefinition.GetJobNodeXML().xml(), QStringLiteral("<JobDefinition><Schedule/></JobDefinition>"));
}

TEST(Job, DocumentationIsAddedOnceWhenMissing)
{
    cJob job = wrapJob(Job);
    const Xml::Node documentation = job.GetDocumentation();
    // A missing Documentation is created with an empty Languages child and appended last to the
    // root.
    EXPECT_EQ(documentation.xml(), QStringLiteral("<Documentation><Languages/></Documentation>"));
    EXPECT_EQ(job.GetJobNodeXML().lastChild(), documentation);
    // A second call returns the same element instead of adding another.
    EXPECT_EQ(job.GetDocumentation(), documentation);
    EXPECT_EQ(job.GetJobNodeXML().selectNodes(QStringLiteral("Documentation")).length(), 1);
}

TEST(Job, SetServersXmlStoresACopyAndRebuildsTheCollection)
{
    cJob job = wrapJob(Job);
    const auto before = job.oJobServers();
    const Xml::Node oldServers = before->GetServersXML();
    const Xml::Node given = parse(QStringLiteral("<Servers><Server><ServerId>B</ServerId></Server></Servers>"));
    // The given Servers is copied in, replacing the old one, and a new collection object is built
    // over the copy.
    job.SetServersXML(given);
    EXPECT_NE(job.oJobServers(), before);
    EXPECT_TRUE(job.oJobServers()->ExistServer(QStringLiteral("B")));
    EXPECT_FALSE(job.oJobServers()->ExistServer(QStringLiteral("A")));
    EXPECT_NE(job.oJobServers()->GetServersXML(), given);
    // The old collection still wraps the old Servers, now detached from the job, and still finds
    // A.
    EXPECT_EQ(before->GetServersXML(), oldServers);
    EXPECT_TRUE(before->ExistServer(QStringLiteral("A")));
    EXPECT_TRUE(oldServers.parentNode().isNull());
    // The given element keeps its child, so a copy was taken rather than the node itself.
    EXPECT_EQ(given.childNodes().length(), 1);

    const auto replacement = std::make_shared<cJobServers>();
    // setOJobServers stores the pointer exactly as given.
    job.setOJobServers(replacement);
    EXPECT_EQ(job.oJobServers(), replacement);
}

TEST(Job, JobWithoutServersWorksButItsServersRaise)
{
    QTemporaryDir folder;
    cJob job = wrapJob(QStringLiteral("<JobDefinition><Definition><Type>T</Type></Definition></JobDefinition>"));
    job.SetType(QStringLiteral("U"));
    EXPECT_EQ(job.GetType(), QStringLiteral("U"));
    // A job with no Synchronize/Servers element can still be edited and saved.
    EXPECT_TRUE(job.Save(folder.filePath(QStringLiteral("j.mjf")), Fs::Expected::confirmed()));
    // The collection exists but wraps nothing, so its methods raise 91. SetServersXML also raises
    // 91, having no Servers element to replace.
    ASSERT_TRUE(job.oJobServers());
    EXPECT_EQ(errorOf([&] { job.oJobServers()->ExistServer(QStringLiteral("A")); }).number(), 91);
    EXPECT_EQ(errorOf([&] { job.SetServersXML(parse(QStringLiteral("<Servers/>"))); }).number(), 91);
}

TEST(Job, EmptyJobAnswersNothingOrRaises91)
{
    cJob job;
    EXPECT_TRUE(job.GetJobNodeXML().isNull());
    EXPECT_TRUE(job.oJobServers() == nullptr);
    // Each of these calls needs the wrapped root and raises 91 without one.
    const std::function<void()> calls[] = {
        [&] { job.GetSchedule(); },
        [&] { job.GetType(); },
        [&] { job.GetDefaultDescription(); },
        [&] { job.GetDocumentation(); },
        [&] { job.SetType(QStringLiteral("x")); },
        [&] { job.SetFreeDefinition(parse(QStringLiteral("<FreeDefinition/>"))); },
        [&] { std::ignore = job.Save(QStringLiteral("/nonexistent/j.mjf"), Fs::Expected::confirmed()); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(errorOf(call).number(), 91);

    // A job file that did not parse hands over no root.
    Xml::Document broken;
    // loadXML fails on the unclosed elements, so documentElement gives a null node.
    EXPECT_FALSE(broken.loadXML(QStringLiteral("<JobDefinition><Definition>")));
    const Com::ComError error = errorOf([&] { job.SetJobNodeXML(broken.documentElement()); });
    EXPECT_EQ(error.number(), 91);
    // SetJobNodeXML builds the collections and raises from MakeCollections on the null root. That
    // inner label comes before SetJobNodeXML's in the source.
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cJob.MakeCollections()  cJob.SetJobNodeXML() "));
}

TEST(Job, SaveWritesTheRootAloneAndAFailedSaveKeepsTheFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.mjf"));
    cJob job = wrapJob(Job);
    EXPECT_TRUE(job.Save(file, Fs::Expected::confirmed()));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    // The file holds the root element alone, with nothing before it, and reloads to the same XML
    // as Job.
    EXPECT_TRUE(bytes.startsWith("<JobDefinition>"));
    Xml::Document reloaded;
    ASSERT_TRUE(reloaded.load(file));
    EXPECT_EQ(reloaded.documentElement().xml(), Job);

    cJob empty;
    // A save with nothing wrapped raises and leaves the earlier file's bytes as they were.
    EXPECT_EQ(errorOf([&] { std::ignore = empty.Save(file, Fs::Expected::confirmed()); }).source(), QStringLiteral("Castowe cJob.Save() "));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
}

TEST(Registration, EveryClassIsCreatableByItsProgId)
{
    // Registration has to run before any ProgId below can be created.
    Castowe::registerAll();
    EXPECT_TRUE(Com::Registry::create<cJob>(QStringLiteral("Castowe.cJob")));
    EXPECT_TRUE(Com::Registry::create<cJobServers>(QStringLiteral("Castowe.cJobServers")));
    EXPECT_TRUE(Com::Registry::create<cJobServer>(QStringLiteral("Castowe.cJobServer")));
    EXPECT_TRUE(Com::Registry::create<cJobsDisk>(QStringLiteral("Castowe.cJobsDisk")));
    EXPECT_TRUE(Com::Registry::create<cJobDisk>(QStringLiteral("Castowe.cJobDisk")));
    EXPECT_TRUE(Com::Registry::create<cUser>(QStringLiteral("Castowe.cUser")));
    EXPECT_TRUE(Com::Registry::create<cCatalogUser>(QStringLiteral("Castowe.cCatalogUser")));
}
