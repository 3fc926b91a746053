/*
 * Exercises cJobsCatalog, which wraps a JobsCatalog element holding job references, and
 * cJobCatalog, which wraps one JobCatalog reference. Each test parses fresh markup, wraps it with
 * SetJobsXML or SetJobXML and checks results against the live XML. The tests fix several
 * behaviours: how new ids are computed, when ids are compared as numbers and when as text, how
 * GetJob and DeleteJobCatalog fall back to the path, and that copies are taken on add. They also
 * check error numbers, with error sources chaining the padded method names from callee to caller.
 */
#include "model/cJobsCatalog.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Castowe;
using namespace ModelTest;

namespace {

// The path goes inside CDATA so slashes and quotes pass through unchanged. ESP carries Default 1,
// which is why GetDefaultDescription later yields "esp". The id is inserted exactly as given, so
// cases can use padded, zero-led or non-numeric ids.
QString reference(const QString &id, const QString &path = QStringLiteral("p"))
{
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
           "<JobIconPath/><Description><Languages><Language><LanguageId>ENG</LanguageId>"
           "<Default>0</Default><Description>eng</Description></Language><Language><LanguageId>"
           "ESP</LanguageId><Default>1</Default><Description>esp</Description></Language>"
           "</Languages></Description><Servers><Server><ServerId>S</ServerId></Server></Servers>"
           "</JobCatalog>").arg(id, path);
}

// References are joined with no separator under a JobsCatalog root; an empty list still parses to
// an empty container, not a null node.
Xml::Node container(const QStringList &references)
{
    return parse(QStringLiteral("<JobsCatalog>") + references.join(QString()) + QStringLiteral("</JobsCatalog>"));
}

// Paths come back in collection order, which the delete cases rely on to match document order, so
// a comparison checks both which references remain and their order.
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
    // New id is the largest id plus one: "9","10" gives 11, so ids are compared as numbers, not
    // text; "0","-4" gives 0+1=1; " 05 " is read as 5, so padding and leading zeros are accepted
    // and 5+1=6.
    const Case cases[] = {
        {{}, 1},
        {{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("5")}, 8},
        {{QStringLiteral("9"), QStringLiteral("10")}, 11},
        {{QStringLiteral("0"), QStringLiteral("-4")}, 1},
        {{QStringLiteral(" 05 "), QStringLiteral("2")}, 6},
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
    // A non-numeric or empty id fails as a type mismatch, a reference with no JobCatalogId as
    // object-not-set, and 2147483647 as overflow because adding one leaves the qint32 range.
    const Failure failures[] = {
        {QStringLiteral("<JobCatalog><JobCatalogId>abc</JobCatalogId></JobCatalog>"), Com::ErrTypeMismatch},
        {QStringLiteral("<JobCatalog><JobCatalogId/></JobCatalog>"), Com::ErrTypeMismatch},
        {QStringLiteral("<JobCatalog><JobPath/></JobCatalog>"), Com::ErrObjectNotSet},
        {QStringLiteral("<JobCatalog><JobCatalogId>2147483647</JobCatalogId></JobCatalog>"), Com::ErrOverflow},
    };
    for (const Failure &f : failures) {
        cJobsCatalog jobs;
        // A valid reference "1" comes first, so each failure is raised by a later child during the
        // same pass rather than at the start.
        jobs.SetJobsXML(container({reference(QStringLiteral("1")), f.child}));
        const Com::ComError error = errorOf([&] { jobs.GetNewJobCatalogId(); });
        EXPECT_EQ(error.number(), f.number) << qPrintable(f.child);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cJobsCatalog.GetNewJobCatalogId() ")));
    }
}

