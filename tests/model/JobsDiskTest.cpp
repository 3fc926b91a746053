#include "model/cJobsDisk.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TempSystemFolder.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

QString entry(const QString &type, const QString &interfaceType, const QString &description = {})
{
    return u"<Job><Type>%1</Type><InterfaceType>%2</InterfaceType><AppId>7</AppId>"
           "<Description>%3</Description><ExeName> X.Y </ExeName><Path> /p </Path>"
           "<JobIcon><![CDATA[ /i.ico ]]></JobIcon></Job>"_s.arg(type, interfaceType, description);
}

} // namespace

TEST(JobsDisk, PairsMatchExactlyAndTheFirstEntryWins)
{
    const Xml::Node list = parse(u"<List>"_s + entry(u"SENSOR"_s, u"SCRIPT"_s, u"first"_s)
                                 + u"<Other><Type>ANALYZE</Type><InterfaceType>BASIC</InterfaceType></Other>"_s
                                 + entry(u"O'NEIL"_s, u"A'B"_s) + entry(u"SENSOR"_s, u"SCRIPT"_s, u"second"_s)
                                 + u"</List>"_s);
    cJobsDisk jobs;
    jobs.SetJobsXML(list);
    const struct {
        const char *type;
        const char *interfaceType;
        bool exists;
    } cases[] = {
        {"SENSOR", "SCRIPT", true},   {"SENSOR", "BASIC", false},  {"sensor", "script", false},
        {"SENSOR ", "SCRIPT", false}, {"ANALYZE", "BASIC", false}, {"O'NEIL", "A'B", true},
        {"O'NEIL", "x' or 'a'='a", false},
    };
    for (const auto &c : cases) {
        const QString type = QString::fromUtf8(c.type);
        const QString interfaceType = QString::fromUtf8(c.interfaceType);
        EXPECT_EQ(jobs.ExistJob(type, interfaceType), c.exists) << c.type << '/' << c.interfaceType;
        EXPECT_EQ(jobs.GetJob(type, interfaceType) != nullptr, c.exists);
    }
    EXPECT_EQ(jobs.GetJob(u"SENSOR"_s, u"SCRIPT"_s)->GetDescription(), u"first"_s);
    const auto all = jobs.GetJobsAsCollection();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]->GetDescription(), u"first"_s);
    EXPECT_EQ(all[2]->GetDescription(), u"second"_s);
    EXPECT_EQ(all[0]->GetXMLNode(), jobs.GetJob(u"SENSOR"_s, u"SCRIPT"_s)->GetXMLNode());
    EXPECT_NE(all[0], jobs.GetJobsAsCollection()[0]);
}

TEST(JobsDisk, EmptyListAnswersByResultAndNothingWrappedRaises)
{
    cJobsDisk jobs;
    jobs.SetJobsXML(parse(u"<List><Other/></List>"_s));
    EXPECT_FALSE(jobs.ExistJob(u""_s, u""_s));
    EXPECT_TRUE(jobs.GetJob(u""_s, u""_s) == nullptr);
    EXPECT_TRUE(jobs.GetJobsAsCollection().isEmpty());

    jobs.SetJobsXML(Xml::Node());
    const struct {
        const char *label;
        std::function<void()> call;
    } cases[] = {
        {" cJobsDisk.ExistJob() ", [&] { jobs.ExistJob(u"A"_s, u"B"_s); }},
        {" cJobsDisk.GetJob() ", [&] { jobs.GetJob(u"A"_s, u"B"_s); }},
        {" cJobsDisk.GetJobsAsCollection() ", [&] { jobs.GetJobsAsCollection(); }},
    };
    for (const auto &c : cases) {
        const Com::ComError error = errorOf(c.call);
        EXPECT_EQ(error.number(), 91);
        EXPECT_EQ(error.source(), u"Castowe"_s + QString::fromUtf8(c.label));
    }
}

TEST(JobDisk, OnlyTheIconIsTrimmedAndWrappersShareTheEntry)
{
    const Xml::Node element = parse(entry(u" SENSOR "_s, u"SCRIPT "_s, u" Script "_s));
    cJobDisk first;
    cJobDisk second;
    first.SetJobXML(element);
    second.SetJobXML(element);
    EXPECT_EQ(first.GetXMLNode(), element);
    EXPECT_EQ(first.GetType(), u" SENSOR "_s);
    EXPECT_EQ(first.GetInterfaceType(), u"SCRIPT "_s);
    EXPECT_EQ(first.GetDescription(), u" Script "_s);
    EXPECT_EQ(first.GetExeName(), u" X.Y "_s);
    EXPECT_EQ(first.GetPath(), u" /p "_s);
    EXPECT_EQ(first.GetIco(), u"/i.ico"_s);
    EXPECT_EQ(first.GetAppId(), 7);
    element.selectSingleNode(u"AppId"_s).setText(QString());
    const Com::ComError error = errorOf([&] { second.GetAppId(); });
    EXPECT_EQ(error.number(), 13);
    EXPECT_EQ(error.source(), u"Castowe cJobDisk.GetAppId() "_s);

    cJobDisk empty;
    EXPECT_TRUE(empty.GetXMLNode().isNull());
    EXPECT_EQ(errorOf([&] { empty.GetIco(); }).source(), u"Castowe cJobDisk.GetIco() "_s);
}

TEST(JobsDisk, InstalledListNamesTheThreeJobControls)
{
    TestSupport::TempSystemFolder home;
    Xml::Document document;
    ASSERT_TRUE(document.load(home.filePath(u"Jobs/Jobs.xml"_s)));
    cJobsDisk jobs;
    jobs.SetJobsXML(document.documentElement());
    const struct {
        const char *type;
        const char *interfaceType;
        const char *exeName;
        const char *folder;
    } installed[] = {
        {"SENSOR", "SCRIPT", "Tressik.UCScript", "Jobs/Sensor"},
        {"ANALYZE", "BASIC", "Pindrel.UCAnalyze", "Jobs/Analysis"},
        {"VISTREL", "CONTROLPANEL", "Wrenfal.UCVistrelCP", "Jobs/Vistrel"},
    };
    EXPECT_EQ(jobs.GetJobsAsCollection().size(), 3);
    for (const auto &i : installed) {
        const auto job = jobs.GetJob(QString::fromUtf8(i.type), QString::fromUtf8(i.interfaceType));
        ASSERT_TRUE(job) << i.type;
        EXPECT_EQ(job->GetExeName(), QString::fromUtf8(i.exeName));
        EXPECT_EQ(job->GetPath(), home.filePath(QString::fromUtf8(i.folder)));
        EXPECT_NO_THROW(job->GetAppId());
        EXPECT_FALSE(job->GetDescription().isEmpty());
    }
}
