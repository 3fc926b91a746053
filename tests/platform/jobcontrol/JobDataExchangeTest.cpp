/*
 * Tests JobDataExchange, the XML text a host fills and a job control loads. It is a DataExchange
 * root holding value elements and a FreeDefinition wrapper with the job, which the tests expect as
 * the last child. Setters store values, GetDataExchangeXML writes them, SetDataExchangeXML loads
 * text or a root node, and getters read the values back. A refused load raises a ComError and
 * leaves the exchange as it was. The helpers build the wrapper and the host's usual filling shared
 * by several tests.
 */
#include "platform/jobcontrol/JobDataExchange.h"

#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using JobControl::JobDataExchange;
using TestSupport::errorOf;

namespace {

// The end that every written exchange has, since the wrapper closes last.
const QString tail = QStringLiteral("</FreeDefinition></DataExchange>");

// Wraps a deep copy of `job` in a FreeDefinition element made in a document local to this call. A
// null job gives an empty wrapper.
Xml::Node wrap(const Xml::Node &job)
{
    Xml::Document document;
    Xml::Node wrapper = document.createElement(QStringLiteral("FreeDefinition"));
    if (job)
        wrapper.appendChild(job.cloneNode(true));
    return wrapper;
}

// Returns the root element of `xml`; text that does not parse fails the test.
Xml::Node element(const QString &xml)
{
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(xml)) << xml.toStdString();
    return document.documentElement();
}

// The host's filling, in its order.
JobDataExchange hostExchange(const Xml::Node &job)
{
    // These host calls, in this order, give the layout that LayoutIsOneLineEndingInTheWrapper
    // expects.
    JobDataExchange exchange;
    exchange.Create(QStringLiteral("/srv/ilbrand/DataExchange"));
    exchange.SetJobFromFile(1);
    exchange.SetLanguage(QStringLiteral("ESP"));
    exchange.SetPathData(QStringLiteral("/srv/ilbrand/DataExchange"));
    exchange.SetPathApplication(QStringLiteral("/opt/ilbrand/bin\\halvane"));
    exchange.SetPathFunctions(QStringLiteral("/srv/ilbrand/Functions"));
    exchange.SetFunctionsExeName(QStringLiteral("Functions.exe"));
    exchange.SetFunctionsAppId(7);
    exchange.SetFreeDefinition(wrap(job));
    return exchange;
}

} // namespace

TEST(JobDataExchange, LayoutIsOneLineEndingInTheWrapper)
{
    const JobDataExchange exchange = hostExchange(element(QStringLiteral("<JobDefinition><A>1</A></JobDefinition>")));
    // One line with no whitespace between elements: each value as its own element in this order,
    // then the job inside FreeDefinition.
    EXPECT_EQ(exchange.GetDataExchangeXML().xml(),
              QStringLiteral("<DataExchange><JobFromFile>1</JobFromFile><Language>ESP</Language>"
                             "<PathData>/srv/ilbrand/DataExchange</PathData>"
                             "<PathApplication>/opt/ilbrand/bin\\halvane</PathApplication>"
                             "<PathFunctions>/srv/ilbrand/Functions</PathFunctions>"
                             "<FunctionsExeName>Functions.exe</FunctionsExeName><FunctionsAppId>7</FunctionsAppId>"
                             "<FreeDefinition><JobDefinition><A>1</A></JobDefinition></FreeDefinition></DataExchange>"));

    // A default-made exchange reads 0 for the numbers and an empty string for the language, and
    // writes only an empty wrapper at the end.
    const JobDataExchange empty;
    EXPECT_EQ(empty.GetJobFromFile(), 0);
    EXPECT_EQ(empty.GetFunctionsAppId(), 0);
    EXPECT_EQ(empty.GetLanguage(), QString());
    EXPECT_TRUE(empty.GetDataExchangeXML().xml().endsWith(QStringLiteral("<FreeDefinition/></DataExchange>")));
}

