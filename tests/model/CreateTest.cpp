/*
 * Checks Create across the model classes. Each call loads a template from the temporary system
 * folder and wraps a new parentless element, so repeated calls give distinct nodes with the same
 * XML. A job server record also gets a wrapped User of its own, and a new job definition starts
 * with an empty type, description and servers list. Template failures must raise an error whose
 * source lists the call chain innermost first. They must also leave whatever the object wrapped
 * before untouched.
 */
#include "model/cCatalogUser.h"
#include "model/cJob.h"
#include "model/cJobDisk.h"
#include "model/cJobServers.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>

using namespace Castowe;
using namespace ModelTest;

namespace {

// Rewrites a file in place, replacing every occurrence of from. The ASSERTs end only this helper.
// The contains check makes the test fail if the file no longer holds the text being replaced.
void replaceInFile(const QString &path, const QString &from, const QString &to)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    ASSERT_TRUE(text.contains(from)) << qPrintable(from);
    text.replace(from, to);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

} // namespace

TEST(Create, RecordsAreNewDetachedTemplateCopies)
{
    TestSupport::TempSystemFolder home;
    cJobDisk entry;
    const Xml::Node first = entry.Create();
    EXPECT_EQ(first.nodeName(), QStringLiteral("Job"));
    EXPECT_TRUE(first.parentNode().isNull());
    EXPECT_EQ(entry.GetXMLNode(), first);
    EXPECT_EQ(entry.GetAppId(), 0);
    // A second Create replaces the wrapped element with another fresh copy rather than reusing the
    // first.
    const Xml::Node second = entry.Create();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.xml(), first.xml());

    cCatalogUser user;
    const Xml::Node element = user.Create();
    EXPECT_EQ(element.nodeName(), QStringLiteral("User"));
    EXPECT_EQ(user.GetUserXML(), element);
    EXPECT_EQ(user.GetCompleteUserName(), QStringLiteral(""));
}

TEST(Create, JobServerRecordHoldsItsOwnNewUser)
{
    TestSupport::TempSystemFolder home;
    cJobServer server;
    const Xml::Node record = server.Create();
    EXPECT_EQ(record.nodeName(), QStringLiteral("Server"));
    EXPECT_EQ(server.GetXMLNode(), record);
    // The server's user wraps the User child inside the new record, so the UsrId written below
    // lands in the record.
    EXPECT_EQ(server.GetUser()->GetUserXML(), record.selectSingleNode(QStringLiteral("User")));
    server.GetUser()->SetUsrId(QStringLiteral("u"));
    EXPECT_EQ(record.selectSingleNode(QStringLiteral("User/UsrId")).text(), QStringLiteral("u"));
    EXPECT_EQ(server.GetJobId(), 0);

    // The list stores a copy: later changes through the record do not reach it.
    cJobServers servers;
    servers.SetServersXML(parse(QStringLiteral("<Servers/>")));
    server.SetServerId(QStringLiteral("S"));
    server.SetJobId(3);
    // make_shared copies the wrapper before AddServer. Changing the job id afterwards must not
    // reach the stored entry, which keeps 3.
    servers.AddServer(std::make_shared<cJobServer>(server));
    server.SetJobId(4);
    EXPECT_EQ(servers.GetServer(QStringLiteral("S"))->GetJobId(), 3);
}

TEST(Create, NewJobComesFromTheNamedTemplate)
{
    TestSupport::TempSystemFolder home;
    cJob job;
    job.Create();
    const Xml::Node first = job.GetJobNodeXML();
    EXPECT_EQ(first.nodeName(), QStringLiteral("JobDefinition"));
    EXPECT_EQ(job.GetType(), QStringLiteral(""));
    EXPECT_EQ(job.GetDefaultDescription(), QStringLiteral(""));
    EXPECT_TRUE(job.oJobServers()->GetServersAsCollection().isEmpty());
    job.SetType(QStringLiteral("SENSOR"));
    const QString firstXml = first.xml();

    // Recreating leaves the earlier element as it was, SENSOR type included, while the job now
    // wraps a new one with an empty type.
    job.Create();
    EXPECT_NE(job.GetJobNodeXML(), first);
    EXPECT_EQ(job.GetType(), QStringLiteral(""));
    EXPECT_EQ(first.xml(), firstXml);
}

TEST(Create, TemplateErrorsCarryTheTrailAndKeepTheWrappedElement)
{
    TestSupport::TempSystemFolder home;
    const Xml::Node kept = parse(QStringLiteral("<User><UsrId>k</UsrId></User>"));
    cUser user;
    user.SetUserXML(kept);
    // Without the User template, Create fails inside cSettings.GetPattern and the DOM error text
    // is passed up.
    QFile::remove(home.filePath(QStringLiteral("Templates/User.xml")));
    Com::ComError error = errorOf([&] { user.Create(); });
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("DOM : "))) << qPrintable(error.description());
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetPattern()  cUser.Create() ")))
        << qPrintable(error.source());
    // The failed Create keeps the element that was wrapped before it.
    EXPECT_EQ(user.GetUserXML(), kept);

    cJobServer server;
    // A server's Create goes through cUser.Create, so the same missing template fails it and no
    // record gets wrapped.
    EXPECT_TRUE(errorOf([&] { server.Create(); }).source().endsWith(QStringLiteral(" cUser.Create()  cJobServer.Create() ")));
    EXPECT_TRUE(server.GetXMLNode().isNull());

    // Blanking the template folder path in Ilbrand.xml makes the job template lookup fail with
    // 9001 and its own message instead of a DOM error.
    replaceInFile(home.filePath(QStringLiteral("Ilbrand.xml")), home.filePath(QStringLiteral("Templates")), QStringLiteral(" "));
    cJob job;
    error = errorOf([&] { job.Create(); });
    EXPECT_EQ(error.number(), 9001);
    EXPECT_EQ(error.description(), QStringLiteral("Template Path not exist in registry"));
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetPattern()  cJob.Create() ")))
        << qPrintable(error.source());
    EXPECT_TRUE(job.GetJobNodeXML().isNull());
}
