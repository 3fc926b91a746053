/*
 * Checks how the engine drives its two transports by swapping their COM-created objects in
 * Com::Registry for recorders. The SOAP tests register a client under MSSOAP.SoapClient that logs
 * each property write, the init call and each invoke as text into the fixture's log, then compare
 * the exact sequence. The COM tests register a server under Nemmerlin.Engine that records member
 * names and argument values and counts how often it is created. Other tests call ProxyCOM and
 * ProxySOAP directly, checking the error number, the description and the source trail each layer
 * adds when creation fails, and how the setters keep or convert values.
 */
#include "ProxyTestSupport.h"

#include "platform/com/Registry.h"
#include "platform/soap/Registration.h"
#include "platform/soap/SoapClient.h"
#include "sync/proxy/Engine.h"
#include "sync/proxy/ProxyCOM.h"
#include "sync/proxy/ProxySOAP.h"
#include "sync/proxy/SyncComServer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Dulverin;

namespace {

// Every fake answers with this; the tests expect ReturnValue 5 back, as the text "5" from
// JobGetAll and as the number 5 from the new-id calls.
const QString Reply = QStringLiteral("<FncReturn><ReturnValue>5</ReturnValue></FncReturn>");

// Tags a value with its type so the log pins types as well as text: QVariant(300000) gives
// "300000:int", 2.5 gives "2.5:double", true gives "true:bool", and any other type, a QString
// "3128" or an invalid variant included, falls to "text".
QString describe(const QVariant &v)
{
    const char *kind = v.typeId() == QMetaType::Int      ? "int"
                       : v.typeId() == QMetaType::Double ? "double"
                       : v.typeId() == QMetaType::Bool   ? "bool"
                                                         : "text";
    return v.toString() + QLatin1Char(':') + QString::fromLatin1(kind);
}

// A SOAP client that records every member called on it, in order.
class RecordingSoapClient : public Soap::SoapClient {
public:
    // Holds a reference to the fixture's log, so every client the factory makes writes into the
    // same list and must not outlive the fixture.
    explicit RecordingSoapClient(QStringList &log) : m_log(log) {}
    QVariant ClientProperty(const QString &) const override { return {}; }
    void setClientProperty(const QString &name, const QVariant &value) override
    {
        m_log.append(QStringLiteral("ClientProperty ") + name + QLatin1Char('=') + describe(value));
    }
    void mssoapinit(const QString &url, const QString &service, const QString &port) override
    {
        m_log.append(QStringLiteral("mssoapinit ") + url + QLatin1Char('|') + service + QLatin1Char('|') + port);
    }
    QVariant ConnectorProperty(const QString &) const override { return {}; }
    void setConnectorProperty(const QString &name, const QVariant &value) override
    {
        m_log.append(QStringLiteral("ConnectorProperty ") + name + QLatin1Char('=') + describe(value));
    }
    QVariant invoke(const QString &operation, const QVariantList &arguments) override
    {
        QStringList args;
        for (const QVariant &a : arguments)
            args.append(describe(a));
        m_log.append(QStringLiteral("invoke ") + operation + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'));
        return Reply;
    }

private:
    QStringList &m_log;
};

class SoapTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each time the engine creates an MSSOAP.SoapClient it gets a new recorder bound to this
        // fixture's log.
        Com::Registry::add<Soap::SoapClient>(QStringLiteral("MSSOAP.SoapClient"),
                                             [this] { return std::make_shared<RecordingSoapClient>(log); });
        engine.setPubPxyType(QStringLiteral("SOAP"));
    }
    // Runs the SOAP registration again, because SetUp replaced the MSSOAP.SoapClient factory and
    // one test removes it.
    void TearDown() override { Soap::registerAll(); }

    QStringList log;
    // One engine per test, shared by all cases of the table below, so each case must rewrite every
    // setting it depends on.
    Engine engine;
};

} // namespace

