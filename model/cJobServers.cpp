/*
 * Manages a job's server records under one held element, through a shared Items helper keyed by
 * Server and ServerId. Records come in as cJobServer wrappers and go out as fresh wrappers built
 * through SetServerXML. A null wrapper is raised as objectNotSet, and every mutator returns true
 * or throws. GetServersXML hands back the held element.
 */
#include "model/cJobServers.h"

#include "model/Items.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

const Items &servers()
{
    // Static local: built on first use and shared by every instance.
    static const Items items(QStringLiteral("Server"), QStringLiteral("ServerId"));
    return items;
}

const cJobServer &record(const std::shared_ptr<cJobServer> &server)
{
    // Null wrappers become objectNotSet before any list change.
    if (!server)
        throw Rules::objectNotSet();
    return *server;
}

} // namespace

bool cJobServers::AddServer(const std::shared_ptr<cJobServer> &pServer)
{
    return Com::trail(u" cJobServers.AddServer() ", [&] {
        servers().add(m_element, record(pServer).GetXMLNode());
        return true;
    });
}

bool cJobServers::DeleteServer(const QString &pServerId)
{
    return Com::trail(u" cJobServers.DeleteServer() ", [&] {
        servers().remove(m_element, pServerId);
        return true;
    });
}

bool cJobServers::DeleteAllServers()
{
    return Com::trail(u" cJobServers.DeleteAllServers() ", [&] {
        // removeAll is called on Items itself, so it works from the element alone, without the
        // Server/ServerId names.
        Items::removeAll(m_element);
        return true;
    });
}

bool cJobServers::ExistServer(const QString &pServerId) const
{
    return Com::trail(u" cJobServers.ExistServer() ",
                      [&] { return servers().exists(m_element, pServerId); });
}

std::shared_ptr<cJobServer> cJobServers::GetServer(const QString &pServerId) const
{
    return Com::trail(u" cJobServers.GetServer() ", [&] {
        // A new wrapper per call, built by SetServerXML, which also builds its cUser.
        return wrapElement<cJobServer>(servers().find(m_element, pServerId),
                                       &cJobServer::SetServerXML);
    });
}

QList<std::shared_ptr<cJobServer>> cJobServers::GetServersAsCollection() const
{
    return Com::trail(u" cJobServers.GetServersAsCollection() ", [&] {
        return wrapElements<cJobServer>(servers().all(m_element), &cJobServer::SetServerXML);
    });
}

bool cJobServers::ModifyServer(const std::shared_ptr<cJobServer> &pServer)
{
    return Com::trail(u" cJobServers.ModifyServer() ", [&] {
        const cJobServer &server = record(pServer);
        // The record's element and a deferred key reader go in together; modify calls the reader
        // only when it needs the key.
        servers().modify(m_element, server.GetXMLNode(), [&] { return server.GetServerId(); });
        return true;
    });
}

void cJobServers::SetServersXML(const Xml::Node &pXmlServers)
{
    // No check is made; the other members work on this element, so it must be set first.
    m_element = pXmlServers;
}

Xml::Node cJobServers::GetServersXML() const
{
    return m_element;
}

} // namespace Castowe
