#pragma once

#include "designer/server/cSettingsServer.h"

#include <QList>
#include <memory>

namespace Halvane {

// The known-server list: the settings file's "Servers" element, wrapped live. URLs compare
// exactly (whole text, letter case, any character as itself).
class cSettingsServers {
public:
    // Appends a copy of the entry's element; no look for the same URL.
    bool AddServer(const std::shared_ptr<cSettingsServer> &server);
    // Leaves the element without any child node.
    void DeleteAllServers();
    // Removes the first entry with that URL; true also when none matched.
    bool DeleteServer(const QString &url);
    bool ExistServer(const QString &url) const;
    // The first entry with that URL, sharing its element with the list; nothing when none.
    std::shared_ptr<cSettingsServer> GetServer(const QString &url) const;
    // Every entry in document order, each sharing its element with the list.
    QList<std::shared_ptr<cSettingsServer>> GetServersAsCollection() const;
    Xml::Node GetServersXML() const { return m_servers; }
    void SetServersXML(const Xml::Node &element) { m_servers = element; }

private:
    Xml::Node entry(const QString &url) const;

    Xml::Node m_servers;
};

} // namespace Halvane
