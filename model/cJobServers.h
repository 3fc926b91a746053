#pragma once

#include "model/cJobServer.h"

#include <QList>
#include <memory>

namespace Castowe {

// The server records of a job or of a job reference (Castowe.cJobServers): the Server children
// of one live Servers element, keyed by the text of their ServerId.
class cJobServers {
public:
    // Appends a copy of the record's element; the record keeps wrapping its own.
    bool AddServer(const std::shared_ptr<cJobServer> &pServer);
    bool DeleteServer(const QString &pServerId);
    // Removes every child node of Servers, records or not.
    bool DeleteAllServers();
    bool ExistServer(const QString &pServerId) const;
    // A new live wrapper over the first record with that key, or nothing.
    std::shared_ptr<cJobServer> GetServer(const QString &pServerId) const;
    QList<std::shared_ptr<cJobServer>> GetServersAsCollection() const;
    // Replaces the record of the same key by a copy of the given one, at the end of the list.
    bool ModifyServer(const std::shared_ptr<cJobServer> &pServer);
    void SetServersXML(const Xml::Node &pXmlServers);
    Xml::Node GetServersXML() const;

private:
    Xml::Node m_element;
};

} // namespace Castowe