TEST_F(SoapTransport, SetsUpTheClientFromTheSettingsInOrder)
{
    struct Case {
        const char *url;
        double timeOut;
        bool ssl;
        bool proxy;
        QStringList proxyTexts; // server, port, user, password
        QStringList expected;   // before mssoapinit
        bool serverHttpRequest;
    };
    const QStringList none = {QString(), QString(), QString(), QString()};
    const QStringList all = {QStringLiteral("px"), QStringLiteral("3128"), QStringLiteral("pu"), QStringLiteral("ppw")};
    // The cases expect: a timeout of 0 or below sent as the int 300000, a positive one passed on
    // as a double; UseSSL and UseProxy only when true; proxy texts only with UseProxy set and only
    // when non-empty, in name order Password, Port, Server, User, all as text; ServerHTTPRequest
    // for URLs holding lower-case "https:", even inside the path, but not for "HTTPS:".
    const QList<Case> cases = {
        {"http://h/s.WSDL", 0, false, false, all, {QStringLiteral("ConnectorProperty Timeout=300000:int")}, false},
        {"https://h/s.WSDL", 1, false, false, none, {QStringLiteral("ConnectorProperty Timeout=1:double")}, true},
        {"HTTPS://h/s.WSDL", -5, true, false, none,
         {QStringLiteral("ConnectorProperty Timeout=300000:int"), QStringLiteral("ConnectorProperty UseSSL=true:bool")}, false},
        {"http://h/https:/s.WSDL", 2.5, false, true, none,
         {QStringLiteral("ConnectorProperty Timeout=2.5:double"), QStringLiteral("ConnectorProperty UseProxy=true:bool")}, true},
        {"http://h/s.WSDL", 0, false, true, {QStringLiteral("px"), QStringLiteral("3128"), QString(), QString()},
         {QStringLiteral("ConnectorProperty Timeout=300000:int"), QStringLiteral("ConnectorProperty UseProxy=true:bool"),
          QStringLiteral("ConnectorProperty ProxyPort=3128:text"), QStringLiteral("ConnectorProperty ProxyServer=px:text")},
         false},
        {"http://h/s.WSDL", 0, false, true, all,
         {QStringLiteral("ConnectorProperty Timeout=300000:int"), QStringLiteral("ConnectorProperty UseProxy=true:bool"),
          QStringLiteral("ConnectorProperty ProxyPassword=ppw:text"), QStringLiteral("ConnectorProperty ProxyPort=3128:text"),
          QStringLiteral("ConnectorProperty ProxyServer=px:text"), QStringLiteral("ConnectorProperty ProxyUser=pu:text")},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        // The log persists across cases, so it is emptied here, and all eight settings are
        // rewritten below before each run.
        log.clear();
        engine.setPubPxySOAPWsdlUrl(QString::fromLatin1(c.url));
        engine.setPubPxySOAPTimeOut(c.timeOut);
        engine.setPubPxySOAPUseSSL(c.ssl);
        engine.setPubPxySOAPUseProxy(c.proxy);
        engine.setPubPxySOAPProxyServer(c.proxyTexts.at(0));
        engine.setPubPxySOAPProxyPort(c.proxyTexts.at(1));
        engine.setPubPxySOAPProxyUser(c.proxyTexts.at(2));
        engine.setPubPxySOAPProxyPassword(c.proxyTexts.at(3));
        // JobGetAll triggers creating and setting up the client, and its reply comes back
        // unwrapped to "5".
        EXPECT_EQ(engine.JobGetAll(QStringLiteral("u"), QStringLiteral("p")), QStringLiteral("5"));
        QStringList expected;
        // The ClientProperty line, when present, comes before every ConnectorProperty line.
        if (c.serverHttpRequest)
            expected.append(QStringLiteral("ClientProperty ServerHTTPRequest=true:bool"));
        expected.append(c.expected);
        // With no class set, service and port default to KorlidenJB and EngineSoapPort, and each
        // of these .WSDL URLs reaches mssoapinit unchanged.
        expected.append(QStringLiteral("mssoapinit ") + QString::fromLatin1(c.url) + QStringLiteral("|KorlidenJB|EngineSoapPort"));
        expected.append(QStringLiteral("invoke JobGetAll(u:text,p:text,") + QString::fromLatin1(c.url) + QStringLiteral(":text)"));
        EXPECT_EQ(log, expected);
    }
}

TEST_F(SoapTransport, SendsEachOperationsArgumentsUnderItsServiceName)
{
    // A bare host URL, unlike the .WSDL URLs above, is expanded to the wsdl path below, and the
    // class C turns the port into CSoapPort.
    engine.setPubPxySOAPWsdlUrl(QStringLiteral("http://h"));
    engine.setPubPxySOAPClass(QStringLiteral("C"));
    const QString wsdl = QStringLiteral("http://h/JobSync/KorlidenJB.WSDL");
    engine.JobAdd(QStringLiteral("u"), QStringLiteral("p"), 3, QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("<Job/>"));
    engine.CatalogUpdate(QStringLiteral("u"), QStringLiteral("p"), 4, QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("<C/>"));
    engine.CatalogGetOne(QStringLiteral("u"), QStringLiteral("p"), 4);
    engine.CatGetNewCatId(QStringLiteral("u"), QStringLiteral("p"));
    // Each operation also logs setup lines, so only the invoke lines are compared.
    const QStringList calls = log.filter(QStringLiteral("invoke "));
    EXPECT_EQ(calls, (QStringList{
                         QStringLiteral("invoke JobAdd(u:text,p:text,3:int,T:text,D:text,<Job/>:text,http://h:text)"),
                         QStringLiteral("invoke CatalogUpdate(u:text,p:text,4:int,T:text,D:text,<C/>:text,http://h:text)"),
                         QStringLiteral("invoke CatalogGetOne(u:text,p:text,4:int,") + wsdl + QStringLiteral(":text)"),
                         QStringLiteral("invoke CatalogGetNewCatId(u:text,p:text)")}));
    EXPECT_TRUE(log.contains(QStringLiteral("mssoapinit ") + wsdl + QStringLiteral("|KorlidenJB|CSoapPort")));
}

TEST_F(SoapTransport, ClientThatCannotBeCreatedGivesTheFiveLineError)
{
    // With the factory gone, creating MSSOAP.SoapClient fails, so the first operation raises the
    // creation error.
    Com::Registry::remove(QStringLiteral("MSSOAP.SoapClient"));
    engine.setPubPxySOAPWsdlUrl(QStringLiteral("http://h"));
    const Com::ComError e = errorOf([&] {
        engine.CatalogAdd(QStringLiteral("u"), QStringLiteral("p"), 1, QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("<C/>"));
    });
    // The description holds the class, the expanded WSDL URL, the service name and the port name
    // on lines split by CR LF; the last line is labelled Class but carries the port name.
    EXPECT_EQ(e.number(), 429);
    EXPECT_EQ(e.description(), QStringLiteral("ActiveX component can't create object\r\n Class : MSSOAP.SoapClient\r\n"
                                              "WdslUrl : http://h/JobSync/KorlidenJB.WSDL\r\nServiceName : KorlidenJB\r\n"
                                              "Class : EngineSoapPort"));
    // The trail runs from CreateObject outward to Engine, each label wrapped in single spaces;
    // only its end is checked, and the full text is printed on failure.
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(" modFnc.CreateObject()  modFnc.SOAPObjectGetOne()  "
                                                   "ProxySOAP.Proxy_CatalogAdd()  Engine.CatalogAdd() ")))
        << e.source().toStdString();
}

