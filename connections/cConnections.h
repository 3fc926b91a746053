#pragma once

#include "connections/cConnection.h"

#include <QHash>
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

    // Where each name is first found among the root's `Connection` children, so that a lookup
    // costs no walk over the list: building a list by ReplaceConnection stays linear. Made on
    // the first lookup, kept by ReplaceConnection, dropped by every other change of ours. The
    // live root is also the caller's: a found element is checked to be still in the list under
    // that name, and an element appended from outside is noticed by the root's last child; a
    // connection renamed through the live root keeps its old place in the index.
    struct Entry {
        qsizetype ordinal = 0;
        Xml::Node node;
    };
    struct Index {
        bool built = false;
        QHash<QString, Entry> first;
        qsizetype count = 0;  // Connection children
        Xml::Node unnamed;     // the first without a Name, where a walk would have raised
        qsizetype unnamedOrdinal = -1;
        Xml::Node last;        // the root's last child when the index was brought up to date
    };
    void buildIndex() const;

    Xml::Document m_document;
    Xml::Node m_root;
    QList<std::shared_ptr<cConnection>> m_connections;
    mutable Index m_index;
};

} // namespace Fenmirk
