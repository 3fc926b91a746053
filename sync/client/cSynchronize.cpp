/*
 * Holds one client session with the synchronization server. Connect reads the stored connection
 * settings, creates a proxy engine, configures it and calls Connect on it with the user id and
 * password set beforehand, keeping the returned user data as a cSyncUser. Job, catalog and
 * organization operations go through serverCall, which clears the error state, calls the held
 * proxy, and turns a ComError into that state plus a fallback result. List answers are wrapped in
 * list objects; single answers are copied into one record.
 */
#include "sync/client/cSynchronize.h"

#include "platform/com/Registry.h"
#include "platform/com/Trail.h"
#include "platform/outside/Encode.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "sync/client/Fields.h"
#include "sync/client/cConnectionSettings.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncCatalogs.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncJobs.h"
#include "sync/client/cSyncOrganizations.h"
#include "sync/client/cSyncUser.h"
#include "sync/proxy/Engine.h"

#include <limits>

namespace Gorstel {

namespace {

constexpr qint32 MillisecondsPerSecond = 1000;

// Converts the timeout from seconds for the proxy, taking the product in 64 bits so it cannot
// wrap. 3000 s gives 3,000,000. 2,147,484 s gives 2,147,484,000, which is above the 32-bit maximum
// and fails with ErrOverflow. Negative values keep their sign: -5 gives -5000.
qint32 milliseconds(qint32 seconds)
{
    const qint64 product = qint64(seconds) * MillisecondsPerSecond;
    if (product > std::numeric_limits<qint32>::max() || product < std::numeric_limits<qint32>::min())
        throw Com::runtimeError(Com::ErrOverflow, Fields::Library);
    return qint32(product);
}

// The first child node of the answer's root, copied, handed to a new record; nothing when the
// root is empty. An answer that did not parse has no root and fails with 91.
template <class Record, class Bind>
std::shared_ptr<Record> firstEntry(const QString &reply, Bind bind)
{
    Xml::Document document;
    document.loadXML(reply);
    const Xml::Node root = document.documentElement();
    // An answer whose root has no children yields nullptr with no error set; callers can tell this
    // apart from a failure only through ExistsErrors.
    if (!root.hasChildNodes())
        return nullptr;
    auto record = std::make_shared<Record>();
    ((*record).*bind)(root.firstChild().cloneNode(true));
    return record;
}

} // namespace

template <class Result, class Call>
Result cSynchronize::serverCall(QStringView label, Result failed, Call &&call)
{
    // Clearing first means the error getters describe only the latest operation; a successful call
    // leaves them empty.
    ClearError();
    try {
        return Com::trail(label, [&] {
            // Without a proxy the call fails with ErrObjectNotSet and is recorded like a server
            // error. This happens when Connect was never called, failed, was given a non-SOAP
            // type, or was undone by Disconnect.
            if (!m_proxy)
                throw Com::runtimeError(Com::ErrObjectNotSet, Fields::Library);
            return call(*m_proxy);
        });
    } catch (const Com::ComError &error) {
        // The number is kept as decimal text, and the fallback value is returned in place of a
        // result.
        SetDataError(QString::number(error.number()), error.description(), error.source());
        return failed;
    }
}

void cSynchronize::JobDelete(qint32 pJobId)
{
    // The lambda returns true only to give serverCall a result type; the void operations discard
    // both that value and the false fallback.
    serverCall(u" cSynchronize.JobDelete() ", false, [&](Dulverin::Engine &proxy) {
        proxy.JobDel(m_UsrId, m_Password, pJobId);
        return true;
    });
}

void cSynchronize::CatalogDelete(qint32 pCatalogId)
{
    serverCall(u" cSynchronize.CatalogDelete() ", false, [&](Dulverin::Engine &proxy) {
        proxy.CatalogDel(m_UsrId, m_Password, pCatalogId);
        return true;
    });
}

std::shared_ptr<cSyncJobs> cSynchronize::GetAllJobs()
{
    return serverCall(u" cSynchronize.GetAllJobs() ", std::shared_ptr<cSyncJobs>(), [&](Dulverin::Engine &proxy) {
        auto jobs = std::make_shared<cSyncJobs>();
        jobs->SetJobsXML(proxy.JobGetAll(m_UsrId, m_Password));
        return jobs;
    });
}

std::shared_ptr<cSyncCatalogs> cSynchronize::GetAllCatalogs()
{
    return serverCall(u" cSynchronize.GetAllCatalogs() ", std::shared_ptr<cSyncCatalogs>(),
                      [&](Dulverin::Engine &proxy) {
                          auto catalogs = std::make_shared<cSyncCatalogs>();
                          catalogs->SetCatalogsXML(proxy.CatalogGetAll(m_UsrId, m_Password));
                          return catalogs;
                      });
}

void cSynchronize::NewJob(qint32 pJobId, const QString &pJobType, const QString &pDescription,
                          const QString &pDefinition)
{
    serverCall(u" cSynchronize.NewJob() ", false, [&](Dulverin::Engine &proxy) {
        proxy.JobAdd(m_UsrId, m_Password, pJobId, pJobType, pDescription, pDefinition);
        return true;
    });
}

void cSynchronize::NewCatalog(qint32 pCatalogId, const QString &pCatalogType, const QString &pDescription,
                              const QString &pDefinition)
{
    serverCall(u" cSynchronize.NewCatalog() ", false, [&](Dulverin::Engine &proxy) {
        proxy.CatalogAdd(m_UsrId, m_Password, pCatalogId, pCatalogType, pDescription, pDefinition);
        return true;
    });
}

void cSynchronize::UpdateJob(qint32 pJobId, const QString &pJobType, const QString &pDescription,
                             const QString &pDefinition)
{
    serverCall(u" cSynchronize.UpdateJob() ", false, [&](Dulverin::Engine &proxy) {
        proxy.JobUpdate(m_UsrId, m_Password, pJobId, pJobType, pDescription, pDefinition);
        return true;
    });
}

void cSynchronize::UpdateCatalog(qint32 pCatalogId, const QString &pCatalogType, const QString &pDescription,
                                 const QString &pDefinition)
{
    serverCall(u" cSynchronize.UpdateCatalog() ", false, [&](Dulverin::Engine &proxy) {
        proxy.CatalogUpdate(m_UsrId, m_Password, pCatalogId, pCatalogType, pDescription, pDefinition);
        return true;
    });
}

QString cSynchronize::GetErrorDescription() const
{
    return m_errorDescription;
}

QString cSynchronize::GetErrorNumber() const
{
    return m_errorNumber;
}

QString cSynchronize::GetErrorSource() const
{
    return m_errorSource;
}

std::shared_ptr<cSyncUser> cSynchronize::GetUserExtendedData() const
{
    return m_user;
}

bool cSynchronize::ExistsErrors() const
{
    return m_error;
}

void cSynchronize::readConnectionSettings()
{
    // Each Connect overwrites the timeout, SSL and proxy values set through the setters; only Url,
    // UsrId and Password keep what the caller set.
    const auto settings = Com::Registry::create<Ilbrand::cSettings>(QStringLiteral("Ilbrand.cSettings"));
    cConnectionSettings connection;
    // The connection element is deep-copied, so the connection object works apart from the
    // settings' own tree.
    connection.SetConnectionXML(settings->GetConnection().cloneNode(true));
    m_TimeOut = connection.GetTimeOut();
    m_UseSSL = connection.GetSSLValue();
    m_UseProxy = connection.GetProxyValue();
    m_ProxyServer = connection.GetProxyServer();
    m_ProxyPort = connection.GetProxyPort();
    m_ProxyUser = connection.GetProxyUser();
    const auto cipher = Com::Registry::create<MORVEXDataEncode::Encode>(QStringLiteral("MORVEXDataEncode.Encode"));
    // The proxy password is deciphered here, so m_ProxyPassword holds the plain text that
    // fillProxy passes on.
    m_ProxyPassword = cipher->Decrypt(connection.GetProxyPassword());
}

void cSynchronize::fillProxy()
{
    m_proxy->setPubPxyType(QStringLiteral("SOAP"));
    m_proxy->setPubPxySOAPWsdlUrl(m_Url);
    // milliseconds may raise ErrOverflow here, which makes Connect fail.
    m_proxy->setPubPxySOAPTimeOut(milliseconds(m_TimeOut));
    m_proxy->setPubPxySOAPUseSSL(m_UseSSL != 0);
    // Any nonzero value turns the proxy on; the server, port, user and password are passed only
    // when it is on.
    if (m_UseProxy != 0) {
        m_proxy->setPubPxySOAPUseProxy(true);
        m_proxy->setPubPxySOAPProxyServer(m_ProxyServer);
        m_proxy->setPubPxySOAPProxyPort(m_ProxyPort);
        m_proxy->setPubPxySOAPProxyUser(m_ProxyUser);
        m_proxy->setPubPxySOAPProxyPassword(m_ProxyPassword);
    } else {
        m_proxy->setPubPxySOAPUseProxy(false);
    }
}

bool cSynchronize::Connect(const QString &pType)
{
    ClearError();
    try {
        // No label of its own: the error keeps the trail of the part that failed.
        return Com::trail(u"", [&] {
            // The settings are read and the engine is created before the type check, so a non-SOAP
            // type still overwrites the connection values.
            readConnectionSettings();
            m_proxy = Com::Registry::create<Dulverin::Engine>(QStringLiteral("Dulverin.Engine"));
            if (pType != QLatin1String("SOAP")) {
                m_proxy.reset();
                m_connected = false;
                return false;
            }
            fillProxy();
            // The proxy's Connect answer is parsed into the user record; m_connected becomes true
            // only after both the call and the parsing succeed.
            SetUserExtendedData(m_proxy->Connect(m_UsrId, m_Password));
            m_connected = true;
            return true;
        });
    } catch (const Com::ComError &error) {
        // A failure anywhere drops the proxy, so later operations fail with ErrObjectNotSet until
        // Connect succeeds.
        m_connected = false;
        m_proxy.reset();
        SetDataError(QString::number(error.number()), error.description(), error.source());
        return false;
    }
}

bool cSynchronize::IsConnected() const
{
    return m_connected;
}

void cSynchronize::SetUserExtendedData(const QString &pUserData)
{
    // The document's root element itself is kept, not copied, and the record holding it keeps the
    // parsed tree reachable. Unlike the server operations, this does not clear the error state.
    Com::trail(u" cSynchronize.SetUserExtendedData() ", [&] {
        Xml::Document document;
        document.loadXML(pUserData);
        m_user = std::make_shared<cSyncUser>();
        m_user->SetUserXML(document.documentElement());
    });
}

qint32 cSynchronize::GetNewJobId()
{
    // Returns 0 on failure; ExistsErrors tells a failure apart from a 0 sent by the server.
    return serverCall(u" cSynchronize.GetNewJobId() ", qint32(0),
                      [&](Dulverin::Engine &proxy) { return proxy.JobGetNewJobId(m_UsrId, m_Password); });
}

qint32 cSynchronize::GetNewCatalogId()
{
    return serverCall(u" cSynchronize.GetNewCatalogId() ", qint32(0),
                      [&](Dulverin::Engine &proxy) { return proxy.CatGetNewCatId(m_UsrId, m_Password); });
}

std::shared_ptr<cSyncJob> cSynchronize::GetJobOne(qint32 pJobId)
{
    // Yields nullptr both when the answer has no entry (no error) and when the call fails (error
    // set).
    return serverCall(u" cSynchronize.GetJobOne() ", std::shared_ptr<cSyncJob>(), [&](Dulverin::Engine &proxy) {
        return firstEntry<cSyncJob>(proxy.JobGetOne(m_UsrId, m_Password, pJobId), &cSyncJob::SetJobXML);
    });
}

std::shared_ptr<cSyncCatalog> cSynchronize::GetCatalogOne(qint32 pCatalogId)
{
    return serverCall(u" cSynchronize.GetCatalogOne() ", std::shared_ptr<cSyncCatalog>(),
                      [&](Dulverin::Engine &proxy) {
                          return firstEntry<cSyncCatalog>(proxy.CatalogGetOne(m_UsrId, m_Password, pCatalogId),
                                                          &cSyncCatalog::SetCatalogXML);
                      });
}

std::shared_ptr<cSyncOrganizations> cSynchronize::GetAllOrganizations()
{
    return serverCall(u" cSynchronize.GetAllOrganizations() ", std::shared_ptr<cSyncOrganizations>(),
                      [&](Dulverin::Engine &proxy) {
                          auto organizations = std::make_shared<cSyncOrganizations>();
                          organizations->SetOrganizationsXML(proxy.OrganizationsGetAll(m_UsrId, m_Password));
                          return organizations;
                      });
}

void cSynchronize::Disconnect()
{
    m_connected = false;
    m_proxy.reset();
    // The credentials and Url are cleared too, so they must be set again before the next Connect;
    // the record from GetUserExtendedData is not touched.
    ClearDataConnection();
    ClearError();
}

void cSynchronize::ClearDataConnection()
{
    m_UsrId.clear();
    m_Password.clear();
    m_Url.clear();
    m_TimeOut = 0;
    m_UseSSL = 0;
    m_UseProxy = 0;
    m_ProxyServer.clear();
    m_ProxyPort.clear();
    m_ProxyUser.clear();
    m_ProxyPassword.clear();
}

void cSynchronize::SetDataError(const QString &pNumber, const QString &pDescription, const QString &pSource)
{
    // The flag stays set until the next ClearError, which each server operation and Connect run
    // first.
    m_error = true;
    m_errorNumber = pNumber;
    m_errorDescription = pDescription;
    m_errorSource = pSource;
}

void cSynchronize::ClearError()
{
    // m_connected is not touched, so a failed operation leaves the session marked connected.
    m_errorNumber.clear();
    m_errorDescription.clear();
    m_errorSource.clear();
    m_error = false;
}

} // namespace Gorstel
