#include "platform/soap/Connector.h"
#include "platform/soap/SoapErrors.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/SyncService.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Soap;
using TestSupport::errorOf;
using TestSupport::SyncFault;
using TestSupport::SyncService;

namespace {

const QByteArray ConnectCall =
    "<?xml version=\"1.0\"?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<S:Body><m:Connect xmlns:m=\"urn:KorlidenJB:message\"><pUsrId>demo</pUsrId>"
    "<pUsrPwd>demo</pUsrPwd></m:Connect></S:Body></S:Envelope>";

QString endpoint(const SyncService &service)
{
    return service.baseUrl() + QStringLiteral("/JobSync/KorlidenJB");
}

} // namespace

TEST(Connector, FetchesAndPostsReusingTheConnection)
{
    SyncService service;
    const HttpReply wsdl = httpGet(service.jobWsdlUrl(), ConnectorSettings{});
    EXPECT_EQ(wsdl.status, 200);
    EXPECT_TRUE(wsdl.body.contains(QStringLiteral("location=\"%1\"").arg(endpoint(service)).toUtf8()));

    const HttpReply reply = httpPost(endpoint(service), ConnectCall, QStringLiteral("urn:x"),
                                     ConnectorSettings{});
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body.contains("&lt;UsrId&gt;demo&lt;/UsrId&gt;"));
    httpPost(endpoint(service), ConnectCall, QStringLiteral("urn:x"), ConnectorSettings{});
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests().first().soapAction, QStringLiteral("\"urn:x\""));
    EXPECT_EQ(service.requests().first().operation, QStringLiteral("Connect"));
    EXPECT_EQ(service.requests().at(1).clientPort, service.requests().first().clientPort);
    EXPECT_EQ(service.wsdlGets(), 1);
}

TEST(Connector, EveryTransportFailureRaisesItsError)
{
    SyncService service;
    service.injectFault(QStringLiteral("Connect"), SyncFault::drop());
    const Com::ComError dropped = errorOf([&] {
        httpPost(endpoint(service), ConnectCall, QString(), ConnectorSettings{});
    });
    EXPECT_EQ(dropped.number(), ErrConnection);
    EXPECT_EQ(dropped.source(), SourceConnector);
    EXPECT_TRUE(dropped.description().contains(endpoint(service)));

    const QString deadUrl = endpoint(service);
    service.stop();
    const Com::ComError refused = errorOf([&] {
        httpPost(deadUrl, ConnectCall, QString(), ConnectorSettings{});
    });
    EXPECT_EQ(refused.number(), ErrConnection);
    EXPECT_TRUE(refused.description().contains(deadUrl)) << refused.description().toStdString();

    // TLS on a server that speaks plain HTTP: the hand-shake fails, nothing falls back.
    SyncService plain;
    ConnectorSettings ssl;
    ssl.useSSL = true;
    const Com::ComError tls = errorOf([&] {
        httpPost(withHttps(endpoint(plain)), ConnectCall, QString(), ssl);
    });
    EXPECT_TRUE(tls.number() == ErrTls || tls.number() == ErrConnection) << tls.number();
    EXPECT_EQ(plain.requests().size(), 0);
}