TEST(JobsCatalog, NumbersMatchAsTextExceptForExistJobById)
{
    const Xml::Node list = container({reference(QStringLiteral("05"), QStringLiteral("/a")), reference(QStringLiteral(" 7 "), QStringLiteral("/b"))});
    cJobsCatalog jobs;
    jobs.SetJobsXML(list);
    // ExistJobById alone converts the stored text to a number, so "05" and " 7 " answer 5 and 7.
    EXPECT_TRUE(jobs.ExistJobById(5));
    EXPECT_TRUE(jobs.ExistJobById(7));
    EXPECT_FALSE(jobs.ExistJobById(6));
    // GetJob compares the id as text, and "05" is not "5", so nothing is found.
    EXPECT_EQ(jobs.GetJob(5), nullptr);
    // DeleteJobCatalog also compares as text and reports true although nothing matched; the
    // container still has both children.
    EXPECT_TRUE(jobs.DeleteJobCatalog(5));
    EXPECT_EQ(list.childNodes().length(), 2);

    // A number that is no number matches nothing, it does not fail.
    cJobsCatalog odd;
    // The non-numeric "x" is skipped by ExistJobById rather than raising, so "3" is still found.
    odd.SetJobsXML(container({reference(QStringLiteral("x")), reference(QStringLiteral("3"))}));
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
    // Id 0 selects by path alone; a non-zero id is tried first and wins (1 with "/c" acts on
    // "/a"). When the id misses, GetJob falls back to the path (9 finds "/b") but DeleteJobCatalog
    // removes nothing. Paths match case- and separator-exactly, and -1 matches the negative id of
    // "/c".
    const Case cases[] = {
        {2, QStringLiteral("/b"), QStringLiteral("/b"), {QStringLiteral("/a"), QStringLiteral("/c")}},
        {9, QStringLiteral("/b"), QStringLiteral("/b"), {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}},
        {0, QStringLiteral("/b"), QStringLiteral("/b"), {QStringLiteral("/a"), QStringLiteral("/c")}},
        {0, QStringLiteral(""), QStringLiteral(""), {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}},
        {0, QStringLiteral("/B"), QStringLiteral(""), {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}},
        {0, QStringLiteral("\\b"), QStringLiteral(""), {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}},
        {-1, QStringLiteral(""), QStringLiteral("/c"), {QStringLiteral("/a"), QStringLiteral("/b")}},
        {1, QStringLiteral("/c"), QStringLiteral("/a"), {QStringLiteral("/b"), QStringLiteral("/c")}},
    };
    for (const Case &c : cases) {
        cJobsCatalog jobs;
        jobs.SetJobsXML(container(
            {reference(QStringLiteral("1"), QStringLiteral("/a")), reference(QStringLiteral("2"), QStringLiteral("/b")), reference(QStringLiteral("-1"), QStringLiteral("/c"))}));
        const auto found = jobs.GetJob(c.id, c.path);
        EXPECT_EQ(found ? found->GetPath() : QString(QStringLiteral("")), c.got) << c.id << qPrintable(c.path);
        // The result is true in every case, including those that remove nothing, so it cannot tell
        // a delete from a miss.
        EXPECT_TRUE(jobs.DeleteJobCatalog(c.id, c.path));
        EXPECT_EQ(paths(jobs), c.remains) << c.id << qPrintable(c.path);
    }
}

