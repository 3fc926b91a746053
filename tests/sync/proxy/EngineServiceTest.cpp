/*
 * Drives an Engine set to the SOAP transport against a local SyncService that records every
 * request, then checks both the strings handed back to the caller and what went over the wire.
 * Each fixture test clears user settings and points the engine's WSDL URL at the service's base
 * URL before it calls any operation. The tests cover the full job, catalog and organization cycle,
 * server error envelopes with their source trail, compact and reformatted replies, transport
 * faults and time-outs, raw result envelopes and integrated login. Two tests without the fixture
 * check that the service refuses a busy port and stops by itself after a given lifetime.
 */
#include "ProxyTestSupport.h"

#include "sync/proxy/Engine.h"
#include "sync/proxy/Registration.h"
#include "sync/proxy/modFnc.h"
#include "tests/support/SyncService.h"

#include <QElapsedTimer>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

using namespace Dulverin;
using TestSupport::SyncFault;
using TestSupport::SyncService;

namespace {

// Credentials the test service accepts; the wrong-password case below relies on any other password
// failing with 1001.
const QString User = QStringLiteral("demo");
const QString Password = QStringLiteral("demo");
// The Name holds a CDATA section split around "]]>", so the round trip checks that the text
// reaches the service unchanged and comes back unchanged inside Definition.
const QString JobDefinition = QStringLiteral("<?xml version=\"1.0\"?><Job><Name><![CDATA[Prüfung ]]]]><![CDATA[> & co]]></Name></Job>");
// %1 is filled with the service URL; the first Server entry names another host, and the later
// assertion expects CatalogGetAll to end with the organizations listed under the matching server.
const QString CatalogDefinition = QStringLiteral(
    "<JobCatalog><Synchronize><Servers>"
    "<Server><ServerId>http://other</ServerId><Organizations><Organization><OrgId>9</OrgId></Organization></Organizations></Server>"
    "<Server><ServerId>%1</ServerId><Organizations><Organization><OrgId>1</OrgId><UOId>10</UOId>"
    "<OrgDescription>Head office</OrgDescription><Profiles><Profile><PrfId>4</PrfId></Profile></Profiles>"
    "</Organization></Organizations></Server></Servers></Synchronize></JobCatalog>");

class EngineService : public ::testing::Test {
protected:
    // Settings are cleared before the engine is configured, so a leftover IntegratedLogin value
    // cannot replace the credentials these tests send.
    void SetUp() override
    {
        Dulverin::registerAll();
        clearUserSettings();
        // A type of "SOAP" selects the SOAP proxy in any letter case, as the ObjFact test shows,
        // and the engine completes the base URL to the service's WSDL path on each call.
        engine.setPubPxyType(QStringLiteral("SOAP"));
        engine.setPubPxySOAPWsdlUrl(service.baseUrl());
    }
    // Clearing again keeps settings written by a test, such as IntegratedLogin, from reaching
    // later tests.
    void TearDown() override { clearUserSettings(); }

    // Declared before engine, so engine is destroyed first and the service outlives every call the
    // engine could make.
    SyncService service;
    Engine engine;
};

// Flattens a recorded request's arguments, in order, into "name:type=value" strings so that a
// whole argument list compares with one EXPECT_EQ; pJobId sent as an int becomes
// "pJobId:xsd:int=1".
QStringList wire(const TestSupport::SyncRequest &request)
{
    QStringList out;
    for (const TestSupport::SyncArgument &a : request.arguments)
        out.append(a.name + QLatin1Char(':') + a.type + QLatin1Char('=') + a.value);
    return out;
}

} // namespace

