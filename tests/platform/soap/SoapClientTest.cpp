/*
 * Tests HttpSoapClient against a SyncService running inside the test, which records each request
 * it receives and can be told to misbehave for one operation at a time through injectFault. Each
 * test binds a client with mssoapinit to a service description URL, optionally naming the service
 * and port, then calls operations with invoke. It checks both the value returned and what the
 * service saw: SOAP action, path, part names, types and values. Faults are keyed by operation
 * name, with "WSDL" standing for the description fetch itself. Errors are caught as Com::ComError
 * through errorOf or errorIfAny, so their number and description can be compared.
 */
#include "platform/soap/HttpSoapClient.h"
#include "platform/soap/SoapErrors.h"
#include "platform/com/RuntimeError.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Soap;
using TestSupport::errorOf;
using TestSupport::SyncFault;
using TestSupport::SyncService;

namespace {

// Reads a file from the test data's Wsdl folder as UTF-8 text. A failed open is only a non-fatal
// expectation, so the caller then gets whatever readAll returns on an unopened file rather than
// stopping.
QString fileOf(const QString &name)
{
    QFile in(TestSupport::dataDir() + QStringLiteral("/Wsdl/") + name);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return QString::fromUtf8(in.readAll());
}

} // namespace

TEST(SoapClient, CallsAnOperationWithTypedPartsInTheDescriptionsOrder)
{
    SyncService service;
    HttpSoapClient client;
    // mssoapinit fetches the description from the service and binds the named service and port.
    // invoke depends on this having succeeded first, as the ErrNotInitialised check further down
    // shows.
    client.mssoapinit(service.jobWsdlUrl(), QStringLiteral("KorlidenJB"),
                      QStringLiteral("EngineSoapPort"));
    // Values are given by position and matched to the operation's parts in the description's
    // order, so the qint32 lands on the third part and goes out as xsd:int. The last value holds
    // XML special characters and a quote, to check that they are escaped on the wire and arrive
    // unchanged.
    const QString reply = client.invoke(QStringLiteral("JobGetOne"),
                                        {QStringLiteral("demo"), QStringLiteral("demo"), qint32(7),
                                         QStringLiteral("a<&>\"b")})
                              .toString();
    EXPECT_TRUE(reply.startsWith(QStringLiteral("<FncReturn><ReturnValue><Jobs></Jobs>")))
        << reply.toStdString();

    // Only the SOAP call is counted here; the description fetch done by mssoapinit is recorded
    // separately in wsdlRequests.
    ASSERT_EQ(service.requests().size(), 1);
    const TestSupport::SyncRequest request = service.requests().first();
    // The SOAPAction header is compared with its surrounding double quotes included.
    EXPECT_EQ(request.soapAction, QStringLiteral("\"urn:KorlidenJB:action/Engine.JobGetOne\""));
    EXPECT_EQ(request.path, QStringLiteral("/JobSync/KorlidenJB"));
    ASSERT_EQ(request.arguments.size(), 4);
    const QStringList names = {QStringLiteral("pUsrId"), QStringLiteral("pUsrPwd"),
                               QStringLiteral("pJobId"), QStringLiteral("pWsdlUrl")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(request.arguments.at(i).name, names.at(i));
    EXPECT_EQ(request.arguments.at(2).type, QStringLiteral("xsd:int"));
    EXPECT_EQ(request.arguments.at(2).value, QStringLiteral("7"));
    EXPECT_EQ(request.arguments.at(3).type, QStringLiteral("xsd:string"));
    // The service reports the decoded value, so equality with the raw text shows the special
    // characters survived the round through XML.
    EXPECT_EQ(request.arguments.at(3).value, QStringLiteral("a<&>\"b"));
}

TEST(SoapClient, WsdlUrlAloneBindsTheFirstServiceAndPort)
{
    SyncService service;
    HttpSoapClient client;
    // With only the URL given, the client picks the first service in the description and that
    // service's first port.
    client.mssoapinit(service.profileWsdlUrl());
    // Seven values: two strings, two C++ bools and three null QStrings. The bool at index 2 must
    // go out typed xsd:boolean with the text "false".
    const QString reply = client.invoke(QStringLiteral("GetAllNode"),
                                        {QStringLiteral("demo"), QStringLiteral("demo"), false,
                                         false, QString(), QString(), QString()})
                              .toString();
    EXPECT_TRUE(reply.startsWith(QStringLiteral("<Profiles><ProfDefinition>")));
    const TestSupport::SyncRequest request = service.requests().first();
    EXPECT_EQ(request.arguments.at(2).type, QStringLiteral("xsd:boolean"));
    EXPECT_EQ(request.arguments.at(2).value, QStringLiteral("false"));
}

TEST(SoapClient, EveryFaultRaisesItsError)
{
    // operation names where the fault is injected; with "WSDL" the failure happens inside
    // mssoapinit, so invoke is never reached. number is the expected error number and
    // inDescription a fragment the description must contain.
    struct Case {
        const char *name;
        QString operation;
        SyncFault fault;
        qint32 number;
        QString inDescription;
    };
    const QList<Case> cases = {
        {"SOAP Fault with HTTP 500", QStringLiteral("Connect"),
         SyncFault::soapFault(QStringLiteral("Database offline")), ErrFault,
         QStringLiteral("Database offline\r\nFault code : SOAP-ENV:Server")},
        {"other status", QStringLiteral("Connect"), SyncFault::httpStatus(503), ErrHttpStatus,
         QStringLiteral("HTTP status 503")},
        {"status 404", QStringLiteral("Connect"), SyncFault::httpStatus(404), ErrHttpStatus,
         QStringLiteral("HTTP status 404")},
        {"non-XML body", QStringLiteral("Connect"), SyncFault::rawBody(QStringLiteral("<html")),
         ErrBadReply, QStringLiteral("is not a SOAP envelope")},
        {"envelope without the wrapper", QStringLiteral("Connect"),
         SyncFault::rawBody(QStringLiteral(
             "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
             "<m:OtherResponse xmlns:m=\"x\"/></e:Body></e:Envelope>")),
         ErrBadReply, QStringLiteral("has no \"ConnectResponse\" element")},
        {"dropped connection", QStringLiteral("Connect"), SyncFault::drop(), ErrConnection,
         QStringLiteral("Connection to http://127.0.0.1:")},
        {"WSDL 404", QStringLiteral("WSDL"), SyncFault::httpStatus(404), ErrHttpStatus,
         QStringLiteral("could not be fetched: HTTP status 404")},
        {"WSDL not well-formed", QStringLiteral("WSDL"),
         SyncFault::rawBody(QStringLiteral("<definitions>")), ErrBadWsdl,
         QStringLiteral("is not well-formed XML")},
        {"WSDL another document", QStringLiteral("WSDL"), SyncFault::rawBody(QStringLiteral("<a/>")),
         ErrBadWsdl, QStringLiteral("is not a service description")},
    };
    // Each case gets a fresh service and client, so a fault injected for one case cannot leak into
    // the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SyncService service;
        service.injectFault(c.operation, c.fault);
        HttpSoapClient client;
        // Binding and the call run in one lambda, so whichever step throws first supplies the
        // error that is checked.
        const Com::ComError error = errorOf([&] {
            client.mssoapinit(service.jobWsdlUrl(), QStringLiteral("KorlidenJB"),
                              QStringLiteral("EngineSoapPort"));
            client.invoke(QStringLiteral("Connect"), {QStringLiteral("demo"), QStringLiteral("demo")});
        });
        EXPECT_EQ(error.number(), c.number);
        EXPECT_TRUE(error.description().contains(c.inDescription)) << error.description().toStdString();
        // In every case, the error text must not contain pUsrPwd.
        EXPECT_FALSE(error.description().contains(QStringLiteral("pUsrPwd")));
    }
}