TEST(Connector, TimeOutEndsTheCallWithinTheConfiguredTime)
{
    SyncService service;
    service.injectFault(QStringLiteral("Connect"), SyncFault::delay(10000));
    ConnectorSettings settings;
    settings.timeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const Com::ComError error = errorOf([&] {
        httpPost(endpoint(service), ConnectCall, QString(), settings);
    });
    EXPECT_EQ(error.number(), ErrTimeout);
    EXPECT_TRUE(error.description().contains(QStringLiteral("300 ms")));
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(Connector, CredentialsNeverReachAnErrorText)
{
    SyncService service;
    const QString deadProxyPort = QString::number(service.port());
    service.stop();
    ConnectorSettings settings;
    settings.useProxy = true;
    settings.proxyServer = QStringLiteral("127.0.0.1");
    settings.proxyPort = deadProxyPort;
    settings.proxyUser = QStringLiteral("proxyuser");
    settings.proxyPassword = QStringLiteral("pr0xy-secret");
    const Com::ComError error = errorOf([&] {
        httpPost(QStringLiteral("http://user:url-secret@127.0.0.1:9/JobSync/KorlidenJB"),
                 ConnectCall, QString(), settings);
    });
    EXPECT_EQ(error.number(), ErrConnection);
    EXPECT_FALSE(error.description().contains(QStringLiteral("secret")))
        << error.description().toStdString();
    EXPECT_FALSE(error.description().contains(QStringLiteral("pUsrPwd")));
}

TEST(Connector, UrlHelpers)
{
    EXPECT_EQ(withHttps(QStringLiteral("http://h:8080/a/b")), QStringLiteral("https://h:8080/a/b"));
    EXPECT_EQ(withHttps(QStringLiteral("https://h/a")), QStringLiteral("https://h/a"));
    EXPECT_EQ(redactUrl(QStringLiteral("http://u:pw@h/a")), QStringLiteral("http://u@h/a"));
    EXPECT_EQ(redactUrl(QStringLiteral("http://h/a.WSDL")), QStringLiteral("http://h/a.WSDL"));
}

TEST(Connector, ProxySettingsRouteThePostThroughTheProxy)
{
    SyncService proxy;
    ConnectorSettings settings;
    settings.useProxy = true;
    settings.proxyServer = QStringLiteral("127.0.0.1");
    settings.proxyPort = QString::number(proxy.port());
    settings.proxyUser = QStringLiteral("pu");
    settings.proxyPassword = QStringLiteral("ppw");
    const HttpReply reply = httpPost(QStringLiteral("http://sync.invalid/JobSync/KorlidenJB"),
                                     ConnectCall, QString(), settings);
    EXPECT_EQ(reply.status, 200);
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_TRUE(proxy.requests().first().proxied);
    EXPECT_EQ(proxy.requests().first().proxyUser, QStringLiteral("pu"));

    // Without the flag the proxy fields are not used: a direct call.
    SyncService direct;
    settings.useProxy = false;
    httpPost(endpoint(direct), ConnectCall, QString(), settings);
    EXPECT_EQ(proxy.requests().size(), 1);
    ASSERT_EQ(direct.requests().size(), 1);
    EXPECT_FALSE(direct.requests().first().proxied);
}

// Replies and descriptions are held to the size limit, counted in bytes received; an endless
// reply ends at the limit. After any such failure the next call on the thread works.
TEST(Connector, RepliesBeyondTheSizeLimitRaiseAndLeaveTheConnectorUsable)
{
    constexpr qint64 Limit = 256 * 1024;
    struct Case {
        const char *name;
        bool wsdl;
        SyncFault fault;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"reply at the limit", false, SyncFault::rawBytes(QByteArray(Limit, 'x')), true},
        {"reply one byte over", false, SyncFault::rawBytes(QByteArray(Limit + 1, 'x')), false},
        {"endless reply", false, SyncFault::endless(), false},
        {"description at the limit", true, SyncFault::rawBytes(QByteArray(Limit, 'x')), true},
        {"description one byte over", true, SyncFault::rawBytes(QByteArray(Limit + 1, 'x')), false},
        {"endless description", true, SyncFault::endless(), false},
    };
    ConnectorSettings settings;
    settings.maxReplyBytes = Limit;
    SyncService service;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.injectFault(c.wsdl ? QStringLiteral("WSDL") : QStringLiteral("Connect"), c.fault);
        HttpReply reply;
        const Com::ComError error = TestSupport::errorIfAny([&] {
            reply = c.wsdl ? httpGet(service.jobWsdlUrl(), settings)
                           : httpPost(endpoint(service), ConnectCall, QString(), settings);
        });
        if (c.fits) {
            EXPECT_EQ(error.number(), 0) << error.description().toStdString();
            EXPECT_EQ(reply.body.size(), Limit);
        } else {
            EXPECT_EQ(error.number(), ErrTooLarge);
            EXPECT_TRUE(error.description().contains(QString::number(Limit)))
                << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QStringLiteral("127.0.0.1")));
        }
        // What an endless reply could push out before the client stopped reading is bounded
        // by the socket buffers, far below what it would send if read on.
        EXPECT_LT(service.endlessBytesSent(), 64 * 1024 * 1024);
        service.clearFaults();
        EXPECT_EQ(httpPost(endpoint(service), ConnectCall, QString(), settings).status, 200);
    }
}

// The description fetch follows a redirect within its own host, and refuses one to another
// host, which then never sees a request (nor the address's credentials).
TEST(Connector, DescriptionRedirectsStayWithinTheHost)
{
    SyncService service;
    const QString port = QString::number(service.port());
    const QString withCredentials = QStringLiteral("http://user:url-secret@127.0.0.1:%1/JobSync/KorlidenJB.WSDL").arg(port);

    service.injectFault(QStringLiteral("WSDL"), SyncFault::redirect(QStringLiteral("/UsrSync/KorlidenPrf.WSDL?moved=1")));
    const HttpReply moved = httpGet(withCredentials, ConnectorSettings{});
    EXPECT_EQ(moved.status, 200);
    ASSERT_EQ(service.wsdlRequests().size(), 2);
    EXPECT_EQ(service.wsdlRequests().at(1).path, QStringLiteral("/UsrSync/KorlidenPrf.WSDL?moved=1"));

    struct Case {
        const char *name;
        QString location;
    };
    const std::vector<Case> cases = {
        {"another host name", QStringLiteral("http://localhost:%1/JobSync/KorlidenJB.WSDL?elsewhere=1").arg(port)},
        {"another address", QStringLiteral("http://127.0.0.2:%1/JobSync/KorlidenJB.WSDL?elsewhere=1").arg(port)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRecords();
        service.injectFault(QStringLiteral("WSDL"), SyncFault::redirect(c.location));
        const Com::ComError error = errorOf([&] { httpGet(withCredentials, ConnectorSettings{}); });
        EXPECT_EQ(error.number(), ErrRedirect);
        EXPECT_TRUE(error.description().contains(c.location)) << error.description().toStdString();
        EXPECT_FALSE(error.description().contains(QStringLiteral("secret")));
        EXPECT_EQ(service.wsdlRequests().size(), 1);
    }
}