namespace {

// One recorded COM call: the member name and copies of the argument values, taken before the fake
// alters them.
struct ComCall {
    QString member;
    QVariantList arguments;
};

// A stand-in for the service's COM server: records its calls and scribbles on its by-reference
// arguments, which must stay the transport's own copies.
class FakeComServer : public SyncComServer {
public:
    // Writes into the fixture's list, which must outlive every server the factory hands out.
    explicit FakeComServer(QList<ComCall> &calls) : m_calls(calls) {}

    // Takes args by value, so the recorded list is a snapshot, then returns the shared Reply.
    QVariant record(const char *member, QVariantList args)
    {
        m_calls.append({QString::fromLatin1(member), std::move(args)});
        return Reply;
    }
    QVariant JobAdd(QString &u, QString &p, qint32 &id, QString &t, QString &d, QVariant &def, QString &s) override
    {
        auto r = record("JobAdd", {u, p, id, t, d, def, s});
        // Overwrites every by-reference argument after recording; had the transport passed the
        // caller's own objects, the caller's strings and id would change, which the tests detect.
        u = p = t = d = s = QStringLiteral("scribbled");
        id = -1;
        return r;
    }
    QVariant JobDel(QString &u, QString &p, qint32 &id) override { return record("JobDel", {u, p, id}); }
    QVariant CatalogDel(QString &u, QString &p, qint32 &id) override { return record("CatalogDel", {u, p, id}); }
    // The get-all and get-one members take one more by-value argument after the credentials and
    // id; the tests expect it to be an invalid variant.
    QVariant JobGetAll(QString &u, QString &p, QVariant last) override { return record("JobGetAll", {u, p, last}); }
    QVariant CatalogGetAll(QString &u, QString &p, QVariant last) override { return record("CatalogGetAll", {u, p, last}); }
    QVariant JobGetOne(QString &u, QString &p, qint32 &id, QVariant last) override { return record("JobGetOne", {u, p, id, last}); }
    QVariant CatalogGetOne(QString &u, QString &p, qint32 &id, QVariant last) override { return record("CatalogGetOne", {u, p, id, last}); }
    QVariant JobUpdate(QString &u, QString &p, qint32 &id, QString &t, QString &d, QString &def, QString &s) override
    {
        return record("JobUpdate", {u, p, id, t, d, def, s});
    }
    QVariant CatalogUpdate(QString &u, QString &p, qint32 &id, QString &t, QString &d, QString &def, QString &s) override
    {
        return record("CatalogUpdate", {u, p, id, t, d, def, s});
    }
    QVariant CatalogGetNewCatId(QString &u, QString &p) override { return record("CatalogGetNewCatId", {u, p}); }
    QVariant JobGetNewJobId(QString &u, QString &p) override { return record("JobGetNewJobId", {u, p}); }
    QVariant Connect(QString &u, QString &p) override { return record("Connect", {u, p}); }
    QVariant DisConnect(QString &u, QString &p) override { return record("DisConnect", {u, p}); }
    QVariant OrganizationsGetAll(QString &u, QString &p) override { return record("OrganizationsGetAll", {u, p}); }
    QVariant CatalogAdd(QString &u, QString &p, qint32 &id, QString &t, QString &d, QVariant &def, QString &s) override
    {
        return record("CatalogAdd", {u, p, id, t, d, def, s});
    }

private:
    QList<ComCall> &m_calls;
};

class ComTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counting creations lets a test check that a new server is made for each operation.
        Com::Registry::add<SyncComServer>(QStringLiteral("Nemmerlin.Engine"), [this] {
            ++created;
            return std::make_shared<FakeComServer>(calls);
        });
        // The WSDL URL is set because the create and update members are expected to receive its
        // value as their last argument.
        engine.setPubPxyType(QStringLiteral("COM"));
        engine.setPubPxySOAPWsdlUrl(QStringLiteral("http://h"));
        engine.setPubPxyCOMServerId(QStringLiteral("far-away"));
    }
    void TearDown() override { Com::Registry::remove(QStringLiteral("Nemmerlin.Engine")); }

    QList<ComCall> calls;
    int created = 0;
    Engine engine;
};

} // namespace