TEST(SoapClient, BindingAndCallErrorsNameWhatIsMissing)
{
    SyncService service;
    HttpSoapClient client;
    // Binds the shared client to the job description with the given service and port names, and
    // returns the error raised, if any.
    auto init = [&](const char *serviceName, const char *port) {
        return errorOf([&] {
            client.mssoapinit(service.jobWsdlUrl(), QString::fromLatin1(serviceName),
                              QString::fromLatin1(port));
        });
    };
    // Calling before any successful binding fails, even with an operation the description does
    // offer.
    EXPECT_EQ(errorOf([&] { client.invoke(QStringLiteral("Connect"), {}); }).number(),
              ErrNotInitialised);
    // An unknown service name fails before the empty port name is considered.
    EXPECT_EQ(init("NoSuchService", "").number(), ErrNoService);
    EXPECT_EQ(init("KorlidenJB", "SoapPort").number(), ErrNoPort);
    // Port names are matched exactly, so a leading space makes a different port. The description
    // quotes the name with its space and ends with the description URL.
    EXPECT_EQ(init("KorlidenJB", " SoapPort").description(),
              QStringLiteral("The port \" SoapPort\" is not in the service \"KorlidenJB\" of ")
                  + service.jobWsdlUrl());
    // Earlier failed binds leave the client usable; a correct bind afterwards succeeds.
    ASSERT_NO_THROW(client.mssoapinit(service.jobWsdlUrl(), QStringLiteral("KorlidenJB"),
                                      QStringLiteral("EngineSoapPort")));
    // CatGetNewCatId is refused with Com::ErrNotSupported on this port.
    EXPECT_EQ(errorOf([&] { client.invoke(QStringLiteral("CatGetNewCatId"), {}); }).number(),
              Com::ErrNotSupported);
    // Connect is called elsewhere with two values; giving one is refused before anything is sent.
    EXPECT_EQ(errorOf([&] { client.invoke(QStringLiteral("Connect"), {QStringLiteral("demo")}); })
                  .number(),
              Com::ErrWrongArguments);
    // A connector property name outside the known set raises ErrBadProperty instead of being
    // stored.
    EXPECT_EQ(errorOf([&] { client.setConnectorProperty(QStringLiteral("Colour"), 1); }).number(),
              ErrBadProperty);
}

