/*
 * Drives cSynchronize end to end against a local SyncService. SetUp registers the classes,
 * replaces the Dulverin.Engine factory with a NotingEngine that records each proxy property the
 * client sets, and gives the client the service's URL and credentials; TearDown puts the plain
 * engine back. Connect reads the Connection element from a settings file in a temporary folder.
 * The tests then check the service's recorded requests, the noted properties and the error state
 * the client keeps. Failures reach the test only through ExistsErrors and the three error getters,
 * and the next successful call clears them.
 */
#include "ClientTestSupport.h"

#include "platform/com/Registry.h"
#include "platform/outside/Encode.h"
#include "settings/cSettings.h"
#include "sync/client/Registration.h"
#include "sync/client/cConnectionSettings.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncCatalogs.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncJobs.h"
#include "sync/client/cSyncOrganization.h"
#include "sync/client/cSyncOrganizations.h"
#include "sync/client/cSyncUser.h"
#include "sync/client/cSynchronize.h"
#include "sync/proxy/Engine.h"
#include "tests/support/SyncService.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace Gorstel;
using TestSupport::SyncFault;
using TestSupport::SyncService;

namespace {

// The real server proxy, noting every property the client sets on it.
class NotingEngine : public Dulverin::Engine {
public:
    // The notes list is shared with the fixture, so the test can read what the client set on an
    // engine it never holds.
    explicit NotingEngine(std::shared_ptr<QStringList> notes) : m_notes(std::move(notes)) {}