// Runs every engine operation once in a fixed order, then checks the recorded requests by index;
// the indexes used below (2 JobAdd, 4 JobGetAll, 5 first JobGetOne, 8 JobDel, 9
// CatalogGetNewCatId, 13 CatalogUpdate) depend on that order, so inserting a call shifts them.
TEST_F(EngineService, EveryOperationEndToEnd)
{
    EXPECT_EQ(engine.Connect(User, Password),
              QStringLiteral("<User><UsrId>demo</UsrId><FirstName>Demo</FirstName><LastName>User</LastName>"
                             "<Gender>F</Gender><EMail>demo@example.org</EMail></User>"));
    // A fresh service hands out 1 as the first job id; once JobAdd has stored job 1, the next call
    // yields 2.
    const qint32 jobId = engine.JobGetNewJobId(User, Password);
    EXPECT_EQ(jobId, 1);
    engine.JobAdd(User, Password, jobId, QStringLiteral("SENSOR"), QStringLiteral("Prüfung"), JobDefinition);
    EXPECT_EQ(engine.JobGetNewJobId(User, Password), 2);
    const QString all = engine.JobGetAll(User, Password);
    EXPECT_TRUE(all.startsWith(QStringLiteral("<Jobs><Job><JobId>1</JobId><Type>SENSOR</Type><LastUpdate><DateValue>")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("<Description>Prüfung</Description>")));
    EXPECT_TRUE(all.contains(QStringLiteral("<Definition><Job><Name><![CDATA[Prüfung ]]]]><![CDATA[> & co]]></Name></Job></Definition>")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("<UsrProperties><UsrId>demo</UsrId>")));
    EXPECT_TRUE(engine.JobGetOne(User, Password, 1).startsWith(QStringLiteral("<Jobs><Job><JobId>1</JobId>")));
    // An unknown job id reads as an empty Jobs element, not as an error.
    EXPECT_EQ(engine.JobGetOne(User, Password, 99), QStringLiteral("<Jobs/>"));
    engine.JobUpdate(User, Password, 1, QStringLiteral("SENSOR"), QStringLiteral("Zwei"), QStringLiteral("<Job>2</Job>"));
    // The service state is read directly, so update and delete are verified independently of
    // JobGetOne.
    EXPECT_EQ(service.jobDefinition(1), QStringLiteral("<Job>2</Job>"));
    engine.JobDel(User, Password, 1);
    EXPECT_EQ(service.jobCount(), 0);

    const qint32 catId = engine.CatGetNewCatId(User, Password);
    engine.CatalogAdd(User, Password, catId, QStringLiteral("CATALOG"), QStringLiteral("Cat"),
                      CatalogDefinition.arg(service.baseUrl()));
    const QString catalogs = engine.CatalogGetAll(User, Password);
    EXPECT_TRUE(catalogs.endsWith(QStringLiteral("<Organizations><Organization><OrgId>1</OrgId><UOId>10</UOId>"
                                                 "<OrgDescription>Head office</OrgDescription><Profiles><Profile>"
                                                 "<PrfId>4</PrfId></Profile></Profiles></Organization></Organizations>"
                                                 "</Catalog></Catalogs>")))
        << catalogs.toStdString();
    EXPECT_TRUE(engine.CatalogGetOne(User, Password, catId).startsWith(QStringLiteral("<Catalogs><Catalog><CatId>1</CatId>")));
    engine.CatalogUpdate(User, Password, catId, QStringLiteral("CATALOG"), QStringLiteral("Cat2"), QStringLiteral("<JobCatalog/>"));
    engine.CatalogDel(User, Password, catId);
    EXPECT_EQ(service.catalogCount(), 0);
    EXPECT_TRUE(engine.OrganizationsGetAll(User, Password)
                    .startsWith(QStringLiteral("<Organizations><Organization><OrgId>1</OrgId><OrgDescription>Head office")));
    // A successful DisConnect returns an empty string.
    EXPECT_EQ(engine.DisConnect(User, Password), QString());

    // What went over the wire: the service's operation names, arguments in order and typed,
    // the server URL as pServerId and the completed WSDL URL on the list and fetch calls.
    const QString url = service.baseUrl();
    const QString wsdl = service.jobWsdlUrl();
    const QList<TestSupport::SyncRequest> requests = service.requests();
    QStringList operations;
    for (const auto &r : requests)
        operations.append(r.operation);
    EXPECT_EQ(operations, (QStringList{QStringLiteral("Connect"), QStringLiteral("JobGetNewJobId"), QStringLiteral("JobAdd"),
                                       QStringLiteral("JobGetNewJobId"), QStringLiteral("JobGetAll"), QStringLiteral("JobGetOne"),
                                       QStringLiteral("JobGetOne"), QStringLiteral("JobUpdate"), QStringLiteral("JobDel"),
                                       QStringLiteral("CatalogGetNewCatId"), QStringLiteral("CatalogAdd"),
                                       QStringLiteral("CatalogGetAll"), QStringLiteral("CatalogGetOne"),
                                       QStringLiteral("CatalogUpdate"), QStringLiteral("CatalogDel"),
                                       QStringLiteral("OrganizationsGetAll"), QStringLiteral("DisConnect")}));
    const QString who = QStringLiteral("pUsrId:xsd:string=demo");
    const QString pw = QStringLiteral("pUsrPwd:xsd:string=demo");
    // JobAdd sends the credentials first, then the typed job fields, and last the server URL as
    // pServerId rather than the completed WSDL URL.
    EXPECT_EQ(wire(requests.at(2)), (QStringList{who, pw, QStringLiteral("pJobId:xsd:int=1"), QStringLiteral("pJobType:xsd:string=SENSOR"),
                                                 QStringLiteral("pJobDescription:xsd:string=Prüfung"),
                                                 QStringLiteral("pJobDefinition:xsd:string=") + JobDefinition,
                                                 QStringLiteral("pServerId:xsd:string=") + url}));
    // The listing and fetch calls carry pWsdlUrl, the completed service description URL, instead
    // of pServerId.
    EXPECT_EQ(wire(requests.at(4)), (QStringList{who, pw, QStringLiteral("pWsdlUrl:xsd:string=") + wsdl}));
    EXPECT_EQ(wire(requests.at(5)), (QStringList{who, pw, QStringLiteral("pJobId:xsd:int=1"), QStringLiteral("pWsdlUrl:xsd:string=") + wsdl}));
    EXPECT_EQ(wire(requests.at(8)), (QStringList{who, pw, QStringLiteral("pJobId:xsd:int=1")}));
    EXPECT_EQ(wire(requests.at(13)), (QStringList{who, pw, QStringLiteral("pCatId:xsd:int=1"), QStringLiteral("pCatType:xsd:string=CATALOG"),
                                                  QStringLiteral("pCatDescription:xsd:string=Cat2"),
                                                  QStringLiteral("pCatDefinition:xsd:string=<JobCatalog/>"),
                                                  QStringLiteral("pServerId:xsd:string=") + url}));
    // The SOAPAction header is quoted and ends with the engine class and the operation name.
    EXPECT_EQ(requests.at(9).soapAction, QStringLiteral("\"urn:KorlidenJB:action/Engine.CatalogGetNewCatId\""));
    // No client is kept between calls: one service description fetch per call, but over the
    // one connection that the process keeps.
    EXPECT_EQ(service.wsdlGets(), requests.size());
    for (const auto &r : requests)
        EXPECT_EQ(r.clientPort, requests.first().clientPort);
}