// No service is needed, since properties are only stored and read back. Names are matched without
// regard to case: useproxy is set and UseProxy is read. UseSSL, never set, reads false, and each
// value keeps the type it was set with, so ProxyPort stays a string.
TEST(SoapClient, ConnectorPropertiesReadBackAsSet)
{
    HttpSoapClient client;
    client.setClientProperty(QStringLiteral("ServerHTTPRequest"), true);
    client.setConnectorProperty(QStringLiteral("Timeout"), qint32(300000));
    client.setConnectorProperty(QStringLiteral("useproxy"), true);
    client.setConnectorProperty(QStringLiteral("ProxyPort"), QStringLiteral("3128"));
    EXPECT_EQ(client.ClientProperty(QStringLiteral("ServerHTTPRequest")), QVariant(true));
    EXPECT_EQ(client.ConnectorProperty(QStringLiteral("Timeout")), QVariant(qint32(300000)));
    EXPECT_EQ(client.ConnectorProperty(QStringLiteral("UseProxy")), QVariant(true));
    EXPECT_EQ(client.ConnectorProperty(QStringLiteral("UseSSL")), QVariant(false));
    EXPECT_EQ(client.ConnectorProperty(QStringLiteral("ProxyPort")), QVariant(QStringLiteral("3128")));
}

