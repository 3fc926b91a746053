#pragma once

#include <QString>
#include <memory>

namespace Dulverin {
class Engine;
}

namespace Gorstel {

class cSyncCatalog;
class cSyncCatalogs;
class cSyncJob;
class cSyncJobs;
class cSyncOrganizations;
class cSyncUser;

// The designer's connection to a synchronization server ("Gorstel.cSynchronize"). Connect reads
// the connection settings and holds a server proxy; every server operation then makes one call
// through it. No operation raises: each one keeps the error it met (or none) as state, to be
// read with ExistsErrors and the error getters. The password is held in memory only.
class cSynchronize {
public:
    void JobDelete(qint32 pJobId);
    void CatalogDelete(qint32 pCatalogId);
    std::shared_ptr<cSyncJobs> GetAllJobs();
    std::shared_ptr<cSyncCatalogs> GetAllCatalogs();
    void NewJob(qint32 pJobId, const QString &pJobType, const QString &pDescription, const QString &pDefinition);
    void NewCatalog(qint32 pCatalogId, const QString &pCatalogType, const QString &pDescription,
                    const QString &pDefinition);
    void UpdateJob(qint32 pJobId, const QString &pJobType, const QString &pDescription, const QString &pDefinition);
    void UpdateCatalog(qint32 pCatalogId, const QString &pCatalogType, const QString &pDescription,
                       const QString &pDefinition);
    QString GetErrorDescription() const;
    QString GetErrorNumber() const;
    QString GetErrorSource() const;
    std::shared_ptr<cSyncUser> GetUserExtendedData() const;
    bool ExistsErrors() const;
    // Only the type "SOAP" (exactly so) connects; another type reads the settings and returns
    // false with no error and no server call.
    bool Connect(const QString &pType = QStringLiteral("SOAP"));
    void setUrl(const QString &value) { m_Url = value; }
    QString Url() const { return m_Url; }
    void setUsrId(const QString &value) { m_UsrId = value; }
    QString UsrId() const { return m_UsrId; }
    void setPassword(const QString &value) { m_Password = value; }
    QString Password() const { return m_Password; }
    bool IsConnected() const;
    void SetUserExtendedData(const QString &pUserData);
    qint32 GetNewJobId();
    qint32 GetNewCatalogId();
    std::shared_ptr<cSyncJob> GetJobOne(qint32 pJobId);
    std::shared_ptr<cSyncCatalog> GetCatalogOne(qint32 pCatalogId);
    std::shared_ptr<cSyncOrganizations> GetAllOrganizations();
    // Forgets the proxy, the connection values and the error; never calls the server.
    void Disconnect();
    void ClearDataConnection();
    void setProxyPassword(const QString &value) { m_ProxyPassword = value; }
    QString ProxyPassword() const { return m_ProxyPassword; }
    void setProxyUser(const QString &value) { m_ProxyUser = value; }
    QString ProxyUser() const { return m_ProxyUser; }
    void setProxyPort(const QString &value) { m_ProxyPort = value; }
    QString ProxyPort() const { return m_ProxyPort; }
    void setProxyServer(const QString &value) { m_ProxyServer = value; }
    QString ProxyServer() const { return m_ProxyServer; }
    void setUseProxy(qint32 value) { m_UseProxy = value; }
    qint32 UseProxy() const { return m_UseProxy; }
    void setUseSSL(qint32 value) { m_UseSSL = value; }
    qint32 UseSSL() const { return m_UseSSL; }
    void setTimeOut(qint32 value) { m_TimeOut = value; }
    qint32 TimeOut() const { return m_TimeOut; }

private:
    void SetDataError(const QString &pNumber, const QString &pDescription, const QString &pSource);
    void ClearError();

    // One server operation: clears the error, runs `call` on the held proxy (91 without one) and
    // keeps a failure as the error state, with `label` on its source; `failed` is then returned.
    template <class Result, class Call>
    Result serverCall(QStringView label, Result failed, Call &&call);
    // Reads the connection values from the settings file and deciphers the proxy password.
    void readConnectionSettings();
    // Hands the connection values to the proxy.
    void fillProxy();

    QString m_Password;
    QString m_UsrId;
    QString m_Url;
    qint32 m_TimeOut = 0;
    qint32 m_UseSSL = 0;
    qint32 m_UseProxy = 0;
    QString m_ProxyServer;
    QString m_ProxyPort;
    QString m_ProxyUser;
    QString m_ProxyPassword;
    std::shared_ptr<cSyncUser> m_user;
    std::shared_ptr<Dulverin::Engine> m_proxy;
    QString m_errorNumber;
    QString m_errorDescription;
    QString m_errorSource;
    bool m_error = false;
    bool m_connected = false;
};

} // namespace Gorstel