// Whatever the host stores comes back from the getters after the text is loaded again.
TEST(JobDataExchange, EveryValueSurvivesTheText)
{
    // Values that XML could lose or must escape: empty text, whitespace only, leading and trailing
    // spaces, markup characters and quotes, the CDATA end marker, and characters outside ASCII.
    const QString values[] = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("\t \n"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("C:\\Program Files\\Ilbrand & Co <x> \"q\" 'a'"),
        QStringLiteral("]]> ñ € 日本"),
    };
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        JobDataExchange host;
        // The value given to Create comes back from GetPathData.
        host.Create(value);
        host.SetLanguage(value);
        host.SetPathApplication(value);
        host.SetPathFunctions(value);
        host.SetFunctionsExeName(value);
        // The edges of the numbers: a negative value and the largest qint32.
        host.SetJobFromFile(-1);
        host.SetFunctionsAppId(2147483647);
        host.SetFreeDefinition(wrap(element(QStringLiteral("<JobDefinition/>"))));
        const QString text = host.GetDataExchangeXML().xml();
        EXPECT_TRUE(text.endsWith(tail));

        JobDataExchange control;
        control.SetDataExchangeXML(text);
        EXPECT_EQ(control.GetPathData(), value);
        EXPECT_EQ(control.GetLanguage(), value);
        EXPECT_EQ(control.GetPathApplication(), value);
        EXPECT_EQ(control.GetPathFunctions(), value);
        EXPECT_EQ(control.GetFunctionsExeName(), value);
        EXPECT_EQ(control.GetJobFromFile(), -1);
        EXPECT_EQ(control.GetFunctionsAppId(), 2147483647);
        // Writing the loaded text again gives the same string, so loading changes nothing in it.
        EXPECT_EQ(control.GetDataExchangeXML().xml(), text);
    }
}

// The control answers with the text it loaded, job replaced: byte for byte the same when the job
// is unchanged, with the job exactly as the file holds it.
TEST(JobDataExchange, RoundTripOfARealJobIsByteExact)
{
    Xml::Document file;
    ASSERT_TRUE(file.load(QStringLiteral(JOB_FIXTURE))) << file.parseError().reason.toStdString();
    const QString job = file.documentElement().xml();
    const QString text = hostExchange(file.documentElement()).GetDataExchangeXML().xml();
    EXPECT_TRUE(text.endsWith(QStringLiteral("</JobDefinition>") + tail));

    JobDataExchange control;
    control.SetDataExchangeXML(text);
    // A deep copy is taken before SetFreeDefinition, so the wrapper handed back in is not the node
    // it replaces.
    const Xml::Node copy = control.GetFreeDefinition().cloneNode(true);
    EXPECT_EQ(copy.selectSingleNode(QStringLiteral("JobDefinition")).xml(), job);
    control.SetFreeDefinition(copy);
    EXPECT_EQ(control.GetDataExchangeXML().xml(), text);
    // Also compared as UTF-8 bytes, not only as QString.
    EXPECT_EQ(control.GetDataExchangeXML().xml().toUtf8(), text.toUtf8());
}

TEST(JobDataExchange, WrapperIsFoundByNameAndReplacedAsLastChild)
{
    JobDataExchange exchange;
    // A wrapper that is not last, with ItemsChange after it; it is still found by name among the
    // root's children.
    exchange.SetDataExchangeXML(QStringLiteral("<DataExchange><Language>ENG</Language><FreeDefinition><JobDefinition>"
                                               "<Old/></JobDefinition></FreeDefinition><ItemsChange/></DataExchange>"));
    EXPECT_EQ(exchange.GetFreeDefinition().xml(),
              QStringLiteral("<FreeDefinition><JobDefinition><Old/></JobDefinition></FreeDefinition>"));

    exchange.SetFreeDefinition(wrap(element(QStringLiteral("<JobDefinition><New/></JobDefinition>"))));
    // Setting the job puts the new wrapper after ItemsChange, at the end.
    EXPECT_EQ(exchange.GetDataExchangeXML().xml(),
              QStringLiteral("<DataExchange><Language>ENG</Language><ItemsChange/><FreeDefinition><JobDefinition><New/>"
                             "</JobDefinition></FreeDefinition></DataExchange>"));

    // A value the loaded text lacked joins the others ahead of the job.
    exchange.SetPathData(QStringLiteral("/x"));
    EXPECT_TRUE(exchange.GetDataExchangeXML().xml().contains(QStringLiteral("<PathData>/x</PathData><FreeDefinition>")));
    // A JobFromFile that the loaded text lacks reads as 0.
    EXPECT_EQ(exchange.GetJobFromFile(), 0);
}

