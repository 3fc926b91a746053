#include "model/cCatalogUser.h"
#include "model/cJob.h"
#include "model/cJobsDisk.h"
#include "platform/com/Registry.h"
#include "tests/model/ModelTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString Job = u"<JobDefinition><Definition><Type><![CDATA[ SENSOR ]]></Type><SubType/>"
                    "<ExecutionEngine>E</ExecutionEngine><Properties><Author>a</Author>"
                    "<Description><Languages><Language><LanguageId>ENG</LanguageId>"
                    "<Default>0</Default><Description>eng</Description></Language><Language>"
                    "<LanguageId>ESP</LanguageId><Default>1</Default><Description>esp</Description>"
                    "</Language></Languages></Description></Properties><Synchronize><Servers>"
                    "<Server><ServerId>A</ServerId></Server></Servers></Synchronize></Definition>"
                    "<Schedule><Type>SINGLE</Type></Schedule><FreeDefinition><F/></FreeDefinition>"
                    "</JobDefinition>"_s;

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
    EXPECT_EQ(job.GetType(), u"SENSOR"_s);
    EXPECT_EQ(job.GetSubType(), u""_s);
    EXPECT_EQ(job.GetExecutionEngine(), u"E"_s);
    EXPECT_EQ(job.GetSchedule(), root.selectSingleNode(u"Schedule"_s));
    EXPECT_EQ(job.GetProperties(), root.selectSingleNode(u"Definition/Properties"_s));
    EXPECT_EQ(job.GetDescription(), root.selectSingleNode(u"Definition/Properties/Description"_s));
    EXPECT_EQ(job.GetFreeDefinition(), root.selectSingleNode(u"FreeDefinition"_s));
    EXPECT_EQ(job.GetDefaultDescription(), u"esp"_s);
    EXPECT_EQ(job.oJobServers()->GetServersXML(), root.selectSingleNode(u"Definition/Synchronize/Servers"_s));
    EXPECT_TRUE(job.oJobServers()->ExistServer(u"A"_s));
}

TEST(Job, TextSettersWriteOneSectionAndCreateNoElement)
{
    cJob job = wrapJob(Job);
    job.SetSubType(u"SCRIPT"_s);
    job.SetSubType(u"SCRIPT"_s);
    job.SetType(u"ANALYZE"_s);
    job.SetExecutionEngine(u" X "_s);
    const Xml::Node definition = job.GetJobNodeXML().firstChild();
    EXPECT_TRUE(definition.xml().startsWith(u"<Definition><Type><![CDATA[ANALYZE]]></Type><SubType>"
                                            "<![CDATA[SCRIPT]]></SubType><ExecutionEngine> X "
                                            "</ExecutionEngine>"_s));

    cJob bare = wrapJob(u"<JobDefinition/>"_s);
    const Com::ComError error = errorOf([&] { bare.SetType(u"S"_s); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), u"Castowe cJob.SetType() "_s);
    EXPECT_EQ(bare.GetJobNodeXML().xml(), u"<JobDefinition/>"_s);
}

TEST(Job, InPlaceSettersMoveAndCopySettersCopy)
{
    cJob job = wrapJob(Job);
    const Xml::Node holder = parse(u"<H><Schedule>new</Schedule><Documentation>doc</Documentation>"
                                   "<Properties>p</Properties><FreeDefinition>f</FreeDefinition></H>"_s);
    const Xml::Node schedule = holder.selectSingleNode(u"Schedule"_s);
    const Xml::Node documentation = holder.selectSingleNode(u"Documentation"_s);
    job.SetSchedule(schedule);
    job.SetDocumentation(documentation);
    job.SetProperties(holder.selectSingleNode(u"Properties"_s));
    job.SetFreeDefinition(holder.selectSingleNode(u"FreeDefinition"_s));
    EXPECT_EQ(holder.xml(), u"<H><Documentation>doc</Documentation></H>"_s);
    EXPECT_EQ(job.GetSchedule(), schedule);
    EXPECT_NE(job.GetDocumentation(), documentation);
    const Xml::Node root = job.GetJobNodeXML();
    EXPECT_EQ(root.lastChild().xml(), u"<FreeDefinition>f</FreeDefinition>"_s);
    EXPECT_EQ(root.selectSingleNode(u"Definition"_s).lastChild().xml(), u"<Properties>p</Properties>"_s);
    EXPECT_EQ(root.selectNodes(u"Schedule"_s).length(), 1);
    EXPECT_EQ(root.selectNodes(u"Documentation"_s).length(), 1);

    cJob noProperties = wrapJob(u"<JobDefinition><Definition><Type/></Definition></JobDefinition>"_s);
    noProperties.SetProperties(parse(u"<Properties/>"_s));
    EXPECT_EQ(noProperties.GetJobNodeXML().xml(),
              u"<JobDefinition><Definition><Type/><Properties/></Definition></JobDefinition>"_s);
}

TEST(Job, ElementSetterGivenNothingLeavesTheJobUnchanged)
{
    cJob job = wrapJob(Job);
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
        EXPECT_EQ(error.source(), u"Castowe"_s + QString::fromUtf8(c.label));
        EXPECT_EQ(job.GetJobNodeXML().xml(), before) << c.label;
    }
    cJob noDefinition = wrapJob(u"<JobDefinition><Schedule/></JobDefinition>"_s);
    EXPECT_EQ(errorOf([&] { noDefinition.SetProperties(parse(u"<Properties/>"_s)); }).number(), 91);
    EXPECT_EQ(noDefinition.GetJobNodeXML().xml(), u"<JobDefinition><Schedule/></JobDefinition>"_s);
}

