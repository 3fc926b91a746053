#include "model/cJobsCatalog.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

QString reference(const QString &id, const QString &path = u"p"_s)
{
    return u"<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
           "<JobIconPath/><Description><Languages><Language><LanguageId>ENG</LanguageId>"
           "<Default>0</Default><Description>eng</Description></Language><Language><LanguageId>"
           "ESP</LanguageId><Default>1</Default><Description>esp</Description></Language>"
           "</Languages></Description><Servers><Server><ServerId>S</ServerId></Server></Servers>"
           "</JobCatalog>"_s.arg(id, path);
}

Xml::Node container(const QStringList &references)
{
    return parse(u"<JobsCatalog>"_s + references.join(QString()) + u"</JobsCatalog>"_s);
}

QStringList paths(const cJobsCatalog &jobs)
{
    QStringList found;
    for (const auto &job : jobs.GetJobsAsCollection())
        found.append(job->GetPath());
    return found;
}

} // namespace

TEST(JobsCatalog, NewIdIsOneMoreThanTheLargest)
{
    struct Case {
        QStringList ids;
        qint32 expected;
    };
    const Case cases[] = {
        {{}, 1},
        {{u"3"_s, u"7"_s, u"5"_s}, 8},
        {{u"9"_s, u"10"_s}, 11},
        {{u"0"_s, u"-4"_s}, 1},
        {{u" 05 "_s, u"2"_s}, 6},
    };
    for (const Case &c : cases) {
        QStringList references;
        for (const QString &id : c.ids)
            references.append(reference(id));
        cJobsCatalog jobs;
        jobs.SetJobsXML(container(references));
        EXPECT_EQ(jobs.GetNewJobCatalogId(), c.expected) << qPrintable(c.ids.join(u','));
    }

    struct Failure {
        QString child;
        qint32 number;
    };
    const Failure failures[] = {
        {u"<JobCatalog><JobCatalogId>abc</JobCatalogId></JobCatalog>"_s, Com::ErrTypeMismatch},
        {u"<JobCatalog><JobCatalogId/></JobCatalog>"_s, Com::ErrTypeMismatch},
        {u"<JobCatalog><JobPath/></JobCatalog>"_s, Com::ErrObjectNotSet},
        {u"<JobCatalog><JobCatalogId>2147483647</JobCatalogId></JobCatalog>"_s, Com::ErrOverflow},
    };
    for (const Failure &f : failures) {
        cJobsCatalog jobs;
        jobs.SetJobsXML(container({reference(u"1"_s), f.child}));
        const Com::ComError error = errorOf([&] { jobs.GetNewJobCatalogId(); });
        EXPECT_EQ(error.number(), f.number) << qPrintable(f.child);
        EXPECT_TRUE(error.source().endsWith(u" cJobsCatalog.GetNewJobCatalogId() "_s));
    }
}

TEST(JobsCatalog, NumbersMatchAsTextExceptForExistJobById)
{
    const Xml::Node list = container({reference(u"05"_s, u"/a"_s), reference(u" 7 "_s, u"/b"_s)});
    cJobsCatalog jobs;
    jobs.SetJobsXML(list);
    EXPECT_TRUE(jobs.ExistJobById(5));
    EXPECT_TRUE(jobs.ExistJobById(7));
    EXPECT_FALSE(jobs.ExistJobById(6));
    EXPECT_EQ(jobs.GetJob(5), nullptr);
    EXPECT_TRUE(jobs.DeleteJobCatalog(5));
    EXPECT_EQ(list.childNodes().length(), 2);

    // A number that is no number matches nothing, it does not fail.
    cJobsCatalog odd;
    odd.SetJobsXML(container({reference(u"x"_s), reference(u"3"_s)}));
    EXPECT_TRUE(odd.ExistJobById(3));
    EXPECT_FALSE(odd.ExistJobById(4));
}