TEST(SoapClient, LiteralUseSendsNoTypes)
{
    SyncService service;
    // Builds a description in which every part uses literal encoding, with the placeholder
    // replaced by this service's URL. It is then served in place of the normal one through the
    // WSDL fault.
    QString wsdl = fileOf(QStringLiteral("KorlidenJB.WSDL"));
    wsdl.replace(QLatin1String("use=\"encoded\""), QLatin1String("use=\"literal\""));
    wsdl.replace(QLatin1String("@SERVICE_URL@"), service.baseUrl());
    service.injectFault(QStringLiteral("WSDL"), SyncFault::rawBody(wsdl));
    HttpSoapClient client;
    // The service name is empty and the port is named; binding still finds EngineSoapPort.
    client.mssoapinit(service.jobWsdlUrl(), QString(), QStringLiteral("EngineSoapPort"));
    client.invoke(QStringLiteral("JobDel"), {QStringLiteral("demo"), QStringLiteral("demo"), 3});
    const TestSupport::SyncRequest request = service.requests().first();
    // Under literal use the part carries no type at all, while the value is still written as plain
    // text.
    EXPECT_EQ(request.arguments.at(2).type, QString());
    EXPECT_EQ(request.arguments.at(2).value, QStringLiteral("3"));
}

// A description is sent and read once while its server says it is unchanged: a later client asks
// with its entity tag, gets 304 and calls through what was read. One that changed is read anew,
// and one that came without a tag is asked for whole again.
TEST(SoapClient, ADescriptionIsReadOnceWhileItsServerSaysItIsUnchanged)
{
    SyncService service;
    // Each call builds and binds a fresh client. Any reuse of a description read earlier must
    // therefore come from state shared between clients, not from one client object.
    const auto callThroughNewClient = [&] {
        HttpSoapClient client;
        client.mssoapinit(service.jobWsdlUrl(), QString(), QStringLiteral("EngineSoapPort"));
        return client.invoke(QStringLiteral("JobGetNewJobId"), {QStringLiteral("demo"), QStringLiteral("demo")})
            .toString();
    };
    // Each new id is the next one: the second call went through as the first did.
    EXPECT_EQ(callThroughNewClient(), QStringLiteral("<FncReturn><ReturnValue>1</ReturnValue><Errors></Errors></FncReturn>"));
    // The second call was answered, so the description read the first time was still usable after
    // the 304.
    EXPECT_EQ(callThroughNewClient(), QStringLiteral("<FncReturn><ReturnValue>2</ReturnValue><Errors></Errors></FncReturn>"));
    // Both fetches reached the server. The first carried no If-None-Match; the second carried the
    // tag the first reply gave.
    ASSERT_EQ(service.wsdlRequests().size(), 2);
    EXPECT_EQ(service.wsdlRequests().first().ifNoneMatch, QString());
    const QString tag = service.wsdlRequests().at(1).ifNoneMatch;
    EXPECT_FALSE(tag.isEmpty());

    // Literal use: the parts go without types, so the changed description was read.
    QString literal = fileOf(QStringLiteral("KorlidenJB.WSDL"));
    literal.replace(QLatin1String("use=\"encoded\""), QLatin1String("use=\"literal\""));
    literal.replace(QLatin1String("@SERVICE_URL@"), service.baseUrl());
    // The injected literal description is a raw body, so it is served in answer to the tagged
    // request instead of a 304.
    service.injectFault(QStringLiteral("WSDL"), SyncFault::rawBody(literal));
    callThroughNewClient();
    // The third client still sends the first tag. The untyped part in the next check shows that
    // the new body replaced the earlier reading.
    EXPECT_EQ(service.wsdlRequests().at(2).ifNoneMatch, tag);
    EXPECT_EQ(service.requests().last().arguments.at(0).type, QString());
    // With the fault cleared the service serves its normal encoded description again.
    service.clearFaults();
    callThroughNewClient();
    // The raw-body reply carried no tag, so the fourth fetch asks without If-None-Match, and the
    // encoded description brings back xsd:string types.
    EXPECT_EQ(service.wsdlRequests().at(3).ifNoneMatch, QString());
    EXPECT_EQ(service.requests().last().arguments.at(0).type, QStringLiteral("xsd:string"));
}

