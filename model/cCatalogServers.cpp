/*
 * Manages a list of catalog server records under one held element, handing the list work to a
 * shared Items helper keyed by the Server element name and its ServerId child. Records come in as
 * cCatalogServer wrappers and go out as fresh wrappers built through SetServerXML. A null wrapper
 * is raised as objectNotSet before the list is touched. Every mutator either returns true or
 * throws.
 */
#include "model/cCatalogServers.h"

#include "model/Items.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

const Items &servers()
{
    // Static local: built on first call and shared by every instance, holding only the element and
    // key names.
    static const Items items(QStringLiteral("Server"), QStringLiteral("ServerId"));
    return items;
}

const cCatalogServer &record(const std::shared_ptr<cCatalogServer> &server)
{
    // Turns a null pointer into objectNotSet, so no caller dereferences it.
    if (!server)
        throw Rules::objectNotSet();
    return *server;
}

} // namespace

bool cCatalogServers::AddServer(const std::shared_ptr<cCatalogServer> &pServer)
{
    return Com::trail(u" cCatalogServers.AddServer() ", [&] {
        servers().add(m_element, record(pServer).GetXMLNode());
        return true;
    });
}

bool cCatalogServers::DeleteServer(const QString &pServerId)
{
    return Com::trail(u" cCatalogServers.DeleteServer() ", [&] {
        servers().remove(m_element, pServerId);
        return true;
    });
}

bool cCatalogServers::DeleteAllServers()
{
    return Com::trail(u" cCatalogServers.DeleteAllServers() ", [&] {
        Items::removeAll(m_element);
        return true;
    });
}

bool cCatalogServers::ExistServer(const QString &pServerId) const
{
    return Com::trail(u" cCatalogServers.ExistServer() ",
                      [&] { return servers().exists(m_element, pServerId); });
}

std::shared_ptr<cCatalogServer> cCatalogServers::GetServer(const QString &pServerId) const
{
    return Com::trail(u" cCatalogServers.GetServer() ", [&] {
        // Each call builds a new wrapper through SetServerXML, so two calls with the same key give
        // distinct objects.
        return wrapElement<cCatalogServer>(servers().find(m_element, pServerId),
                                           &cCatalogServer::SetServerXML);
    });
}

QList<std::shared_ptr<cCatalogServer>> cCatalogServers::GetServersAsCollection() const
{
    return Com::trail(u" cCatalogServers.GetServersAsCollection() ", [&] {
        return wrapElements<cCatalogServer>(servers().all(m_element), &cCatalogServer::SetServerXML);
    });
}

bool cCatalogServers::ModifyServer(const std::shared_ptr<cCatalogServer> &pServer)
{
    return Com::trail(u" cCatalogServers.ModifyServer() ", [&] {
        const cCatalogServer &server = record(pServer);
        // The key is passed as a callback, so it is read from the record only when modify asks for
        // it.
        servers().modify(m_element, server.GetXMLNode(), [&] { return server.GetServerId(); });
        return true;
    });
}

void cCatalogServers::SetServersXML(const Xml::Node &pXmlServers)
{
    // No check is made; every other member works on this element, so it must be set first.
    m_element = pXmlServers;
}

} // namespace Castowe