// A server error envelope becomes a ComError whose source starts with the server's own source,
// then " --- ", then the local unwrapping trail.
TEST_F(EngineService, ServerErrorsArriveWithTheirTrail)
{
    const Com::ComError missing = errorOf([&] { engine.JobDel(User, Password, 9); });
    EXPECT_EQ(missing.number(), 1003);
    // The description carries the server's Last Dll Error value, appended after a CRLF.
    EXPECT_EQ(missing.description(), QStringLiteral("Job 9 does not exist\r\n Last Dll Error : 0"));
    EXPECT_EQ(missing.source(), QStringLiteral("KorlidenJB.Engine.JobDel ---  xmlFncReturn.fncReturnGetReturnValue()  "
                                               "xmlFncReturn.fncReturnGetReturnValueFromString()  Engine.JobDel() "));

    const Com::ComError login = errorOf([&] { engine.Connect(User, QStringLiteral("wrong")); });
    EXPECT_EQ(login.number(), 1001);
    // The rejected password must not be echoed in the error text.
    EXPECT_FALSE(login.description().contains(QStringLiteral("wrong")));

    // DisConnect with only a user sends an empty password argument, which the service rejects with
    // 1001.
    const Com::ComError onlyUser = errorOf([&] { engine.DisConnect(User); });
    EXPECT_EQ(onlyUser.number(), 1001);
    EXPECT_EQ(service.requests().last().arguments.at(1).value, QString());

    // The injected envelope replaces the service's own handling of JobAdd, so the number and the
    // leading source come straight from it.
    service.injectFault(QStringLiteral("JobAdd"), SyncFault::errorEnvelope(77, QStringLiteral("Disk full"), QStringLiteral("Srv")));
    const Com::ComError injected = errorOf([&] {
        engine.JobAdd(User, Password, 1, QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("<Job/>"));
    });
    EXPECT_EQ(injected.number(), 77);
    EXPECT_TRUE(injected.source().startsWith(QStringLiteral("Srv --- ")));
}