// The service description is fetched with the connector's time-out and proxy, as the calls are.
TEST(SoapClient, DescriptionIsFetchedWithTheConnectorSettings)
{
    SyncService slow;
    // The description reply is held back far longer than the 300 ms time-out set below, so
    // mssoapinit itself must time out.
    slow.injectFault(QStringLiteral("WSDL"), SyncFault::delay(10000));
    HttpSoapClient timed;
    timed.setConnectorProperty(QStringLiteral("Timeout"), 300);
    const Com::ComError timeout = errorOf([&] { timed.mssoapinit(slow.jobWsdlUrl()); });
    EXPECT_EQ(timeout.number(), ErrTimeout);
    // The error text must state the time-out in milliseconds, as it was set.
    EXPECT_TRUE(timeout.description().contains(QStringLiteral("300 ms"))) << timeout.description().toStdString();

    // The .invalid top-level name never resolves, so the fetch can only succeed by going through
    // this service used as the HTTP proxy. The proxy records the request as proxied, along with
    // the user sent.
    SyncService proxy;
    HttpSoapClient proxied;
    proxied.setConnectorProperty(QStringLiteral("UseProxy"), true);
    proxied.setConnectorProperty(QStringLiteral("ProxyServer"), QStringLiteral("127.0.0.1"));
    proxied.setConnectorProperty(QStringLiteral("ProxyPort"), QString::number(proxy.port()));
    proxied.setConnectorProperty(QStringLiteral("ProxyUser"), QStringLiteral("pu"));
    proxied.mssoapinit(QStringLiteral("http://sync.invalid/JobSync/KorlidenJB.WSDL"));
    ASSERT_EQ(proxy.wsdlRequests().size(), 1);
    EXPECT_TRUE(proxy.wsdlRequests().first().proxied);
    EXPECT_EQ(proxy.wsdlRequests().first().proxyUser, QStringLiteral("pu"));
}

