/*
 * Routes all fifteen operations through one local helper. The helper creates the COM server
 * object, calls the member with the matching name and converts the reply with Variants::toText,
 * inside a Com::trail scope labelled per operation. Nothing is kept between calls: the object is
 * created per operation, and the eleven settings accessors do nothing, so ProxyCOM behaves the
 * same whatever the engine writes onto it. The list and fetch operations pass one more argument
 * than they received, an invalid QVariant at the end.
 */
#include "sync/proxy/ProxyCOM.h"

#include "platform/com/Trail.h"
#include "sync/proxy/SyncComServer.h"
#include "sync/proxy/Variants.h"
#include "sync/proxy/modFnc.h"

namespace Dulverin {

namespace {

// One operation: a new server object (released before an error leaves the operation) whose
// member of the operation's name gets the transport's own copies of the arguments, taken by
// value here, so that the server may write to them; its reply becomes text.
template <class Member, class... Arguments>
QString call(QStringView label, Member member, Arguments... arguments)
{
    return Com::trail(label, [&] {
        // The program id is fixed, so the COM server id setting has no say in which server is
        // created; the second argument is an empty QString.
        const std::shared_ptr<SyncComServer> server =
            modFnc::CreateObject<SyncComServer>(QStringLiteral("Nemmerlin.Engine"), QString());
        // Calls the member through a pointer-to-member on the created object; the lambda captures
        // the copied arguments by reference, so the member receives those copies, not the caller's
        // values.
        return Variants::toText(((*server).*member)(arguments...));
    });
}

} // namespace

QString ProxyCOM::JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId, const QString &pJobType, const QString &pJobDescription, const QVariant &pJobDefinition, const QString &pServerId)
{
    // The definition stays a QVariant on its way to the server, and the server id is passed
    // through as received.
    return call(u" ProxyCOM.Proxy_JobAdd() ", &SyncComServer::JobAdd,
                pUsrId, pUsrPwd, pJobId, pJobType, pJobDescription, pJobDefinition, pServerId);
}

QString ProxyCOM::JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    return call(u" ProxyCOM.Proxy_JobDel() ", &SyncComServer::JobDel, pUsrId, pUsrPwd, pJobId);
}

QString ProxyCOM::CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    return call(u" ProxyCOM.Proxy_CatalogDel() ", &SyncComServer::CatalogDel, pUsrId, pUsrPwd, pCatId);
}

QString ProxyCOM::JobGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    // The trailing invalid QVariant sits where ProxySOAP sends its WSDL URL.
    return call(u" ProxyCOM.Proxy_JobGetAll() ", &SyncComServer::JobGetAll, pUsrId, pUsrPwd, QVariant());
}

QString ProxyCOM::CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxyCOM.Proxy_CatalogGetAll() ", &SyncComServer::CatalogGetAll, pUsrId, pUsrPwd, QVariant());
}

QString ProxyCOM::JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId)
{
    // The same trailing invalid QVariant follows the id, making four arguments in all.
    return call(u" ProxyCOM.Proxy_JobGetOne() ", &SyncComServer::JobGetOne, pUsrId, pUsrPwd, pJobId, QVariant());
}

QString ProxyCOM::CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId)
{
    return call(u" ProxyCOM.Proxy_CatalogGetOne() ", &SyncComServer::CatalogGetOne,
                pUsrId, pUsrPwd, pCatId, QVariant());
}

// JobUpdate passes the definition as a QString, which the copy in call() keeps as a QString.
QString ProxyCOM::JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId, const QString &pJobType, const QString &pJobDescription, const QString &pJobDefinition, const QString &pServerId)
{
    return call(u" ProxyCOM.Proxy_JobUpdate() ", &SyncComServer::JobUpdate,
                pUsrId, pUsrPwd, pJobId, pJobType, pJobDescription, pJobDefinition, pServerId);
}

QString ProxyCOM::CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId, const QString &pCatType, const QString &pCatDescription, const QString &pCatDefinition, const QString &pServerId)
{
    return call(u" ProxyCOM.Proxy_CatalogUpdate() ", &SyncComServer::CatalogUpdate,
                pUsrId, pUsrPwd, pCatId, pCatType, pCatDescription, pCatDefinition, pServerId);
}

QString ProxyCOM::CatalogGetNewCatId(const QString &pUsrId, const QString &pUsrPwd)
{
    // The new id is returned as the reply text; no numeric conversion happens here.
    return call(u" ProxyCOM.Proxy_CatalogGetNewCatId() ", &SyncComServer::CatalogGetNewCatId, pUsrId, pUsrPwd);
}

QString ProxyCOM::JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxyCOM.Proxy_JobGetNewJobId() ", &SyncComServer::JobGetNewJobId, pUsrId, pUsrPwd);
}

QString ProxyCOM::Connect(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxyCOM.Proxy_Connect() ", &SyncComServer::Connect, pUsrId, pUsrPwd);
}

QString ProxyCOM::DisConnect(const QString &pUsrId, const QString &pUsrPwd)
{
    // The password is forwarded as received, empty or not.
    return call(u" ProxyCOM.Proxy_DisConnect() ", &SyncComServer::DisConnect, pUsrId, pUsrPwd);
}

QString ProxyCOM::OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd)
{
    return call(u" ProxyCOM.Proxy_OrganizationsGetAll() ", &SyncComServer::OrganizationsGetAll, pUsrId, pUsrPwd);
}

QString ProxyCOM::CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId, const QString &pCatType, const QString &pCatDescription, const QVariant &pCatDefinition, const QString &pServerId)
{
    // As in JobAdd, the catalog definition reaches the server as a QVariant, while CatalogUpdate
    // sends it as a QString.
    return call(u" ProxyCOM.Proxy_CatalogAdd() ", &SyncComServer::CatalogAdd,
                pUsrId, pUsrPwd, pCatId, pCatType, pCatDescription, pCatDefinition, pServerId);
}

// call() takes no settings, so none of these values could affect an operation even if stored; a
// caller that checks a read-back sees an invalid QVariant for every one.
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
