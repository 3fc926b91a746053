#pragma once

#include "model/cCatalogServer.h"

#include <QList>
#include <memory>

namespace Castowe {

// The server records of a catalog (Castowe.cCatalogServers): the Server children of its
// Synchronize/Servers element, keyed by the exact text of their ServerId.
class cCatalogServers {
public:
    // Appends a copy of the record's element; the record keeps wrapping its own.
    bool AddServer(const std::shared_ptr<cCatalogServer> &pServer);
    bool DeleteServer(const QString &pServerId);
    // Removes every child node of Servers, records or not.
    bool DeleteAllServers();
    bool ExistServer(const QString &pServerId) const;
    // A new live wrapper over the first record with that key, or nothing.
    std::shared_ptr<cCatalogServer> GetServer(const QString &pServerId) const;
    QList<std::shared_ptr<cCatalogServer>> GetServersAsCollection() const;
    // Replaces the record of the same key by a copy of the given one, at the end of the list.
    bool ModifyServer(const std::shared_ptr<cCatalogServer> &pServer);
    void SetServersXML(const Xml::Node &pXmlServers);

private:
    Xml::Node m_element;
};

} // namespace Castowe