TEST(JobDataExchange, RefusedTextsAndWrappersLeaveTheExchangeAsItWas)
{
    JobDataExchange exchange = hostExchange(element(QStringLiteral("<JobDefinition/>")));
    // The text as it is before any refused call; each refusal must leave it unchanged.
    const QString before = exchange.GetDataExchangeXML().xml();

    struct Case {
        QString text;
        qint32 number; // 0: the parser's own code
        QString described;
    };
    // Unclosed or empty text fails in the parser, with any nonzero number and a description
    // containing "DOM : ". A wrong root name, no wrapper, or a wrapper only below a child of the
    // root is refused with 5.
    const Case cases[] = {
        {QStringLiteral("<DataExchange><FreeDefinition>"), 0, QStringLiteral("DOM : ")},
        {QString(), 0, QStringLiteral("DOM : ")},
        {QStringLiteral("<Other><FreeDefinition/></Other>"), 5, QStringLiteral("\"Other\"")},
        {QStringLiteral("<DataExchange><Language>ENG</Language></DataExchange>"), 5, QStringLiteral("no FreeDefinition")},
        {QStringLiteral("<DataExchange><Sub><FreeDefinition/></Sub></DataExchange>"), 5, QStringLiteral("no FreeDefinition")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Com::ComError error = errorOf([&] { exchange.SetDataExchangeXML(c.text); });
        if (c.number == 0)
            EXPECT_NE(error.number(), 0);
        else
            EXPECT_EQ(error.number(), c.number);
        EXPECT_TRUE(error.description().contains(c.described)) << error.description().toStdString();
        EXPECT_EQ(error.source(), QStringLiteral(" JobDataExchange.SetDataExchangeXML() "));
        EXPECT_EQ(exchange.GetDataExchangeXML().xml(), before);
        // Only texts that parse have a root element to pass in as a node.
        if (c.number != 0) {
            // The same exchange as a root element: the same refusal.
            const Com::ComError refused = errorOf([&] { exchange.SetDataExchangeXML(element(c.text)); });
            EXPECT_EQ(refused.number(), error.number());
            EXPECT_EQ(refused.description(), error.description());
            EXPECT_EQ(refused.source(), error.source());
            EXPECT_EQ(exchange.GetDataExchangeXML().xml(), before);
        }
    }
    // A null node is refused with 91.
    EXPECT_EQ(errorOf([&] { exchange.SetDataExchangeXML(Xml::Node()); }).number(), 91);

    EXPECT_EQ(errorOf([&] { exchange.SetFreeDefinition(Xml::Node()); }).number(), 91);
    // A job element not wrapped in FreeDefinition is refused with 5, and a null wrapper with 91.
    EXPECT_EQ(errorOf([&] { exchange.SetFreeDefinition(element(QStringLiteral("<JobDefinition/>"))); }).number(), 5);
    EXPECT_EQ(exchange.GetDataExchangeXML().xml(), before);

    // A JobFromFile that is not a number still loads; only reading it fails, with 13.
    exchange.SetDataExchangeXML(QStringLiteral("<DataExchange><JobFromFile>yes</JobFromFile><FreeDefinition/></DataExchange>"));
    EXPECT_EQ(errorOf([&] { exchange.GetJobFromFile(); }).number(), 13);
}

// The host's exchange with a copy of the job is what TextWithJob writes; a control takes it as a
// root element without a copy (a detached one in a document of its own).
TEST(JobDataExchange, JobCopyAndRootElementTravelAsTheText)
{
    Xml::Document file;
    ASSERT_TRUE(file.load(QStringLiteral(JOB_FIXTURE))) << file.parseError().reason.toStdString();
    const Xml::Node job = file.documentElement();
    JobDataExchange host = hostExchange(Xml::Node());
    // TextWithJob gives the same text the exchange writes after SetJobCopy, and the job stays in
    // its file's document.
    const QString text = host.TextWithJob(job);
    host.SetJobCopy(job);
    EXPECT_EQ(host.GetDataExchangeXML().xml(), text);
    EXPECT_EQ(job.parentNode(), file);
    // A second SetJobCopy on the same exchange is refused with 5; a null job is refused with 91.
    EXPECT_EQ(errorOf([&] { host.SetJobCopy(job); }).number(), 5);
    EXPECT_EQ(errorOf([&] { hostExchange(Xml::Node()).SetJobCopy(Xml::Node()); }).number(), 91);

    JobDataExchange control;
    // Loading a root node instead of text: the control hands back a node equal to the one given.
    control.SetDataExchangeXML(host.GetDataExchangeXML());
    EXPECT_EQ(control.GetDataExchangeXML(), host.GetDataExchangeXML());
    EXPECT_EQ(control.GetLanguage(), QStringLiteral("ESP"));

    const Xml::Node detached = host.GetDataExchangeXML().cloneNode(true);
    control.SetDataExchangeXML(detached);
    EXPECT_EQ(control.GetDataExchangeXML(), detached);
    // After loading, the detached clone is the root of its owner document, and it writes the
    // host's text.
    EXPECT_EQ(detached.parentNode(), detached.ownerDocument());
    EXPECT_EQ(control.GetDataExchangeXML().xml(), text);
}
