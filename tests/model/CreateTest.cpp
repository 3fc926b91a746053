#include "model/cCatalogUser.h"
#include "model/cJob.h"
#include "model/cJobDisk.h"
#include "model/cJobServers.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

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
    EXPECT_EQ(first.nodeName(), u"Job"_s);
    EXPECT_TRUE(first.parentNode().isNull());
    EXPECT_EQ(entry.GetXMLNode(), first);
    EXPECT_EQ(entry.GetAppId(), 0);
    const Xml::Node second = entry.Create();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.xml(), first.xml());

    cCatalogUser user;
    const Xml::Node element = user.Create();
    EXPECT_EQ(element.nodeName(), u"User"_s);
    EXPECT_EQ(user.GetUserXML(), element);
    EXPECT_EQ(user.GetCompleteUserName(), u""_s);
}

TEST(Create, JobServerRecordHoldsItsOwnNewUser)
{
    TestSupport::TempSystemFolder home;
    cJobServer server;
    const Xml::Node record = server.Create();
    EXPECT_EQ(record.nodeName(), u"Server"_s);
    EXPECT_EQ(server.GetXMLNode(), record);
    EXPECT_EQ(server.GetUser()->GetUserXML(), record.selectSingleNode(u"User"_s));
    server.GetUser()->SetUsrId(u"u"_s);
    EXPECT_EQ(record.selectSingleNode(u"User/UsrId"_s).text(), u"u"_s);
    EXPECT_EQ(server.GetJobId(), 0);

    // The list stores a copy: later changes through the record do not reach it.
    cJobServers servers;
    servers.SetServersXML(parse(u"<Servers/>"_s));
    server.SetServerId(u"S"_s);
    server.SetJobId(3);
    servers.AddServer(std::make_shared<cJobServer>(server));
    server.SetJobId(4);
    EXPECT_EQ(servers.GetServer(u"S"_s)->GetJobId(), 3);
}

TEST(Create, NewJobComesFromTheNamedTemplate)
{
    TestSupport::TempSystemFolder home;
    cJob job;
    job.Create();
    const Xml::Node first = job.GetJobNodeXML();
    EXPECT_EQ(first.nodeName(), u"JobDefinition"_s);
    EXPECT_EQ(job.GetType(), u""_s);
    EXPECT_EQ(job.GetDefaultDescription(), u""_s);
    EXPECT_TRUE(job.oJobServers()->GetServersAsCollection().isEmpty());
    job.SetType(u"SENSOR"_s);
    const QString firstXml = first.xml();

    job.Create();
    EXPECT_NE(job.GetJobNodeXML(), first);
    EXPECT_EQ(job.GetType(), u""_s);
    EXPECT_EQ(first.xml(), firstXml);
}

TEST(Create, TemplateErrorsCarryTheTrailAndKeepTheWrappedElement)
{
    TestSupport::TempSystemFolder home;
    const Xml::Node kept = parse(u"<User><UsrId>k</UsrId></User>"_s);
    cUser user;
    user.SetUserXML(kept);
    QFile::remove(home.filePath(u"Templates/User.xml"_s));
    Com::ComError error = errorOf([&] { user.Create(); });
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.description().startsWith(u"DOM : "_s)) << qPrintable(error.description());
    EXPECT_TRUE(error.source().endsWith(u" cSettings.GetPattern()  cUser.Create() "_s))
        << qPrintable(error.source());
    EXPECT_EQ(user.GetUserXML(), kept);

    cJobServer server;
    EXPECT_TRUE(errorOf([&] { server.Create(); }).source().endsWith(u" cUser.Create()  cJobServer.Create() "_s));
    EXPECT_TRUE(server.GetXMLNode().isNull());

    replaceInFile(home.filePath(u"Ilbrand.xml"_s), home.filePath(u"Templates"_s), u" "_s);
    cJob job;
    error = errorOf([&] { job.Create(); });
    EXPECT_EQ(error.number(), 9001);
    EXPECT_EQ(error.description(), u"Template Path not exist in registry"_s);
    EXPECT_TRUE(error.source().endsWith(u" cSettings.GetPattern()  cJob.Create() "_s))
        << qPrintable(error.source());
    EXPECT_TRUE(job.GetJobNodeXML().isNull());
}