TEST(JobsCatalog, DuplicatesActOnTheFirstAndAddStoresACopyWithoutResult)
{
    const Xml::Node list = container({reference(QStringLiteral("4"), QStringLiteral("/first")), reference(QStringLiteral("4"), QStringLiteral("/second"))});
    cJobsCatalog jobs;
    jobs.SetJobsXML(list);
    // The getter hands back the same node that was set, not a copy.
    EXPECT_EQ(jobs.GetJobsXML(), list);
    EXPECT_EQ(jobs.GetJob(4)->GetPath(), QStringLiteral("/first"));
    // With two references sharing id 4, both lookup and delete act only on the first in document
    // order.
    jobs.DeleteJobCatalog(4);
    EXPECT_EQ(paths(jobs), QStringList{QStringLiteral("/second")});

    auto given = std::make_shared<cJobCatalog>();
    given->SetJobXML(parse(reference(QStringLiteral("8"), QStringLiteral("/it's"))));
    // The catalog stores a copy of the given element, so renaming the caller's object afterwards
    // leaves the stored path "/it's".
    jobs.AddJobCatalog(given);
    given->SetPath(QStringLiteral("/changed"));
    EXPECT_EQ(paths(jobs), (QStringList{QStringLiteral("/second"), QStringLiteral("/it's")}));
    EXPECT_TRUE(jobs.ExistJobByPath(QStringLiteral("/it's")));
    // Quotes in the path are compared literally, so the text with an added quoted clause matches
    // nothing.
    EXPECT_FALSE(jobs.ExistJobByPath(QStringLiteral("/it' or '1'='1")));

    // Adding nothing, or a reference that wraps nothing, changes nothing.
    EXPECT_EQ(errorOf([&] { jobs.AddJobCatalog(nullptr); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { jobs.AddJobCatalog(std::make_shared<cJobCatalog>()); }).number(),
              Com::ErrObjectNotSet);
    // One delete and one successful add leave two children again, so neither failed add appended
    // anything.
    EXPECT_EQ(list.childNodes().length(), 2);
}

TEST(JobsCatalog, UnwrappedContainerFailsEverywhere)
{
    cJobsCatalog jobs;
    EXPECT_TRUE(jobs.GetJobsXML().isNull());
    // Both forms with default arguments are included, and every call needs the wrapped container
    // before doing anything else.
    const std::function<void()> calls[] = {
        [&] { jobs.DeleteJobCatalog(1); },   [&] { jobs.DeleteJobCatalog(); },
        [&] { jobs.ExistJobByPath(QStringLiteral("p")); }, [&] { jobs.ExistJobById(1); },
        [&] { jobs.GetJob(); },              [&] { jobs.GetJobsAsCollection(); },
        [&] { jobs.GetNewJobCatalogId(); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(errorOf(call).number(), Com::ErrObjectNotSet);
}

TEST(JobCatalog, FieldsDescriptionsAndServers)
{
    cJobCatalog job;
    const Xml::Node element = parse(reference(QStringLiteral("3"), QStringLiteral(" /j.xjd ")));
    job.SetJobXML(element);
    EXPECT_EQ(job.GetXMLNode(), element);
    // Paths are returned untrimmed, spaces included.
    EXPECT_EQ(job.GetPath(), QStringLiteral(" /j.xjd "));
    EXPECT_EQ(job.GetJobCatalogId(), 3);
    EXPECT_EQ(job.GetDefaultDescription(), QStringLiteral("esp"));
    job.SetJobCatalogId(-2);
    // The id is written back as plain text into the caller's element itself.
    EXPECT_EQ(element.selectSingleNode(QStringLiteral("JobCatalogId")).xml(), QStringLiteral("<JobCatalogId>-2</JobCatalogId>"));
    EXPECT_EQ(job.GetJobCatalogId(), -2);
    job.SetPathIcon(QStringLiteral("i"));
    // A second icon write replaces the CDATA section instead of adding another one.
    job.SetPathIcon(QStringLiteral("i2"));
    EXPECT_EQ(element.selectSingleNode(QStringLiteral("JobIconPath")).xml(),
              QStringLiteral("<JobIconPath><![CDATA[i2]]></JobIconPath>"));

    // Description moves after Servers; the caller's element stays outside.
    const Xml::Node description = parse(
        QStringLiteral("<Description><Languages><Language><LanguageId>X</LanguageId><Default>0</Default>"
        "<Description>x</Description></Language></Languages></Description>"));
    job.SetDescription(description);
    EXPECT_EQ(element.lastChild().nodeName(), QStringLiteral("Description"));
    // The job holds its own copy, so the node passed in differs from the stored one.
    EXPECT_NE(job.GetDescription(), description);
    EXPECT_EQ(job.GetDefaultDescription(), QStringLiteral("x"));

    // New server records: a new oJobServers sees them, the one read before keeps the old ones.
    const auto before = job.oJobServers();
    job.SetServersXML(parse(QStringLiteral("<Servers><Server><ServerId>T</ServerId></Server></Servers>")));
    EXPECT_NE(job.oJobServers(), before);
    EXPECT_TRUE(job.oJobServers()->ExistServer(QStringLiteral("T")));
    // A server wrapper read earlier still sees "S", so it keeps reading the records it was built
    // from.
    EXPECT_TRUE(before->ExistServer(QStringLiteral("S")));
    EXPECT_FALSE(job.oJobServers()->ExistServer(QStringLiteral("S")));
}

TEST(JobCatalog, ElementSettersGivenNothingLoseNothing)
{
    cJobCatalog job;
    const Xml::Node element = parse(reference(QStringLiteral("3")));
    job.SetJobXML(element);
    const QString before = element.xml();
    const auto servers = job.oJobServers();
    // A null Servers element raises before anything changes, so the XML and the cached server
    // wrapper stay as they were.
    const Com::ComError noServers = errorOf([&] { job.SetServersXML({}); });
    EXPECT_EQ(noServers.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(noServers.source().endsWith(QStringLiteral(" cJobCatalog.SetServersXML() ")));
    EXPECT_EQ(errorOf([&] { job.SetDescription({}); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(element.xml(), before);
    // The same pointer comes back, so the failed set did not rebuild the servers wrapper.
    EXPECT_EQ(job.oJobServers(), servers);
}

TEST(JobCatalog, ExistInDiskTestsTheStoredTextForAFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("job.xjd"));
    // Opening for write creates an empty file; the temporary QFile closes at the end of the
    // statement.
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QString path;
        bool exists;
    };
    // A directory does not count, nor does an empty path or one with a trailing space, since the
    // stored text is not trimmed; the same file written with backslashes still counts.
    const Case cases[] = {
        {file, true}, {dir.path(), false}, {QStringLiteral(""), false}, {file + QStringLiteral(" "), false},
        {QDir::toNativeSeparators(file).replace(u'/', u'\\'), true},
    };
    for (const Case &c : cases) {
        cJobCatalog job;
        job.SetJobXML(parse(reference(QStringLiteral("1"), c.path)));
        EXPECT_EQ(job.ExistInDisk(), c.exists) << qPrintable(c.path);
    }

    cJobCatalog missing;
    missing.SetJobXML(parse(QStringLiteral("<JobCatalog/>")));
    const Com::ComError error = errorOf([&] { missing.ExistInDisk(); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    // GetPath fails first, so its padded name precedes that of ExistInDisk in the source.
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cJobCatalog.GetPath()  cJobCatalog.ExistInDisk() ")))
        << qPrintable(error.source());
}

// The lookups by number keep what they read only while the list stays as it was.
TEST(JobsCatalog, LookupsByNumberFollowEveryChangeOfTheList)
{
    const Xml::Node list = container({reference(QStringLiteral("1"), QStringLiteral("/a")), reference(QStringLiteral("2"), QStringLiteral("/b"))});
    cJobsCatalog jobs;
    jobs.SetJobsXML(list);
    EXPECT_EQ(jobs.GetJob(2)->GetPath(), QStringLiteral("/b"));

    // The id is changed behind the catalog's back; GetJob(2) now finds "/a", the first of two
    // references with id 2.
    list.firstChild().selectSingleNode(QStringLiteral("JobCatalogId")).setText(QStringLiteral("2"));
    EXPECT_EQ(jobs.GetJob(2)->GetPath(), QStringLiteral("/a"));
    EXPECT_EQ(jobs.GetJob(1), nullptr);
    // Deleting 2 removes "/a", the first match, so the next lookup finds "/b".
    jobs.DeleteJobCatalog(2);
    EXPECT_EQ(jobs.GetJob(2)->GetPath(), QStringLiteral("/b"));

    auto added = std::make_shared<cJobCatalog>();
    added->SetJobXML(parse(reference(QStringLiteral("3"), QStringLiteral("/c"))));
    jobs.AddJobCatalog(added);
    EXPECT_EQ(jobs.GetJob(3)->GetPath(), QStringLiteral("/c"));

    // Rewrapping a new container drops everything read from the old list, so id 3 is no longer
    // found.
    jobs.SetJobsXML(container({reference(QStringLiteral("2"), QStringLiteral("/z"))}));
    EXPECT_EQ(jobs.GetJob(2)->GetPath(), QStringLiteral("/z"));
    EXPECT_EQ(jobs.GetJob(3), nullptr);
}
