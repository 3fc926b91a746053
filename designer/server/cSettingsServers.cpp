/*
 * Keeps the known-server list as a live "Servers" element, adding, finding and removing "Server"
 * children keyed by their "Url" child through one shared Items descriptor. Each public call runs
 * inside a named trail. Lookups return cSettingsServer wrappers bound to the list's own elements,
 * so a change made through a wrapper lands in the list.
 */
#include "designer/server/cSettingsServers.h"

#include "model/Items.h"
#include "platform/com/Trail.h"

namespace Halvane {

using namespace Castowe;

namespace {

// A function-local static built on first use and shared by every cSettingsServers instance.
const Items &servers()
{
    static const Items items(QStringLiteral("Server"), QStringLiteral("Url"));
    return items;
}

} // namespace

Xml::Node cSettingsServers::entry(const QString &url) const
{
    return servers().find(m_servers, url);
}

bool cSettingsServers::AddServer(const std::shared_ptr<cSettingsServer> &server)
{
    return Com::trail(u" cSettingsServers.AddServer() ", [&] {
        Rules::wrapped(m_servers);
        // A null server throws objectNotSet inside the trail; otherwise the call returns true.
        if (!server)
            throw Rules::objectNotSet();
        servers().add(m_servers, server->GetServerXML());
        return true;
    });
}

void cSettingsServers::DeleteAllServers()
{
    Com::trail(u" cSettingsServers.DeleteAllServers() ", [&] { Items::removeAll(m_servers); });
}

bool cSettingsServers::DeleteServer(const QString &url)
{
    return Com::trail(u" cSettingsServers.DeleteServer() ", [&] {
        servers().remove(m_servers, url);
        return true;
    });
}

bool cSettingsServers::ExistServer(const QString &url) const
{
    return Com::trail(u" cSettingsServers.ExistServer() ", [&] { return servers().exists(m_servers, url); });
}

std::shared_ptr<cSettingsServer> cSettingsServers::GetServer(const QString &url) const
{
    // entry() supplies the first "Server" child whose "Url" text matches, which wrapElement binds
    // to a new wrapper.
    return Com::trail(u" cSettingsServers.GetServer() ",
                      [&] { return wrapElement<cSettingsServer>(entry(url), &cSettingsServer::SetServerXML); });
}

QList<std::shared_ptr<cSettingsServer>> cSettingsServers::GetServersAsCollection() const
{
    return Com::trail(u" cSettingsServers.GetServersAsCollection() ", [&] {
        // Each element is bound to its own wrapper through SetServerXML, so no element is copied.
        return wrapElements<cSettingsServer>(servers().all(m_servers), &cSettingsServer::SetServerXML);
    });
}

} // namespace Halvane