// Replies and descriptions are read by their own BOM or declaration; bytes that are not valid
// text in it are refused, never replaced.
TEST(SoapClient, RepliesAndDescriptionsAreDecodedByTheirOwnDeclaration)
{
    // The result mixes a Latin-1 character with one outside Latin-1, so each decoding path has to
    // map bytes to the right characters.
    const QString result = QStringLiteral("caf\u00e9 \u20ac");
    auto envelope = [](const QString &declaration, const QString &text) {
        return declaration
               + QStringLiteral("<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                "<e:Body><m:ConnectResponse xmlns:m=\"x\"><Result>")
               + text + QStringLiteral("</Result></m:ConnectResponse></e:Body></e:Envelope>");
    };
    // Builds UTF-16 little-endian bytes with a byte-order mark, writing the low byte of each code
    // unit before the high byte.
    auto utf16le = [](const QString &text) {
        QByteArray out("\xff\xfe", 2);
        for (QChar c : text)
            out += char(c.unicode() & 0xff), out += char(c.unicode() >> 8);
        return out;
    };
    const QString wsdl = fileOf(QStringLiteral("KorlidenJB.WSDL"));
    // description chooses whether the bytes replace the description fetch or the Connect reply.
    // For description cases, bytes stays empty and the bytes are built in the loop.
    struct Case {
        const char *name;
        bool description; // the bytes are the description, else the reply
        QByteArray bytes;
        qint32 number; // 0: read, and the result is `result`
    };
    // In the ISO-8859-1 case é is one Latin-1 byte and the euro sign is sent as a character
    // reference, so the decoded result is the same text. In the invalid UTF-8 case é becomes a
    // lone Latin-1 byte with no declaration, which must be refused.
    const std::vector<Case> cases = {
        {"UTF-8 reply", false, envelope(QString(), result).toUtf8(), 0},
        {"UTF-16 reply with BOM", false, utf16le(envelope(QString(), result)), 0},
        {"declared ISO-8859-1 reply", false,
         envelope(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), QStringLiteral("caf\u00e9 &#8364;")).toLatin1(), 0},
        {"invalid UTF-8 reply", false, envelope(QString(), QStringLiteral("caf\u00e9")).toLatin1(), ErrBadReply},
        {"UTF-16 description", true, QByteArray(), 0},
        {"invalid UTF-8 description", true, QByteArray(), ErrBadWsdl},
    };
    // One service serves every case; clearFaults at the top of each pass removes the previous
    // case's injected bytes.
    SyncService service;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.clearFaults();
        QString description = wsdl;
        description.replace(QLatin1String("@SERVICE_URL@"), service.baseUrl());
        if (c.description) {
            // Passing description cases turn any UTF-8 declaration into UTF-16 and send UTF-16LE
            // with a BOM. Failing ones keep the text as it is but add a comment holding é, sent as
            // Latin-1: one byte that is not valid UTF-8.
            const QByteArray bytes = c.number == 0
                ? utf16le(description.replace(QLatin1String("encoding=\"UTF-8\""), QLatin1String("encoding=\"UTF-16\"")))
                : description.replace(QLatin1String("</definitions>"), QStringLiteral("<!-- caf\u00e9 --></definitions>")).toLatin1();
            service.injectFault(QStringLiteral("WSDL"), SyncFault::rawBytes(bytes));
        } else {
            service.injectFault(QStringLiteral("Connect"), SyncFault::rawBytes(c.bytes));
        }
        HttpSoapClient client;
        QString answer;
        // Unlike errorOf, errorIfAny is used where the call may succeed; the cases with number 0
        // rely on getting an error numbered 0 then.
        const Com::ComError error = TestSupport::errorIfAny([&] {
            client.mssoapinit(service.jobWsdlUrl(), QStringLiteral("KorlidenJB"), QStringLiteral("EngineSoapPort"));
            answer = client.invoke(QStringLiteral("Connect"), {QStringLiteral("demo"), QStringLiteral("demo")}).toString();
        });
        EXPECT_EQ(error.number(), c.number) << error.description().toStdString();
        // Only reply cases compare the answer. Description cases are read through the service's
        // normal Connect reply, so reaching it without error is the check.
        if (c.number == 0 && !c.description) {
            EXPECT_EQ(answer, result);
        }
        // A refusal must say why, by mentioning UTF-8 or encoding in either case.
        if (c.number != 0) {
            EXPECT_TRUE(error.description().contains(QStringLiteral("UTF-8"), Qt::CaseInsensitive)
                        || error.description().contains(QStringLiteral("encoding"), Qt::CaseInsensitive))
                << error.description().toStdString();
        }
    }
}

// A result of tens of MB comes back whole (beyond the parser's default 10 MB text limit).
TEST(SoapClient, LargeResultsComeBackWhole)
{
    SyncService service;
    // 11,000,000 characters is past the 10 MB limit mentioned above. One '<' at index 5,000,000
    // puts a markup character deep inside the text, which must still come back in place.
    QString text(11'000'000, QLatin1Char('x'));
    text.replace(5'000'000, 1, QLatin1Char('<'));
    service.injectFault(QStringLiteral("JobGetAll"), SyncFault::rawResult(text));
    HttpSoapClient client;
    client.mssoapinit(service.jobWsdlUrl(), QStringLiteral("KorlidenJB"), QStringLiteral("EngineSoapPort"));
    const QString answer = client.invoke(QStringLiteral("JobGetAll"),
                                         {QStringLiteral("demo"), QStringLiteral("demo"), QString()})
                               .toString();
    // The size is compared first so a truncated answer fails with a short message before the whole
    // text is compared.
    EXPECT_EQ(answer.size(), text.size());
    EXPECT_EQ(answer, text);
}