    // Each setter notes "Name=value" and then passes the value on to the real engine, so the
    // connection behaves as it would without the notes.
    void setPubPxyType(const QString &v) override { note("Type", v); Engine::setPubPxyType(v); }
    void setPubPxySOAPWsdlUrl(const QString &v) override { note("WsdlUrl", v); Engine::setPubPxySOAPWsdlUrl(v); }
    void setPubPxySOAPServiceName(const QString &v) override { note("ServiceName", v); Engine::setPubPxySOAPServiceName(v); }
    void setPubPxySOAPClass(const QString &v) override { note("Class", v); Engine::setPubPxySOAPClass(v); }
    // Flags are noted as true or false.
    void setPubPxySOAPUseProxy(bool v) override { note("UseProxy", flag(v)); Engine::setPubPxySOAPUseProxy(v); }
    void setPubPxySOAPUseSSL(bool v) override { note("UseSSL", flag(v)); Engine::setPubPxySOAPUseSSL(v); }
    void setPubPxySOAPProxyServer(const QString &v) override { note("ProxyServer", v); Engine::setPubPxySOAPProxyServer(v); }
    void setPubPxySOAPProxyPort(const QString &v) override { note("ProxyPort", v); Engine::setPubPxySOAPProxyPort(v); }
    void setPubPxySOAPProxyUser(const QString &v) override { note("ProxyUser", v); Engine::setPubPxySOAPProxyUser(v); }
    void setPubPxySOAPProxyPassword(const QString &v) override { note("ProxyPassword", v); Engine::setPubPxySOAPProxyPassword(v); }
    // The time-out is noted with no decimals, so the 60 second default arrives as "TimeOut=60000".
    void setPubPxySOAPTimeOut(double v) override { note("TimeOut", QString::number(v, 'f', 0)); Engine::setPubPxySOAPTimeOut(v); }
    void setPubPxyCOMServerId(const QString &v) override { note("COMServerId", v); Engine::setPubPxyCOMServerId(v); }

private:
    static QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    void note(const char *name, const QString &value) { m_notes->append(QLatin1String(name) + QLatin1Char('=') + value); }
    std::shared_ptr<QStringList> m_notes;
};

// The split CDATA keeps ]]> and an ampersand inside the name; GetDefinition must give this exact
// text back.
const QString JobDefinition = QStringLiteral("<Job><Name><![CDATA[Prüfung ]]]]><![CDATA[> & co]]></Name></Job>");
// %1 takes the service URL as the server id, and the single organization is read back after
// listing.
const QString CatalogDefinition = QStringLiteral(
    "<JobCatalog><Synchronize><Servers><Server><ServerId>%1</ServerId><Organizations><Organization>"
    "<OrgId>1</OrgId><UOId>10</UOId><OrgDescription>Head office</OrgDescription></Organization>"
    "</Organizations></Server></Servers></Synchronize></JobCatalog>");

class Synchronize : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gorstel::registerAll();
        // The lambda copies the shared pointer, so every engine the registry makes appends to this
        // fixture's notes.
        Com::Registry::add<Dulverin::Engine>(QStringLiteral("Dulverin.Engine"),
                                             [notes = notes] { return std::make_shared<NotingEngine>(notes); });
        sync.setUrl(service.baseUrl());
        sync.setUsrId(QStringLiteral("demo"));
        sync.setPassword(QStringLiteral("demo"));
    }
    void TearDown() override
    {
        // Restores the plain engine factory so that later tests create engines without notes.
        Com::Registry::add<Dulverin::Engine>(QStringLiteral("Dulverin.Engine"),
                                             [] { return std::make_shared<Dulverin::Engine>(); });
    }

    // Changes the settings file's Connection element as the options dialog does.
    static void changeConnection(const std::function<void(cConnectionSettings &)> &change)
    {
        // Reads the element, applies the change through cConnectionSettings and writes it back, so
        // the file only changes in ways the client's setters allow.
        const Ilbrand::cSettings file;
        cConnectionSettings settings;
        settings.SetConnectionXML(file.GetConnection());
        change(settings);
        file.SetConnection(settings.GetConnectionXML());
    }

    QByteArray settingsFileText() const
    {
        // Reads the settings file the client writes in the temporary folder; a file that cannot be
        // opened gives an empty array.
        QFile file(home.filePath(QStringLiteral("Ilbrand.xml")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void expectError(const QString &number, const QString &sourceEnd) const
    {
        // Checks all three parts of the kept error. The source is matched at its end, where the
        // label of the failing member sits.
        EXPECT_TRUE(sync.ExistsErrors());
        EXPECT_EQ(sync.GetErrorNumber(), number);
        EXPECT_TRUE(sync.GetErrorSource().endsWith(sourceEnd)) << sync.GetErrorSource().toStdString();
    }

    // These members come before sync, so the folder and the service exist while the client is
    // built and are destroyed after it.
    TestSupport::TempSystemFolder home;
    SyncService service;
    std::shared_ptr<QStringList> notes = std::make_shared<QStringList>();
    cSynchronize sync;
};

} // namespace

TEST_F(Synchronize, ConnectsWithTheStoredSettingsAndTheUsersCredentials)
{
    sync.setTimeOut(5); // overwritten by the settings
    ASSERT_TRUE(sync.Connect());
    EXPECT_FALSE(sync.ExistsErrors());
    EXPECT_TRUE(sync.IsConnected());
    // Connect sets five properties in this order. TimeOut is the settings file's 60 seconds in
    // milliseconds, and no proxy values are set when the proxy is off.
    EXPECT_EQ(*notes, (QStringList{QStringLiteral("Type=SOAP"), QStringLiteral("WsdlUrl=") + service.baseUrl(),
                                   QStringLiteral("TimeOut=60000"), QStringLiteral("UseSSL=false"),
                                   QStringLiteral("UseProxy=false")}));
    // TimeOut() answers in seconds.
    EXPECT_EQ(sync.TimeOut(), 60);
    const auto user = sync.GetUserExtendedData();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetUsrId(), QStringLiteral("demo"));
    EXPECT_EQ(user->GetCompleteUserName(), QStringLiteral("User,Demo"));
    EXPECT_EQ(user->GetEMail(), QStringLiteral("demo@example.org"));
    // Connecting is one request, which also brings back the user's data.
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests().at(0).operation, QStringLiteral("Connect"));
}