// The same data served compact, with values in CDATA sections and indented must read as identical
// strings, ids and errors for the caller.
TEST_F(EngineService, IndentedAndCdataRepliesReadTheSame)
{
    service.addJob(4, QStringLiteral("SENSOR"), QStringLiteral("d"), QStringLiteral("<Job>x</Job>"));
    const QString compact = engine.JobGetAll(User, Password);
    service.setCdataValues(true);
    EXPECT_EQ(engine.JobGetAll(User, Password), compact);
    service.setCdataValues(false);
    service.setIndentedReplies(true);
    EXPECT_EQ(engine.JobGetAll(User, Password), compact);
    // Job 4 was added directly to the service, so the next id is 5.
    EXPECT_EQ(engine.JobGetNewJobId(User, Password), 5);
    EXPECT_EQ(errorOf([&] { engine.JobDel(User, Password, 9); }).number(), 1003);
}

// Each transport failure must raise a ComError with its own number instead of returning an empty
// reply, and its trail must end with the proxy and engine frames of the failing call.
TEST_F(EngineService, TransportFaultsRaiseNeverAnEmptySuccess)
{
    struct Case {
        const char *name;
        QString operation;
        SyncFault fault;
        qint32 number;
    };
    const QList<Case> cases = {
        {"SOAP Fault", QStringLiteral("JobAdd"), SyncFault::soapFault(QStringLiteral("Crash")), 5404},
        {"HTTP 502", QStringLiteral("JobAdd"), SyncFault::httpStatus(502), 5403},
        {"dropped", QStringLiteral("JobAdd"), SyncFault::drop(), 5400},
        {"not a SOAP reply", QStringLiteral("JobAdd"), SyncFault::rawBody(QStringLiteral("oops")), 5405},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case injects a different fault on the same operation, so the previous fault is
        // cleared first.
        service.clearFaults();
        service.injectFault(c.operation, c.fault);
        const Com::ComError e = errorOf([&] {
            engine.JobAdd(User, Password, 1, QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("<Job/>"));
        });
        EXPECT_EQ(e.number(), c.number);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" ProxySOAP.Proxy_JobAdd()  Engine.JobAdd() "))) << e.source().toStdString();
        // The password followed by markup, as it would appear inside the sent envelope, must not
        // be copied into the description.
        EXPECT_FALSE(e.description().contains(Password + QLatin1Char('<')));
    }
    // None of the failed adds stored a job.
    EXPECT_EQ(service.jobCount(), 0);

    service.clearFaults();
    // With the WSDL fetch itself failing, the description lists the completed WSDL URL, the
    // service name and the class, and the trail gains the modFnc frame of the fetch.
    service.injectFault(QStringLiteral("WSDL"), SyncFault::httpStatus(404));
    const Com::ComError wsdl = errorOf([&] { engine.JobGetAll(User, Password); });
    EXPECT_EQ(wsdl.number(), 5403);
    EXPECT_TRUE(wsdl.description().endsWith(QStringLiteral("\r\nWdslUrl : ") + service.jobWsdlUrl()
                                            + QStringLiteral("\r\nServiceName : KorlidenJB\r\nClass : EngineSoapPort")))
        << wsdl.description().toStdString();
    EXPECT_TRUE(wsdl.source().endsWith(QStringLiteral(" modFnc.SOAPObjectGetOne()  ProxySOAP.Proxy_JobGetAll()  Engine.JobGetAll() ")));
}

