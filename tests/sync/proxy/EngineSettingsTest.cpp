/*
 * Runs Engine against a RecordingProxy that ObjFact's override hands out, so the tests can inspect
 * the settings written to the transport, the operation name and the arguments without any network.
 * SetUp installs the override and keeps the latest proxy in a member, TearDown removes it, and
 * each test reads proxy after the call it made. The tests cover WSDL URL completion, the order of
 * written settings, proxy selection by type, replacement and validation of integrated login, and
 * reply unwrapping per operation.
 */
#include "ProxyTestSupport.h"
#include "RecordingProxy.h"

#include "sync/proxy/Engine.h"
#include "sync/proxy/ObjFact.h"
#include "sync/proxy/ProxyCOM.h"
#include "sync/proxy/ProxySOAP.h"
#include "sync/proxy/modFnc.h"

#include <gtest/gtest.h>

using namespace Dulverin;

namespace {

class EngineSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearUserSettings();
        // Every engine call that reaches the factory gets a new proxy, so proxy refers to the one
        // used by the latest such call; it stays null if a call fails before asking.
        ObjFact::setOverride([this](const QString &) {
            proxy = std::make_shared<RecordingProxy>();
            return proxy;
        });
    }
    void TearDown() override
    {
        // An empty function removes the override so that later tests get real proxies.
        ObjFact::setOverride({});
        clearUserSettings();
    }

    Engine engine;
    std::shared_ptr<RecordingProxy> proxy;
};

} // namespace

TEST_F(EngineSettings, CompletesTheWsdlUrlOnTheTransportAndSendsTheUrlAsServerId)
{
    // A URL not ending in ".wsdl" in any letter case gets "/JobSync/KorlidenJB.WSDL" with a single
    // slash, whether or not one was given; "abcde" and the empty string are left unchanged, while
    // "abcdef" is extended.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("http://h"), QStringLiteral("http://h/JobSync/KorlidenJB.WSDL")},
        {QStringLiteral("http://h/"), QStringLiteral("http://h/JobSync/KorlidenJB.WSDL")},
        {QStringLiteral("http://h/a.wsdl"), QStringLiteral("http://h/a.wsdl")},
        {QStringLiteral("http://h/A.WSDL"), QStringLiteral("http://h/A.WSDL")},
        {QStringLiteral("abcdef"), QStringLiteral("abcdef/JobSync/KorlidenJB.WSDL")},
        {QStringLiteral("abcde"), QStringLiteral("abcde")},
        {QString(), QString()},
    };
    for (const auto &[url, completed] : cases) {
        SCOPED_TRACE(url.toStdString());
        engine.setPubPxySOAPWsdlUrl(url);
        engine.JobAdd(QStringLiteral("u"), QStringLiteral("p"), 5, QStringLiteral("SENSOR"),
                      QStringLiteral("d"), QStringLiteral("<Job/>"));
        EXPECT_EQ(proxy->pubPxySOAPWsdlUrl().toString(), completed);
        // The last argument is pServerId and carries the URL exactly as the caller gave it; the
        // engine's own property also keeps that uncompleted value.
        EXPECT_EQ(proxy->arguments.last().toString(), url);
        EXPECT_EQ(engine.pubPxySOAPWsdlUrl(), url);
    }
}

