#pragma once

#include "connections/cConnection.h"

#include <QList>
#include <memory>

namespace Fenmirk {

// A connections list: root `Connections`, one `Connection` per connection in list order.
class cConnections {
public:
    // A new, empty list: "<Connections/>".
    void Create();
    // Removes the connection of that name; raises when there is none.
    void DeleteItem(const QString &cName);
    // Exact, case-sensitive comparison with the names of the root's own `Connection` children.
    bool ExistName(const QString &cName) const;
    // The live root element (nothing after a failed Load).
    Xml::Node GetConnectionsXML() const;
    // Reads the list file; never raises: a file that cannot be read or parsed gives a list
    // without root and an empty collection.
    void Load(const QString &Path);
    // The connections as they were at the last Create or Load.
    QList<std::shared_ptr<cConnection>> GetConnections() const;
    // Stores a copy of the connection in place of the one of the same name, or appends it.
    void ReplaceConnection(const std::shared_ptr<cConnection> &oCon);

    // Names held by more than one connection of the root, each once, in list order.
    QStringList DuplicateNames() const;

private:
    void MakeCollection();
    // The root's first `Connection` child named cName, or nothing; raises without a root.
    Xml::Node find(const QString &cName) const;
    void keep(const Xml::Node &root);

    Xml::Document m_document;
    Xml::Node m_root;
    QList<std::shared_ptr<cConnection>> m_connections;
};

} // namespace Fenmirk
