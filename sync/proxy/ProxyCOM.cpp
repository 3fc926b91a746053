#include "sync/proxy/ProxyCOM.h"

#include "platform/com/Trail.h"
#include "sync/proxy/SyncComServer.h"
#include "sync/proxy/Variants.h"
#include "sync/proxy/modFnc.h"

namespace Dulverin {

namespace {

// A new server object for each operation; it is released before an error leaves the operation.
std::shared_ptr<SyncComServer> newServer()
{
    return modFnc::CreateObject<SyncComServer>(QStringLiteral("Nemmerlin.Engine"), QString());
}

} // namespace

QString ProxyCOM::JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId, const QString &pJobType, const QString &pJobDescription, const QVariant &pJobDefinition, const QString &pServerId)
{
    return Com::trail(u" ProxyCOM.Proxy_JobAdd() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pJobId;
        QString type = pJobType;
        QString description = pJobDescription;
        QVariant definition = pJobDefinition;
        QString serverId = pServerId;
        return Variants::toText(newServer()->JobAdd(usr, pwd, id, type, description, definition, serverId));
    });
}

QString ProxyCOM::JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    return Com::trail(u" ProxyCOM.Proxy_JobDel() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pJobId;
        return Variants::toText(newServer()->JobDel(usr, pwd, id));
    });
}

QString ProxyCOM::CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    return Com::trail(u" ProxyCOM.Proxy_CatalogDel() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pCatId;
        return Variants::toText(newServer()->CatalogDel(usr, pwd, id));
    });
}

QString ProxyCOM::JobGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" ProxyCOM.Proxy_JobGetAll() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        return Variants::toText(newServer()->JobGetAll(usr, pwd, QVariant()));
    });
}

QString ProxyCOM::CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" ProxyCOM.Proxy_CatalogGetAll() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        return Variants::toText(newServer()->CatalogGetAll(usr, pwd, QVariant()));
    });
}

QString ProxyCOM::JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    return Com::trail(u" ProxyCOM.Proxy_JobGetOne() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pJobId;
        return Variants::toText(newServer()->JobGetOne(usr, pwd, id, QVariant()));
    });
}

QString ProxyCOM::CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    return Com::trail(u" ProxyCOM.Proxy_CatalogGetOne() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pCatId;
        return Variants::toText(newServer()->CatalogGetOne(usr, pwd, id, QVariant()));
    });
}

QString ProxyCOM::JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId, const QString &pJobType, const QString &pJobDescription, const QString &pJobDefinition, const QString &pServerId)
{
    return Com::trail(u" ProxyCOM.Proxy_JobUpdate() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pJobId;
        QString type = pJobType;
        QString description = pJobDescription;
        QString definition = pJobDefinition;
        QString serverId = pServerId;
        return Variants::toText(newServer()->JobUpdate(usr, pwd, id, type, description, definition, serverId));
    });
}

QString ProxyCOM::CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId, const QString &pCatType, const QString &pCatDescription, const QString &pCatDefinition, const QString &pServerId)
{
    return Com::trail(u" ProxyCOM.Proxy_CatalogUpdate() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pCatId;
        QString type = pCatType;
        QString description = pCatDescription;
        QString definition = pCatDefinition;
        QString serverId = pServerId;
        return Variants::toText(newServer()->CatalogUpdate(usr, pwd, id, type, description, definition, serverId));
    });
}

QString ProxyCOM::CatalogGetNewCatId(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" ProxyCOM.Proxy_CatalogGetNewCatId() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        return Variants::toText(newServer()->CatalogGetNewCatId(usr, pwd));
    });
}

QString ProxyCOM::JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" ProxyCOM.Proxy_JobGetNewJobId() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        return Variants::toText(newServer()->JobGetNewJobId(usr, pwd));
    });
}

QString ProxyCOM::Connect(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" ProxyCOM.Proxy_Connect() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        return Variants::toText(newServer()->Connect(usr, pwd));
    });
}

QString ProxyCOM::DisConnect(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" ProxyCOM.Proxy_DisConnect() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        return Variants::toText(newServer()->DisConnect(usr, pwd));
    });
}

QString ProxyCOM::OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return Com::trail(u" ProxyCOM.Proxy_OrganizationsGetAll() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        return Variants::toText(newServer()->OrganizationsGetAll(usr, pwd));
    });
}

QString ProxyCOM::CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId, const QString &pCatType, const QString &pCatDescription, const QVariant &pCatDefinition, const QString &pServerId)
{
    return Com::trail(u" ProxyCOM.Proxy_CatalogAdd() ", [&] {
        QString usr = pUsrId;
        QString pwd = pUsrPwd;
        qint32 id = pCatId;
        QString type = pCatType;
        QString description = pCatDescription;
        QVariant definition = pCatDefinition;
        QString serverId = pServerId;
        return Variants::toText(newServer()->CatalogAdd(usr, pwd, id, type, description, definition, serverId));
    });
}

QVariant ProxyCOM::pubPxySOAPWsdlUrl() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPWsdlUrl(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPServiceName() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPServiceName(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPClass() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPClass(const QVariant &) {}
QVariant ProxyCOM::pubPxyCOMServerId() const { return QVariant(); }
void ProxyCOM::setPubPxyCOMServerId(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPUseProxy() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPUseProxy(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPUseSSL() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPUseSSL(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPProxyServer() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPProxyServer(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPProxyPort() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPProxyPort(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPProxyUser() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPProxyUser(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPProxyPassword() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPProxyPassword(const QVariant &) {}
QVariant ProxyCOM::pubPxySOAPTimeOut() const { return QVariant(); }
void ProxyCOM::setPubPxySOAPTimeOut(const QVariant &) {}

} // namespace Dulverin
