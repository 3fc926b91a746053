/*
 * Tests cJobsDisk, which wraps a list of Job entries keyed by a type and interface-type pair, and
 * cJobDisk, which reads one entry's fields. Lookups match the pair exactly and return the first
 * matching Job, while other element names in the list are ignored. Each wrapper reads the shared
 * element on every call, so changes made through the node show through any wrapper. Failures are
 * checked by numeric error code and by the exact source text, and the last test reads the
 * installed Jobs.xml from a temporary system folder.
 */
#include "model/cJobsDisk.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TempSystemFolder.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// Exe name, path and icon carry surrounding spaces so the tests can see which getters trim; AppId
// is always 7.
QString entry(const QString &type, const QString &interfaceType, const QString &description = {})
{
    return QStringLiteral("<Job><Type>%1</Type><InterfaceType>%2</InterfaceType><AppId>7</AppId>"
           "<Description>%3</Description><ExeName> X.Y </ExeName><Path> /p </Path>"
           "<JobIcon><![CDATA[ /i.ico ]]></JobIcon></Job>").arg(type, interfaceType, description);
}

} // namespace

TEST(JobsDisk, PairsMatchExactlyAndTheFirstEntryWins)
{
    // The Other element carries ANALYZE/BASIC but is not a Job, and two SENSOR/SCRIPT entries
    // differ only in their description.
    const Xml::Node list = parse(QStringLiteral("<List>") + entry(QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"), QStringLiteral("first"))
                                 + QStringLiteral("<Other><Type>ANALYZE</Type><InterfaceType>BASIC</InterfaceType></Other>")
                                 + entry(QStringLiteral("O'NEIL"), QStringLiteral("A'B")) + entry(QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"), QStringLiteral("second"))
                                 + QStringLiteral("</List>"));
    cJobsDisk jobs;
    jobs.SetJobsXML(list);
    // Matching is case- and space-exact, quotes are compared literally, and ANALYZE/BASIC exists
    // only inside the non-Job element, so it is not found.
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
    EXPECT_EQ(jobs.GetJob(QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"))->GetDescription(), QStringLiteral("first"));
    const auto all = jobs.GetJobsAsCollection();
    // Three, not four: the Other element is left out of the collection.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]->GetDescription(), QStringLiteral("first"));
    EXPECT_EQ(all[2]->GetDescription(), QStringLiteral("second"));
    // Both the collection and GetJob wrap the same underlying entry element.
    EXPECT_EQ(all[0]->GetXMLNode(), jobs.GetJob(QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"))->GetXMLNode());
    // Each collection call builds new wrapper objects, so their pointers differ across calls.
    EXPECT_NE(all[0], jobs.GetJobsAsCollection()[0]);
}

TEST(JobsDisk, EmptyListAnswersByResultAndNothingWrappedRaises)
{
    cJobsDisk jobs;
    // A list with no Job entries answers false, null and empty instead of raising.
    jobs.SetJobsXML(parse(QStringLiteral("<List><Other/></List>")));
    EXPECT_FALSE(jobs.ExistJob(QStringLiteral(""), QStringLiteral("")));
    EXPECT_TRUE(jobs.GetJob(QStringLiteral(""), QStringLiteral("")) == nullptr);
    EXPECT_TRUE(jobs.GetJobsAsCollection().isEmpty());

    jobs.SetJobsXML(Xml::Node());
    const struct {
        const char *label;
        std::function<void()> call;
    } cases[] = {
        {" cJobsDisk.ExistJob() ", [&] { jobs.ExistJob(QStringLiteral("A"), QStringLiteral("B")); }},
        {" cJobsDisk.GetJob() ", [&] { jobs.GetJob(QStringLiteral("A"), QStringLiteral("B")); }},
        {" cJobsDisk.GetJobsAsCollection() ", [&] { jobs.GetJobsAsCollection(); }},
    };
    for (const auto &c : cases) {
        const Com::ComError error = errorOf(c.call);
        EXPECT_EQ(error.number(), 91);
        // The source is exactly the prefix followed by the padded method name, with no caller
        // name.
        EXPECT_EQ(error.source(), QStringLiteral("Castowe") + QString::fromUtf8(c.label));
    }
}

TEST(JobDisk, OnlyTheIconIsTrimmedAndWrappersShareTheEntry)
{
    const Xml::Node element = parse(entry(QStringLiteral(" SENSOR "), QStringLiteral("SCRIPT "), QStringLiteral(" Script ")));
    cJobDisk first;
    cJobDisk second;
    first.SetJobXML(element);
    second.SetJobXML(element);
    EXPECT_EQ(first.GetXMLNode(), element);
    // Type, interface type, description, exe name and path are all returned untrimmed.
    EXPECT_EQ(first.GetType(), QStringLiteral(" SENSOR "));
    EXPECT_EQ(first.GetInterfaceType(), QStringLiteral("SCRIPT "));
    EXPECT_EQ(first.GetDescription(), QStringLiteral(" Script "));
    EXPECT_EQ(first.GetExeName(), QStringLiteral(" X.Y "));
    EXPECT_EQ(first.GetPath(), QStringLiteral(" /p "));
    // Only the icon is trimmed, from " /i.ico " to "/i.ico".
    EXPECT_EQ(first.GetIco(), QStringLiteral("/i.ico"));
    EXPECT_EQ(first.GetAppId(), 7);
    element.selectSingleNode(QStringLiteral("AppId")).setText(QString());
    // The second wrapper sees the emptied AppId because both wrap one element and read it on each
    // call.
    const Com::ComError error = errorOf([&] { second.GetAppId(); });
    EXPECT_EQ(error.number(), 13);
    EXPECT_EQ(error.source(), QStringLiteral("Castowe cJobDisk.GetAppId() "));

    // A wrapper never given an element has a null node, and each getter raises under its own name.
    cJobDisk empty;
    EXPECT_TRUE(empty.GetXMLNode().isNull());
    EXPECT_EQ(errorOf([&] { empty.GetIco(); }).source(), QStringLiteral("Castowe cJobDisk.GetIco() "));
}

TEST(JobsDisk, InstalledListNamesTheThreeJobControls)
{
    TestSupport::TempSystemFolder home;
    Xml::Document document;
    ASSERT_TRUE(document.load(home.filePath(QStringLiteral("Jobs/Jobs.xml"))));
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
    // Exactly three entries are expected, one for each row of the table above.
    EXPECT_EQ(jobs.GetJobsAsCollection().size(), 3);
    for (const auto &i : installed) {
        const auto job = jobs.GetJob(QString::fromUtf8(i.type), QString::fromUtf8(i.interfaceType));
        ASSERT_TRUE(job) << i.type;
        EXPECT_EQ(job->GetExeName(), QString::fromUtf8(i.exeName));
        // Each stored path is expected to be the named folder under the temporary home.
        EXPECT_EQ(job->GetPath(), home.filePath(QString::fromUtf8(i.folder)));
        EXPECT_NO_THROW(job->GetAppId());
        EXPECT_FALSE(job->GetDescription().isEmpty());
    }
}