TEST_F(ComTransport, CallsEachMemberByNameWithTheOperationsArguments)
{
    const QString u = QStringLiteral("u"), p = QStringLiteral("p"), t = QStringLiteral("T"), d = QStringLiteral("D");
    engine.JobAdd(u, p, 1, t, d, QStringLiteral("<Job/>"));
    engine.JobDel(u, p, 2);
    // JobGetAll returns Reply unwrapped to the text "5", while the new-id members below return the
    // number 5.
    EXPECT_EQ(engine.JobGetAll(u, p), QStringLiteral("5"));
    engine.JobGetOne(u, p, 3);
    engine.JobUpdate(u, p, 4, t, d, QStringLiteral("<Job/>"));
    EXPECT_EQ(engine.JobGetNewJobId(u, p), 5);
    engine.Connect(u, p);
    engine.DisConnect(u, p);
    engine.OrganizationsGetAll(u, p);
    engine.CatalogAdd(u, p, 6, t, d, QStringLiteral("<C/>"));
    engine.CatalogDel(u, p, 7);
    engine.CatalogGetAll(u, p);
    EXPECT_EQ(engine.CatGetNewCatId(u, p), 5);
    engine.CatalogGetOne(u, p, 8);
    engine.CatalogUpdate(u, p, 9, t, d, QStringLiteral("<C/>"));

    const QList<std::pair<QString, QVariantList>> expected = {
        {QStringLiteral("JobAdd"), {u, p, 1, t, d, QStringLiteral("<Job/>"), QStringLiteral("http://h")}},
        {QStringLiteral("JobDel"), {u, p, 2}},
        {QStringLiteral("JobGetAll"), {u, p, QVariant()}},
        {QStringLiteral("JobGetOne"), {u, p, 3, QVariant()}},
        {QStringLiteral("JobUpdate"), {u, p, 4, t, d, QStringLiteral("<Job/>"), QStringLiteral("http://h")}},
        {QStringLiteral("JobGetNewJobId"), {u, p}},
        {QStringLiteral("Connect"), {u, p}},
        {QStringLiteral("DisConnect"), {u, p}},
        {QStringLiteral("OrganizationsGetAll"), {u, p}},
        {QStringLiteral("CatalogAdd"), {u, p, 6, t, d, QStringLiteral("<C/>"), QStringLiteral("http://h")}},
        {QStringLiteral("CatalogDel"), {u, p, 7}},
        {QStringLiteral("CatalogGetAll"), {u, p, QVariant()}},
        {QStringLiteral("CatalogGetNewCatId"), {u, p}},
        {QStringLiteral("CatalogGetOne"), {u, p, 8, QVariant()}},
        {QStringLiteral("CatalogUpdate"), {u, p, 9, t, d, QStringLiteral("<C/>"), QStringLiteral("http://h")}},
    };
    // Asserted first so the loop's at() calls stay in range when calls are missing or extra.
    ASSERT_EQ(calls.size(), expected.size());
    for (qsizetype i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected.at(i).first.toStdString());
        EXPECT_EQ(calls.at(i).member, expected.at(i).first);
        EXPECT_EQ(calls.at(i).arguments, expected.at(i).second);
    }
    // Call 2 is JobGetAll; this pins its trailing argument as an invalid variant, not merely one
    // that compares equal to it.
    EXPECT_FALSE(calls.at(2).arguments.last().isValid());
    // Fifteen creations for fifteen operations: no server object is reused between calls.
    EXPECT_EQ(created, 15);
    // JobAdd's fake scribbled on its by-reference arguments, so an unchanged u shows the transport
    // passed copies.
    EXPECT_EQ(u, QStringLiteral("u"));
}