TEST_F(EngineService, TimeOutEndsTheCallWithinTheConfiguredTime)
{
    // The 10000 delay lies far beyond the 400 time-out, so the call must fail with 5401 long
    // before the delay ends; it is checked against a loose 3000 ms bound.
    service.injectFault(QStringLiteral("JobGetAll"), SyncFault::delay(10000));
    engine.setPubPxySOAPTimeOut(400);
    QElapsedTimer clock;
    clock.start();
    const Com::ComError e = errorOf([&] { engine.JobGetAll(User, Password); });
    EXPECT_EQ(e.number(), 5401);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(EngineService, RawRepliesFollowTheEnvelopeRules)
{
    // A raw FncReturn result passes through the normal envelope unwrapping, so its ReturnValue of
    // 42 becomes the id.
    service.injectFault(QStringLiteral("JobGetNewJobId"), SyncFault::rawResult(QStringLiteral("<FncReturn><ReturnValue>42</ReturnValue></FncReturn>")));
    EXPECT_EQ(engine.JobGetNewJobId(User, Password), 42);
    // A result that is not XML reads as an empty value: the operations without a value
    // succeed, the id operations raise 13.
    service.injectFault(QStringLiteral("JobGetNewJobId"), SyncFault::rawResult(QStringLiteral("not xml")));
    service.injectFault(QStringLiteral("JobDel"), SyncFault::rawResult(QStringLiteral("not xml")));
    engine.JobDel(User, Password, 1);
    const Com::ComError e = errorOf([&] { engine.JobGetNewJobId(User, Password); });
    EXPECT_EQ(e.number(), 13);
    // The source holds only the engine frame, because the engine raises this error itself after
    // unwrapping.
    EXPECT_EQ(e.source(), QStringLiteral("Dulverin Engine.JobGetNewJobId() "));
}

TEST_F(EngineService, IntegratedLoginSendsTheLogonNameAndToken)
{
    // The service accepts only the local logon name with the shared Token, so a successful login
    // proves that the caller's own credentials were replaced.
    service.acceptIntegratedLogin(modFnc::APIUserNameGet(), Token);
    writeUserSetting(QStringLiteral("IntegratedLogin"), QStringLiteral("1"));
    writeUserSetting(QStringLiteral("IntegratedLoginToken"), Token);
    EXPECT_TRUE(engine.Connect(QStringLiteral("someone"), QStringLiteral("anything")).startsWith(QStringLiteral("<User>")));
    // The first argument sent is the logon name, not "someone".
    EXPECT_EQ(service.requests().last().arguments.at(0).value, modFnc::APIUserNameGet());
}

// A second service on a port that is already held must throw with a message naming the address and
// port, and the first service must keep running.
TEST(SyncService, RefusesAPortInUse)
{
    SyncService first;
    try {
        SyncService second(first.port());
        FAIL() << "two services listen on port " << first.port();
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(std::string(error.what()), "the synchronization service cannot listen on 127.0.0.1:"
                                                 + std::to_string(first.port())
                                                 + ": the port is in use or not allowed");
    }
    EXPECT_TRUE(first.isRunning());
}

TEST(SyncService, StopsByItselfAfterItsLifetime)
{
    // Built with a 300 ms lifetime; qWaitFor processes events and polls until the service reports
    // it has stopped or its default wait of five seconds runs out.
    SyncService service(0, std::chrono::milliseconds(300));
    EXPECT_TRUE(service.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&service] { return !service.isRunning(); }));
}