TEST(JobsCatalog, DeleteNeverFallsBackToThePathButGetDoes)
{
    struct Case {
        qint32 id;
        QString path;
        QString got;         // the path of the reference GetJob finds, "" for nothing
        QStringList remains; // after DeleteJobCatalog with the same arguments
    };
    const Case cases[] = {
        {2, u"/b"_s, u"/b"_s, {u"/a"_s, u"/c"_s}},
        {9, u"/b"_s, u"/b"_s, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {0, u"/b"_s, u"/b"_s, {u"/a"_s, u"/c"_s}},
        {0, u""_s, u""_s, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {0, u"/B"_s, u""_s, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {0, u"\\b"_s, u""_s, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {-1, u""_s, u"/c"_s, {u"/a"_s, u"/b"_s}},
        {1, u"/c"_s, u"/a"_s, {u"/b"_s, u"/c"_s}},
    };
    for (const Case &c : cases) {
        cJobsCatalog jobs;
        jobs.SetJobsXML(container(
            {reference(u"1"_s, u"/a"_s), reference(u"2"_s, u"/b"_s), reference(u"-1"_s, u"/c"_s)}));
        const auto found = jobs.GetJob(c.id, c.path);
        EXPECT_EQ(found ? found->GetPath() : QString(u""_s), c.got) << c.id << qPrintable(c.path);
        EXPECT_TRUE(jobs.DeleteJobCatalog(c.id, c.path));
        EXPECT_EQ(paths(jobs), c.remains) << c.id << qPrintable(c.path);
    }
}

TEST(JobsCatalog, DuplicatesActOnTheFirstAndAddStoresACopyWithoutResult)
{
    const Xml::Node list = container({reference(u"4"_s, u"/first"_s), reference(u"4"_s, u"/second"_s)});
    cJobsCatalog jobs;
    jobs.SetJobsXML(list);
    EXPECT_EQ(jobs.GetJobsXML(), list);
    EXPECT_EQ(jobs.GetJob(4)->GetPath(), u"/first"_s);
    jobs.DeleteJobCatalog(4);
    EXPECT_EQ(paths(jobs), QStringList{u"/second"_s});

    auto given = std::make_shared<cJobCatalog>();
    given->SetJobXML(parse(reference(u"8"_s, u"/it's"_s)));
    jobs.AddJobCatalog(given);
    given->SetPath(u"/changed"_s);
    EXPECT_EQ(paths(jobs), (QStringList{u"/second"_s, u"/it's"_s}));
    EXPECT_TRUE(jobs.ExistJobByPath(u"/it's"_s));
    EXPECT_FALSE(jobs.ExistJobByPath(u"/it' or '1'='1"_s));

    // Adding nothing, or a reference that wraps nothing, changes nothing.
    EXPECT_EQ(errorOf([&] { jobs.AddJobCatalog(nullptr); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { jobs.AddJobCatalog(std::make_shared<cJobCatalog>()); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(list.childNodes().length(), 2);
}

TEST(JobsCatalog, UnwrappedContainerFailsEverywhere)
{
    cJobsCatalog jobs;
    EXPECT_TRUE(jobs.GetJobsXML().isNull());
    const std::function<void()> calls[] = {
        [&] { jobs.DeleteJobCatalog(1); },   [&] { jobs.DeleteJobCatalog(); },
        [&] { jobs.ExistJobByPath(u"p"_s); }, [&] { jobs.ExistJobById(1); },
        [&] { jobs.GetJob(); },              [&] { jobs.GetJobsAsCollection(); },
        [&] { jobs.GetNewJobCatalogId(); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(errorOf(call).number(), Com::ErrObjectNotSet);
}

TEST(JobCatalog, FieldsDescriptionsAndServers)
{
    cJobCatalog job;
    const Xml::Node element = parse(reference(u"3"_s, u" /j.xjd "_s));
    job.SetJobXML(element);
    EXPECT_EQ(job.GetXMLNode(), element);
    EXPECT_EQ(job.GetPath(), u" /j.xjd "_s);
    EXPECT_EQ(job.GetJobCatalogId(), 3);
    EXPECT_EQ(job.GetDefaultDescription(), u"esp"_s);
    job.SetJobCatalogId(-2);
    EXPECT_EQ(element.selectSingleNode(u"JobCatalogId"_s).xml(), u"<JobCatalogId>-2</JobCatalogId>"_s);
    EXPECT_EQ(job.GetJobCatalogId(), -2);
    job.SetPathIcon(u"i"_s);
    job.SetPathIcon(u"i2"_s);
    EXPECT_EQ(element.selectSingleNode(u"JobIconPath"_s).xml(),
              u"<JobIconPath><![CDATA[i2]]></JobIconPath>"_s);

    // Description moves after Servers; the caller's element stays outside.
    const Xml::Node description = parse(
        u"<Description><Languages><Language><LanguageId>X</LanguageId><Default>0</Default>"
        "<Description>x</Description></Language></Languages></Description>"_s);
    job.SetDescription(description);
    EXPECT_EQ(element.lastChild().nodeName(), u"Description"_s);
    EXPECT_NE(job.GetDescription(), description);
    EXPECT_EQ(job.GetDefaultDescription(), u"x"_s);

    // New server records: a new oJobServers sees them, the one read before keeps the old ones.
    const auto before = job.oJobServers();
    job.SetServersXML(parse(u"<Servers><Server><ServerId>T</ServerId></Server></Servers>"_s));
    EXPECT_NE(job.oJobServers(), before);
    EXPECT_TRUE(job.oJobServers()->ExistServer(u"T"_s));
    EXPECT_TRUE(before->ExistServer(u"S"_s));
    EXPECT_FALSE(job.oJobServers()->ExistServer(u"S"_s));
}

TEST(JobCatalog, ElementSettersGivenNothingLoseNothing)
{
    cJobCatalog job;
    const Xml::Node element = parse(reference(u"3"_s));
    job.SetJobXML(element);
    const QString before = element.xml();
    const auto servers = job.oJobServers();
    const Com::ComError noServers = errorOf([&] { job.SetServersXML({}); });
    EXPECT_EQ(noServers.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(noServers.source().endsWith(u" cJobCatalog.SetServersXML() "_s));
    EXPECT_EQ(errorOf([&] { job.SetDescription({}); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(element.xml(), before);
    EXPECT_EQ(job.oJobServers(), servers);
}

TEST(JobCatalog, ExistInDiskTestsTheStoredTextForAFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"job.xjd"_s);
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {file, true}, {dir.path(), false}, {u""_s, false}, {file + u" "_s, false},
        {QDir::toNativeSeparators(file).replace(u'/', u'\\'), true},
    };
    for (const Case &c : cases) {
        cJobCatalog job;
        job.SetJobXML(parse(reference(u"1"_s, c.path)));
        EXPECT_EQ(job.ExistInDisk(), c.exists) << qPrintable(c.path);
    }

    cJobCatalog missing;
    missing.SetJobXML(parse(u"<JobCatalog/>"_s));
    const Com::ComError error = errorOf([&] { missing.ExistInDisk(); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cJobCatalog.GetPath()  cJobCatalog.ExistInDisk() "_s))
        << qPrintable(error.source());
}