TEST(ProxyCOM, KeepsNoSettingsAndCopiesItsArguments)
{
    // Used without an engine or a fixture, so this test registers and removes the server factory
    // itself.
    ProxyCOM proxy;
    proxy.setPubPxySOAPWsdlUrl(QStringLiteral("http://h"));
    proxy.setPubPxySOAPTimeOut(5.0);
    proxy.setPubPxyCOMServerId(QStringLiteral("x"));
    // ProxyCOM discards these settings; each getter returns an invalid variant after its setter.
    EXPECT_FALSE(proxy.pubPxySOAPWsdlUrl().isValid());
    EXPECT_FALSE(proxy.pubPxySOAPTimeOut().isValid());
    EXPECT_FALSE(proxy.pubPxyCOMServerId().isValid());

    QList<ComCall> calls;
    Com::Registry::add<SyncComServer>(QStringLiteral("Nemmerlin.Engine"),
                                      [&calls] { return std::make_shared<FakeComServer>(calls); });
    const QString user = QStringLiteral("u");
    const QVariant definition = QStringLiteral("<Job/>");
    proxy.JobAdd(user, user, 1, user, user, definition, user);
    proxy.JobAdd(user, user, 1, user, user, definition, user);
    // The first call's fake overwrote its by-reference arguments, so equal recordings show the
    // second call got fresh copies of user and definition.
    EXPECT_EQ(calls.at(1).arguments, calls.at(0).arguments);
    Com::Registry::remove(QStringLiteral("Nemmerlin.Engine"));
}