TEST(Job, DocumentationIsAddedOnceWhenMissing)
{
    cJob job = wrapJob(Job);
    const Xml::Node documentation = job.GetDocumentation();
    EXPECT_EQ(documentation.xml(), u"<Documentation><Languages/></Documentation>"_s);
    EXPECT_EQ(job.GetJobNodeXML().lastChild(), documentation);
    EXPECT_EQ(job.GetDocumentation(), documentation);
    EXPECT_EQ(job.GetJobNodeXML().selectNodes(u"Documentation"_s).length(), 1);
}

TEST(Job, SetServersXmlStoresACopyAndRebuildsTheCollection)
{
    cJob job = wrapJob(Job);
    const auto before = job.oJobServers();
    const Xml::Node oldServers = before->GetServersXML();
    const Xml::Node given = parse(u"<Servers><Server><ServerId>B</ServerId></Server></Servers>"_s);
    job.SetServersXML(given);
    EXPECT_NE(job.oJobServers(), before);
    EXPECT_TRUE(job.oJobServers()->ExistServer(u"B"_s));
    EXPECT_FALSE(job.oJobServers()->ExistServer(u"A"_s));
    EXPECT_NE(job.oJobServers()->GetServersXML(), given);
    EXPECT_EQ(before->GetServersXML(), oldServers);
    EXPECT_TRUE(before->ExistServer(u"A"_s));
    EXPECT_TRUE(oldServers.parentNode().isNull());
    EXPECT_EQ(given.childNodes().length(), 1);

    const auto replacement = std::make_shared<cJobServers>();
    job.setOJobServers(replacement);
    EXPECT_EQ(job.oJobServers(), replacement);
}

TEST(Job, JobWithoutServersWorksButItsServersRaise)
{
    QTemporaryDir folder;
    cJob job = wrapJob(u"<JobDefinition><Definition><Type>T</Type></Definition></JobDefinition>"_s);
    job.SetType(u"U"_s);
    EXPECT_EQ(job.GetType(), u"U"_s);
    job.Save(folder.filePath(u"j.mjf"_s));
    ASSERT_TRUE(job.oJobServers());
    EXPECT_EQ(errorOf([&] { job.oJobServers()->ExistServer(u"A"_s); }).number(), 91);
    EXPECT_EQ(errorOf([&] { job.SetServersXML(parse(u"<Servers/>"_s)); }).number(), 91);
}

TEST(Job, EmptyJobAnswersNothingOrRaises91)
{
    cJob job;
    EXPECT_TRUE(job.GetJobNodeXML().isNull());
    EXPECT_TRUE(job.oJobServers() == nullptr);
    const std::function<void()> calls[] = {
        [&] { job.GetSchedule(); },
        [&] { job.GetType(); },
        [&] { job.GetDefaultDescription(); },
        [&] { job.GetDocumentation(); },
        [&] { job.SetType(u"x"_s); },
        [&] { job.SetFreeDefinition(parse(u"<FreeDefinition/>"_s)); },
        [&] { job.Save(u"/nonexistent/j.mjf"_s); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(errorOf(call).number(), 91);

    // A job file that did not parse hands over no root.
    Xml::Document broken;
    EXPECT_FALSE(broken.loadXML(u"<JobDefinition><Definition>"_s));
    const Com::ComError error = errorOf([&] { job.SetJobNodeXML(broken.documentElement()); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_EQ(error.source(), u"Castowe cJob.MakeCollections()  cJob.SetJobNodeXML() "_s);
}

TEST(Job, SaveWritesTheRootAloneAndAFailedSaveKeepsTheFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"job.mjf"_s);
    cJob job = wrapJob(Job);
    job.Save(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    EXPECT_TRUE(bytes.startsWith("<JobDefinition>"));
    Xml::Document reloaded;
    ASSERT_TRUE(reloaded.load(file));
    EXPECT_EQ(reloaded.documentElement().xml(), Job);

    cJob empty;
    EXPECT_EQ(errorOf([&] { empty.Save(file); }).source(), u"Castowe cJob.Save() "_s);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
}

TEST(Registration, EveryClassIsCreatableByItsProgId)
{
    EXPECT_TRUE(Com::Registry::create<cJob>(u"Castowe.cJob"_s));
    EXPECT_TRUE(Com::Registry::create<cJobServers>(u"Castowe.cJobServers"_s));
    EXPECT_TRUE(Com::Registry::create<cJobServer>(u"Castowe.cJobServer"_s));
    EXPECT_TRUE(Com::Registry::create<cJobsDisk>(u"Castowe.cJobsDisk"_s));
    EXPECT_TRUE(Com::Registry::create<cJobDisk>(u"Castowe.cJobDisk"_s));
    EXPECT_TRUE(Com::Registry::create<cUser>(u"Castowe.cUser"_s));
    EXPECT_TRUE(Com::Registry::create<cCatalogUser>(u"Castowe.cCatalogUser"_s));
}