TEST_F(Synchronize, PublishesListsFetchesUpdatesAndDeletes)
{
    // The explicit type SOAP connects like the default.
    ASSERT_TRUE(sync.Connect(QStringLiteral("SOAP")));

    // The service numbers from 1, so the first new job id is 1.
    const qint32 jobId = sync.GetNewJobId();
    EXPECT_EQ(jobId, 1);
    sync.NewJob(jobId, QStringLiteral("SENSOR"), QStringLiteral("Prüfung"), JobDefinition);
    EXPECT_FALSE(sync.ExistsErrors()) << sync.GetErrorDescription().toStdString();
    const auto jobs = sync.GetAllJobs()->GetJobsAsCollection();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.at(0)->GetJobId(), 1);
    EXPECT_EQ(jobs.at(0)->GetDefaultDescription(), QStringLiteral("Prüfung"));
    EXPECT_EQ(jobs.at(0)->GetDefinition(), JobDefinition);
    EXPECT_EQ(jobs.at(0)->GetUserProperties()->GetCompleteUserName(), QStringLiteral("User,Demo"));
    // Publishing stamps the entry, so its date is no longer "0".
    EXPECT_NE(jobs.at(0)->GetLastUpdate(), QStringLiteral("0"));

    sync.UpdateJob(jobId, QStringLiteral("SENSOR"), QStringLiteral("Zwei"), QStringLiteral("<Job>2</Job>"));
    EXPECT_FALSE(sync.ExistsErrors());
    const auto fetched = sync.GetJobOne(jobId);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->GetDefaultDescription(), QStringLiteral("Zwei"));
    EXPECT_EQ(fetched->GetDefinition(), QStringLiteral("<Job>2</Job>"));
    EXPECT_FALSE(sync.GetJobOne(99)); // an empty answer is no error
    EXPECT_FALSE(sync.ExistsErrors());
    // After the delete the job list is empty and no error is kept.
    sync.JobDelete(jobId);
    EXPECT_FALSE(sync.ExistsErrors());
    EXPECT_TRUE(sync.GetAllJobs()->GetJobsAsCollection().isEmpty());

    const qint32 catalogId = sync.GetNewCatalogId();
    EXPECT_EQ(catalogId, 1);
    sync.NewCatalog(catalogId, QStringLiteral("CATALOG"), QStringLiteral("Katalog"), CatalogDefinition.arg(service.baseUrl()));
    const auto catalogs = sync.GetAllCatalogs()->GetCatalogsAsCollection();
    ASSERT_EQ(catalogs.size(), 1);
    EXPECT_EQ(catalogs.at(0)->GetCatalogId(), 1);
    EXPECT_EQ(catalogs.at(0)->GetOrganizations().selectSingleNode(QStringLiteral("Organization/OrgDescription")).text(),
              QStringLiteral("Head office"));
    sync.UpdateCatalog(catalogId, QStringLiteral("CATALOG"), QStringLiteral("Neu"), QStringLiteral("<JobCatalog/>"));
    const auto catalog = sync.GetCatalogOne(catalogId);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->GetDefaultDescription(), QStringLiteral("Neu"));
    // The catalog's user is the one who published it.
    EXPECT_EQ(catalog->GetUserProperties()->GetUsrId(), QStringLiteral("demo"));
    EXPECT_FALSE(sync.GetCatalogOne(42));
    sync.CatalogDelete(catalogId);
    EXPECT_FALSE(sync.ExistsErrors());
    // The service holds no catalog after the delete.
    EXPECT_EQ(service.catalogCount(), 0);

    // The organization list comes from the service, not from the catalog published above; its
    // second entry is checked.
    const auto organizations = sync.GetAllOrganizations()->GetOrganizationsAsCollection();
    ASSERT_EQ(organizations.size(), 2);
    EXPECT_EQ(organizations.at(1)->GetDescription(), QStringLiteral("Plant Süd"));
    EXPECT_EQ(organizations.at(1)->GetUoId(), QStringLiteral("20"));
    EXPECT_FALSE(sync.ExistsErrors());
}