// Class and service name are first written empty, the engine's values, and then with the defaults,
// and the WSDL URL passes through its raw, slash-added and completed forms. The defaults go only
// to the transport, and the engine's own properties stay empty.
TEST_F(EngineSettings, WritesEverySettingInOrderWithTheDefaultsOnTheTransportOnly)
{
    engine.setPubPxySOAPWsdlUrl(QStringLiteral("http://h"));
    engine.setPubPxySOAPTimeOut(2.5);
    engine.setPubPxySOAPUseSSL(true);
    engine.setPubPxySOAPProxyPassword(QStringLiteral("pw"));
    engine.JobGetAll(QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_EQ(proxy->writes,
              (QStringList{QStringLiteral("pubPxySOAPClass="), QStringLiteral("pubPxySOAPClass=Engine"),
                           QStringLiteral("pubPxySOAPServiceName="),
                           QStringLiteral("pubPxySOAPServiceName=KorlidenJB"),
                           QStringLiteral("pubPxySOAPWsdlUrl=http://h"),
                           QStringLiteral("pubPxySOAPWsdlUrl=http://h/"),
                           QStringLiteral("pubPxySOAPWsdlUrl=http://h/JobSync/KorlidenJB.WSDL"),
                           QStringLiteral("pubPxyCOMServerId="), QStringLiteral("pubPxySOAPUseProxy=false"),
                           QStringLiteral("pubPxySOAPUseSSL=true"), QStringLiteral("pubPxySOAPProxyServer="),
                           QStringLiteral("pubPxySOAPProxyPort="), QStringLiteral("pubPxySOAPProxyUser="),
                           QStringLiteral("pubPxySOAPProxyPassword=pw"),
                           QStringLiteral("pubPxySOAPTimeOut=2.5")}));
    EXPECT_EQ(engine.pubPxySOAPClass(), QString());
    EXPECT_EQ(engine.pubPxySOAPServiceName(), QString());

    // A class of one space counts as set: it is written as given, and no default write follows,
    // since the very next write is the service name.
    engine.setPubPxySOAPClass(QStringLiteral(" "));
    engine.JobGetAll(QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_EQ(proxy->writes.first(), QStringLiteral("pubPxySOAPClass= "));
    EXPECT_EQ(proxy->writes.at(1), QStringLiteral("pubPxySOAPServiceName="));
}

// Only the whole word "SOAP", in any letter case, gives ProxySOAP; anything else, even with spaces
// around it or extra letters, gives ProxyCOM.
TEST(ObjFact, SoapInAnyLetterCaseSelectsSoapAndAnythingElseCom)
{
    ObjFact factory;
    for (const char *type : {"SOAP", "soap", "Soap"})
        EXPECT_NE(dynamic_cast<ProxySOAP *>(factory.GetProxyType(QString::fromLatin1(type)).get()), nullptr)
            << type;
    for (const char *type : {"COM", "", " SOAP", "SOAP ", "SOAPX"})
        EXPECT_NE(dynamic_cast<ProxyCOM *>(factory.GetProxyType(QString::fromLatin1(type)).get()), nullptr)
            << type;
    EXPECT_EQ(Engine().pubPxyType(), QString());
}

// IntegratedLogin counts as on for "1", "-1", "True" and "true", and as off for "0", "False" or a
// missing setting. When it is on, the user argument becomes the logon name and the password
// argument becomes the token.
TEST_F(EngineSettings, IntegratedLoginReplacesTheCredentialsOfEveryCall)
{
    const QString logon = modFnc::APIUserNameGet();
    // The logon name must not be empty and must be at most 99 characters long.
    ASSERT_FALSE(logon.isEmpty());
    EXPECT_LE(logon.size(), 99);
    writeUserSetting(QStringLiteral("IntegratedLoginToken"), Token);
    struct Case {
        const char *setting; // nullptr: missing
        bool on;
    };
    for (const Case &c : {Case{"1", true}, Case{"-1", true}, Case{"True", true}, Case{"true", true},
                          Case{"0", false}, Case{"False", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.setting ? c.setting : "missing");
        // Each round clears settings so that the previous case's IntegratedLogin value does not
        // carry over, then writes the token again.
        clearUserSettings();
        writeUserSetting(QStringLiteral("IntegratedLoginToken"), Token);
        if (c.setting)
            writeUserSetting(QStringLiteral("IntegratedLogin"), QString::fromLatin1(c.setting));
        engine.Connect(QStringLiteral("caller"), QStringLiteral("callers-pw"));
        EXPECT_EQ(proxy->arguments.at(0).toString(), c.on ? logon : QStringLiteral("caller"));
        EXPECT_EQ(proxy->arguments.at(1).toString(), c.on ? Token : QStringLiteral("callers-pw"));
    }
}

// An IntegratedLogin value that cannot be read fails with 13 before any proxy is created, so
// nothing is sent.
TEST_F(EngineSettings, BadIntegratedLoginSettingsFailEveryCall)
{
    writeUserSetting(QStringLiteral("IntegratedLogin"), QStringLiteral("abc"));
    const Com::ComError word = errorOf([&] { engine.JobDel(QStringLiteral("u"), QStringLiteral("p"), 1); });
    EXPECT_EQ(word.number(), 13);
    EXPECT_TRUE(word.source().endsWith(QStringLiteral(" Engine.ValidateIntegratedLogin()  Engine.JobDel() ")))
        << word.source().toStdString();
    EXPECT_EQ(proxy, nullptr);

    // On, but no usable token: the call fails instead of sending an empty or broken secret.
    for (const char *token : {"", "0f8fad5b-d9cb-469f-a165-70867728950e", "{0F8FAD5B-D9CB-469F-A165-70867728950E}"}) {
        SCOPED_TRACE(token);
        clearUserSettings();
        writeUserSetting(QStringLiteral("IntegratedLogin"), QStringLiteral("1"));
        if (*token)
            writeUserSetting(QStringLiteral("IntegratedLoginToken"), QString::fromLatin1(token));
        const Com::ComError error = errorOf([&] { engine.Connect(QStringLiteral("u"), QStringLiteral("p")); });
        EXPECT_EQ(error.number(), 5);
        EXPECT_TRUE(error.description().contains(QStringLiteral("IntegratedLoginToken")));
        EXPECT_FALSE(*token && error.description().contains(QString::fromLatin1(token)));
        EXPECT_EQ(error.source(), QStringLiteral("Dulverin Engine.ValidateIntegratedLogin()  Engine.Connect() "));
        EXPECT_EQ(proxy, nullptr);
    }
}

// The id operations unwrap the reply to an integer, 7 here; CatGetNewCatId goes out as
// CatalogGetNewCatId; a DisConnect with one argument sends an empty password.
TEST_F(EngineSettings, RepliesUnwrapPerOperation)
{
    EXPECT_EQ(engine.JobGetNewJobId(QStringLiteral("u"), QStringLiteral("p")), 7);
    EXPECT_EQ(proxy->operation, QStringLiteral("JobGetNewJobId"));
    EXPECT_EQ(engine.CatGetNewCatId(QStringLiteral("u"), QStringLiteral("p")), 7);
    EXPECT_EQ(proxy->operation, QStringLiteral("CatalogGetNewCatId"));

    engine.DisConnect(QStringLiteral("u"));
    EXPECT_EQ(proxy->operation, QStringLiteral("DisConnect"));
    EXPECT_EQ(proxy->arguments, (QVariantList{QStringLiteral("u"), QString()}));

    // Swapping the override lets this proxy return an empty ReturnValue, which the id operation
    // rejects with 13, raised by the engine alone.
    ObjFact::setOverride([this](const QString &) {
        proxy = std::make_shared<RecordingProxy>();
        proxy->reply = QStringLiteral("<FncReturn><ReturnValue></ReturnValue></FncReturn>");
        return proxy;
    });
    const Com::ComError empty = errorOf([&] { engine.JobGetNewJobId(QStringLiteral("u"), QStringLiteral("p")); });
    EXPECT_EQ(empty.number(), 13);
    EXPECT_EQ(empty.source(), QStringLiteral("Dulverin Engine.JobGetNewJobId() "));

    // An Errors envelope fills every field: the number, the description with the Last Dll Error
    // suffix, the source followed by the local unwrapping trail, the help file and the help
    // context.
    ObjFact::setOverride([this](const QString &) {
        proxy = std::make_shared<RecordingProxy>();
        proxy->reply = QStringLiteral(
            "<FncReturn><Errors><E><Number>77</Number><Description>No</Description>"
            "<Source>Srv</Source><HelpFile>h</HelpFile><HelpContext>3</HelpContext>"
            "<LastDllError>0</LastDllError></E></Errors></FncReturn>");
        return proxy;
    });
    const Com::ComError server = errorOf([&] { engine.JobDel(QStringLiteral("u"), QStringLiteral("p"), 1); });
    EXPECT_EQ(server.number(), 77);
    EXPECT_EQ(server.description(), QStringLiteral("No\r\n Last Dll Error : 0"));
    EXPECT_EQ(server.source(), QStringLiteral("Srv ---  xmlFncReturn.fncReturnGetReturnValue()  "
                                              "xmlFncReturn.fncReturnGetReturnValueFromString()  "
                                              "Engine.JobDel() "));
    EXPECT_EQ(server.helpFile(), QStringLiteral("h"));
    EXPECT_EQ(server.helpContext(), 3);
}