TEST_F(ComTransport, ServerThatCannotBeCreatedNamesItsClass)
{
    Com::Registry::remove(QStringLiteral("Nemmerlin.Engine"));
    const Com::ComError e = errorOf([&] { engine.Connect(QStringLiteral("u"), QStringLiteral("p")); });
    EXPECT_EQ(e.number(), 429);
    // Only the last line of the description is checked: it names the class that could not be
    // created.
    EXPECT_TRUE(e.description().endsWith(QStringLiteral("\r\n Class : Nemmerlin.Engine")));
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(" modFnc.CreateObject()  ProxyCOM.Proxy_Connect()  Engine.Connect() ")))
        << e.source().toStdString();
}

// Every operation names itself in the error trail, after the server object's creation.
TEST(ProxyCOM, EachOperationAppendsItsOwnLabel)
{
    // Nothing here registers Nemmerlin.Engine, and each operation is expected to fail with 429 at
    // server creation.
    ProxyCOM proxy;
    const QString u = QStringLiteral("u");
    const QList<std::pair<const char *, std::function<void()>>> operations = {
        {"JobAdd", [&] { proxy.JobAdd(u, u, 1, u, u, u, u); }},
        {"JobDel", [&] { proxy.JobDel(u, u, 1); }},
        {"CatalogDel", [&] { proxy.CatalogDel(u, u, 1); }},
        {"JobGetAll", [&] { proxy.JobGetAll(u, u); }},
        {"CatalogGetAll", [&] { proxy.CatalogGetAll(u, u); }},
        {"JobGetOne", [&] { proxy.JobGetOne(u, u, 1); }},
        {"CatalogGetOne", [&] { proxy.CatalogGetOne(u, u, 1); }},
        {"JobUpdate", [&] { proxy.JobUpdate(u, u, 1, u, u, u, u); }},
        {"CatalogUpdate", [&] { proxy.CatalogUpdate(u, u, 1, u, u, u, u); }},
        {"CatalogGetNewCatId", [&] { proxy.CatalogGetNewCatId(u, u); }},
        {"JobGetNewJobId", [&] { proxy.JobGetNewJobId(u, u); }},
        {"Connect", [&] { proxy.Connect(u, u); }},
        {"DisConnect", [&] { proxy.DisConnect(u, u); }},
        {"OrganizationsGetAll", [&] { proxy.OrganizationsGetAll(u, u); }},
        {"CatalogAdd", [&] { proxy.CatalogAdd(u, u, 1, u, u, u, u); }},
    };
    for (const auto &[name, operation] : operations) {
        SCOPED_TRACE(name);
        const Com::ComError e = errorOf(operation);
        EXPECT_EQ(e.number(), 429);
        // Called on ProxyCOM directly, so the trail ends with the proxy's own Proxy_ label and no
        // Engine label; %1 takes the operation name.
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" modFnc.CreateObject()  ProxyCOM.Proxy_%1() ").arg(QLatin1String(name))))
            << e.source().toStdString();
    }
}

TEST(ProxySOAP, SettersConvertAndTheComServerIdIsNotKept)
{
    // ProxySOAP converts values on write: "-1" becomes true, " 2.5 " is trimmed to the double 2.5,
    // and the int 8080 is stored as the text "8080".
    ProxySOAP proxy;
    proxy.setPubPxyCOMServerId(QStringLiteral("x"));
    EXPECT_FALSE(proxy.pubPxyCOMServerId().isValid());
    proxy.setPubPxySOAPUseSSL(QStringLiteral("-1"));
    EXPECT_EQ(proxy.pubPxySOAPUseSSL(), QVariant(true));
    proxy.setPubPxySOAPTimeOut(QStringLiteral(" 2.5 "));
    EXPECT_EQ(proxy.pubPxySOAPTimeOut(), QVariant(2.5));
    proxy.setPubPxySOAPProxyPort(8080);
    EXPECT_EQ(proxy.pubPxySOAPProxyPort(), QVariant(QStringLiteral("8080")));
    // Text that cannot become a flag or a number raises error 13 with the source Dulverin instead
    // of being stored.
    const Com::ComError flag = errorOf([&] { proxy.setPubPxySOAPUseProxy(QStringLiteral("abc")); });
    EXPECT_EQ(flag.number(), 13);
    EXPECT_EQ(flag.source(), QStringLiteral("Dulverin"));
    EXPECT_EQ(errorOf([&] { proxy.setPubPxySOAPTimeOut(QStringLiteral("soon")); }).number(), 13);
}