TEST_F(Synchronize, ABadLoginIsKeptAsTheErrorWithoutThePassword)
{
    sync.setPassword(QStringLiteral("wrong-Secret-42"));
    // A refused login is kept as error 1001, and the user data is dropped. Neither the description
    // nor the source includes the password.
    EXPECT_FALSE(sync.Connect());
    EXPECT_FALSE(sync.IsConnected());
    expectError(QStringLiteral("1001"), QStringLiteral(" Engine.Connect() ")); // Connect adds no label
    EXPECT_TRUE(sync.GetErrorDescription().startsWith(QStringLiteral("Invalid user or password")));
    EXPECT_FALSE(sync.GetErrorDescription().contains(QStringLiteral("wrong-Secret-42")));
    EXPECT_FALSE(sync.GetErrorSource().contains(QStringLiteral("wrong-Secret-42")));
    EXPECT_FALSE(sync.GetUserExtendedData());
    // The proxy was released: the next operation has none.
    EXPECT_FALSE(sync.GetAllJobs());
    // GetAllJobs raises 91 before sending anything, so the service still saw only the login.
    expectError(QStringLiteral("91"), QStringLiteral(" cSynchronize.GetAllJobs() "));
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(Synchronize, EachKindOfFailureIsKeptAsStateAndClearedByTheNextSuccess)
{
    EXPECT_EQ(sync.GetNewJobId(), 0); // before Connect: no proxy
    expectError(QStringLiteral("91"), QStringLiteral(" cSynchronize.GetNewJobId() "));
    ASSERT_TRUE(sync.Connect());
    EXPECT_FALSE(sync.ExistsErrors());

    sync.JobDelete(7); // the service's own error
    // The service's error keeps its number, and the source chains the engine's label and then the
    // client's.
    expectError(QStringLiteral("1003"), QStringLiteral(" Engine.JobDel()  cSynchronize.JobDelete() "));
    EXPECT_TRUE(sync.GetErrorDescription().startsWith(QStringLiteral("Job 7 does not exist")));
    EXPECT_TRUE(sync.GetErrorSource().startsWith(QStringLiteral("KorlidenJB.Engine.JobDel --- ")));
    // A successful call clears the kept error.
    EXPECT_TRUE(sync.GetAllOrganizations());
    EXPECT_FALSE(sync.ExistsErrors());

    struct Case {
        QString operation;
        SyncFault fault;
        std::function<bool(cSynchronize &)> call; // true when the result is "nothing"
        QString label;
    };
    // Each case injects one fault from SyncService into one operation. The call must give its
    // "nothing" result and an error labelled with the calling member. NewCatalog returns nothing,
    // so its case answers true.
    const QList<Case> cases = {
        {QStringLiteral("JobGetAll"), SyncFault::soapFault(QStringLiteral("Server busy")),
         [](cSynchronize &s) { return !s.GetAllJobs(); }, QStringLiteral(" cSynchronize.GetAllJobs() ")},
        {QStringLiteral("CatalogGetAll"), SyncFault::httpStatus(503),
         [](cSynchronize &s) { return !s.GetAllCatalogs(); }, QStringLiteral(" cSynchronize.GetAllCatalogs() ")},
        {QStringLiteral("JobGetOne"), SyncFault::rawResult(QStringLiteral("<FncReturn><ReturnValue>not xml</ReturnValue><Errors/></FncReturn>")),
         [](cSynchronize &s) { return !s.GetJobOne(1); }, QStringLiteral(" cSynchronize.GetJobOne() ")},
        {QStringLiteral("CatalogGetNewCatId"), SyncFault::rawResult(QString()),
         [](cSynchronize &s) { return s.GetNewCatalogId() == 0; }, QStringLiteral(" cSynchronize.GetNewCatalogId() ")},
        {QStringLiteral("CatalogAdd"), SyncFault::drop(),
         [](cSynchronize &s) { s.NewCatalog(1, QStringLiteral("C"), QStringLiteral("d"), QStringLiteral("<JobCatalog/>")); return true; },
         QStringLiteral(" cSynchronize.NewCatalog() ")},
        {QStringLiteral("OrganizationsGetAll"), SyncFault::errorEnvelope(77, QStringLiteral("Store offline"), QStringLiteral("Store")),
         [](cSynchronize &s) { return !s.GetAllOrganizations(); }, QStringLiteral(" cSynchronize.GetAllOrganizations() ")},
    };
    for (const Case &c : cases) {
        service.injectFault(c.operation, c.fault);
        EXPECT_TRUE(c.call(sync)) << c.operation.toStdString();
        EXPECT_TRUE(sync.ExistsErrors()) << c.operation.toStdString();
        EXPECT_FALSE(sync.GetErrorNumber().isEmpty());
        EXPECT_TRUE(sync.GetErrorSource().endsWith(c.label)) << sync.GetErrorSource().toStdString();
        // The description must not carry the name of the password parameter.
        EXPECT_FALSE(sync.GetErrorDescription().contains(QStringLiteral("pUsrPwd")));
        // Clearing the faults and making one successful call resets the error, so no case leaks
        // into the next.
        service.clearFaults();
        sync.GetAllOrganizations();
        EXPECT_FALSE(sync.ExistsErrors());
    }

    // Updates count only raised errors, whatever the reply says.
    sync.NewJob(1, QStringLiteral("SENSOR"), QStringLiteral("d"), QStringLiteral("<Job/>"));
    service.injectFault(QStringLiteral("JobUpdate"), SyncFault::rawResult(QStringLiteral("no envelope at all")));
    sync.UpdateJob(1, QStringLiteral("SENSOR"), QStringLiteral("d"), QStringLiteral("<Job/>"));
    EXPECT_FALSE(sync.ExistsErrors());

    // A dead server.
    service.stop();
    // Against a stopped service the call fails and is labelled JobDelete.
    sync.JobDelete(1);
    EXPECT_TRUE(sync.ExistsErrors());
    EXPECT_TRUE(sync.GetErrorSource().endsWith(QStringLiteral(" cSynchronize.JobDelete() ")));
    EXPECT_TRUE(sync.IsConnected()); // operations never change the connection
}

TEST_F(Synchronize, AnotherTypeReadsTheSettingsButNeverCallsTheServer)
{
    // The proxy password is stored enciphered, as the options dialog stores it.
    const QString enciphered = MORVEXDataEncode::Encode().Encrypt(QStringLiteral("px-Secret"));
    changeConnection([&](cConnectionSettings &c) {
        c.SetProxyValue(1);
        c.SetProxyServer(QStringLiteral("proxy.example"));
        c.SetProxyPort(QStringLiteral("3128"));
        c.SetProxyUser(QStringLiteral("pu"));
        c.SetProxyPassword(enciphered);
        c.SetSSLValue(1);
        c.SetTimeOut(30);
    });
    // With the type "soap", Connect still reads every setting, fails without keeping an error, and
    // sends nothing: no engine property, no request and no WSDL fetch.
    EXPECT_FALSE(sync.Connect(QStringLiteral("soap")));
    EXPECT_FALSE(sync.ExistsErrors());
    EXPECT_FALSE(sync.IsConnected());
    EXPECT_EQ(sync.TimeOut(), 30);
    EXPECT_EQ(sync.UseSSL(), 1);
    EXPECT_EQ(sync.UseProxy(), 1);
    EXPECT_EQ(sync.ProxyServer(), QStringLiteral("proxy.example"));
    EXPECT_EQ(sync.ProxyPort(), QStringLiteral("3128"));
    EXPECT_EQ(sync.ProxyUser(), QStringLiteral("pu"));
    // ProxyPassword() answers the deciphered text.
    EXPECT_EQ(sync.ProxyPassword(), QStringLiteral("px-Secret"));
    EXPECT_TRUE(notes->isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(service.wsdlGets(), 0);
    // The clear password is never written back.
    EXPECT_FALSE(settingsFileText().contains("px-Secret"));
    EXPECT_TRUE(settingsFileText().contains(enciphered.toUtf8()));
}

// Clears the environment's proxy exceptions for as long as it lives: the service's endpoint is
// on 127.0.0.1, which a "no_proxy" of the machine would send past the configured proxy.
class NoProxyExceptions {
public:
    // Saves both spellings before clearing them; qgetenv gives a null array for a variable that is
    // not set.
    NoProxyExceptions() : m_lower(qgetenv("no_proxy")), m_upper(qgetenv("NO_PROXY"))
    {
        qunsetenv("no_proxy");
        qunsetenv("NO_PROXY");
    }
    ~NoProxyExceptions()
    {
        restore("no_proxy", m_lower);
        restore("NO_PROXY", m_upper);
    }
    // Copying is deleted so that only one object restores the variables.
    NoProxyExceptions(const NoProxyExceptions &) = delete;
    NoProxyExceptions &operator=(const NoProxyExceptions &) = delete;

private:
    static void restore(const char *name, const QByteArray &value)
    {
        // Only a variable that was set is put back; one that was unset stays cleared.
        if (!value.isNull())
            qputenv(name, value);
    }
    QByteArray m_lower;
    QByteArray m_upper;
};

TEST_F(Synchronize, TheProxySettingsReachTheWire)
{
    // Built before Connect so that the client sees no exceptions.
    const NoProxyExceptions direct;
    SyncService proxy; // answers as a forward proxy from a store of its own
    changeConnection([&](cConnectionSettings &c) {
        c.SetProxyValue(1);
        c.SetProxyServer(QStringLiteral("127.0.0.1"));
        // The proxy's own port, so the requests go through this second service.
        c.SetProxyPort(QString::number(proxy.port()));
        c.SetProxyUser(QStringLiteral("pu"));
        c.SetProxyPassword(MORVEXDataEncode::Encode().Encrypt(QStringLiteral("px-Secret")));
    });
    ASSERT_TRUE(sync.Connect()) << sync.GetErrorDescription().toStdString();
    // The first four notes are the common ones. With a proxy, five more follow in this order, and
    // the password arrives deciphered.
    EXPECT_EQ(notes->mid(4), (QStringList{QStringLiteral("UseProxy=true"), QStringLiteral("ProxyServer=127.0.0.1"),
                                          QStringLiteral("ProxyPort=") + QString::number(proxy.port()),
                                          QStringLiteral("ProxyUser=pu"), QStringLiteral("ProxyPassword=px-Secret")}));
    // The target service got nothing directly. The proxy received the one Connect request, marked
    // as proxied and carrying the configured user.
    EXPECT_TRUE(service.requests().isEmpty());
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_TRUE(proxy.requests().at(0).proxied);
    EXPECT_EQ(proxy.requests().at(0).proxyUser, QStringLiteral("pu"));
    // The clear proxy password is still absent from the settings file.
    EXPECT_FALSE(settingsFileText().contains("px-Secret"));
}

TEST_F(Synchronize, TheTimeOutMustFitInMilliseconds)
{
    // 2147483 seconds are 2147483000 ms, which fits a qint32. 2147484 gives 2147484000, which is
    // past 2147483647, so Connect fails with error 6.
    changeConnection([](cConnectionSettings &c) { c.SetTimeOut(2147483); });
    ASSERT_TRUE(sync.Connect());
    EXPECT_TRUE(notes->contains(QStringLiteral("TimeOut=2147483000")));

    changeConnection([](cConnectionSettings &c) { c.SetTimeOut(2147484); });
    EXPECT_FALSE(sync.Connect());
    expectError(QStringLiteral("6"), QStringLiteral("Gorstel"));
    EXPECT_FALSE(sync.IsConnected());
    EXPECT_EQ(sync.TimeOut(), 2147484); // values read before the failing step stay
}

TEST_F(Synchronize, ASettingsFailureKeepsTheTrailOfThePartThatFailed)
{
    struct Case {
        std::function<void(Xml::Node &connection)> change;
        QString number;
        QString sourceEnd;
    };
    // Builds a change that removes the node at a path; "." removes the Connection element itself.
    const auto remove = [](const QString &path) {
        return [path](Xml::Node &connection) {
            Xml::Node gone = connection.selectSingleNode(path);
            gone.parentNode().removeChild(gone);
        };
    };
    // A damaged ciphertext fails in Decrypt with that step's own number and source. A missing
    // ProxyPort fails in GetProxyPort, and a missing Connection fails in cSettings.GetConnection.
    const QList<Case> cases = {
        {[](Xml::Node &connection) {
             connection.selectSingleNode(QStringLiteral("ProxyPassword")).setText(QStringLiteral("ENC1:AAAAdamaged"));
         },
         QStringLiteral("-2146893819"), QStringLiteral("MORVEXDataEncode.Encode Encode.Decrypt() ")},
        {remove(QStringLiteral("ProxyPort")), QStringLiteral("91"), QStringLiteral(" cConnectionSettings.GetProxyPort() ")},
        {remove(QStringLiteral(".")), QStringLiteral("91"), QStringLiteral(" cSettings.GetConnection() ")},
    };
    // One good connection comes first, so each failing case can be checked to keep that
    // connection's user.
    ASSERT_TRUE(sync.Connect());
    for (const Case &c : cases) {
        Xml::Document document;
        // Each case loads the file as the previous case saved it; nothing restores it, so the
        // changes accumulate.
        ASSERT_TRUE(document.load(home.filePath(QStringLiteral("Ilbrand.xml"))));
        Xml::Node connection = document.documentElement().selectSingleNode(QStringLiteral("Connection"));
        c.change(connection);
        document.save(home.filePath(QStringLiteral("Ilbrand.xml")));

        // A settings failure leaves the client unconnected, but the user record from the earlier
        // connection stays.
        EXPECT_FALSE(sync.Connect());
        expectError(c.number, c.sourceEnd);
        EXPECT_FALSE(sync.IsConnected());
        EXPECT_TRUE(sync.GetUserExtendedData()); // the last connection's user stays
    }
    // Only the first Connect reached the service; every later failure happened while the settings
    // were being read.
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(Synchronize, AnAnswerThatIsNoUserStillConnects)
{
    // The Connect answer holds no user markup, yet Connect succeeds and the user record reports
    // its fields as missing.
    service.injectFault(QStringLiteral("Connect"), SyncFault::rawResult(QStringLiteral("<FncReturn><ReturnValue>?</ReturnValue><Errors/></FncReturn>")));
    ASSERT_TRUE(sync.Connect());
    EXPECT_EQ(sync.GetUserExtendedData()->GetUsrId(), QStringLiteral("Error. UsrId Node not defined"));
}

TEST_F(Synchronize, DisconnectForgetsTheConnectionWithoutCallingTheServer)
{
    ASSERT_TRUE(sync.Connect());
    // Leaves an error so that Disconnect can be seen to clear it.
    sync.JobDelete(5);
    ASSERT_TRUE(sync.ExistsErrors());
    const auto user = sync.GetUserExtendedData();
    const int calls = int(service.requests().size());
    // Disconnect sends no request, clears the error and every connection value, and keeps the user
    // record it had.
    sync.Disconnect();
    EXPECT_EQ(service.requests().size(), calls);
    EXPECT_FALSE(sync.IsConnected());
    EXPECT_FALSE(sync.ExistsErrors());
    EXPECT_EQ(sync.Url(), QString());
    EXPECT_EQ(sync.UsrId(), QString());
    EXPECT_EQ(sync.Password(), QString());
    EXPECT_EQ(sync.TimeOut(), 0);
    EXPECT_EQ(sync.ProxyPassword(), QString());
    EXPECT_EQ(sync.GetUserExtendedData(), user);
    // With the proxy gone, the next operation fails with 91 before sending anything.
    EXPECT_FALSE(sync.GetAllOrganizations());
    expectError(QStringLiteral("91"), QStringLiteral(" cSynchronize.GetAllOrganizations() "));
}
