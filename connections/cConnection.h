#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Fenmirk {

// One connection of a connections list: wraps a live `Connection` element (changes reach the
// list that holds it), or a detached one made from the template.
class cConnection {
public:
    // Wraps a deep copy of the root of the template Path/"Connection.xml".
    void Create(const QString &Path);
    void SetXMLData(const Xml::Node &nodo);
    Xml::Node GetXMLData() const;
    QString GetName() const;
    void SetName(const QString &data);
    QString GetDescription() const;
    void SetDescription(const QString &data);
    // The stored (enciphered) connection string.
    QString GetCnnString() const;
    void SetCnnString(const QString &data);

private:
    Xml::Node child(const QString &name) const;
    QString text(const QString &name) const;
    // Into the element's first child, or a new CDATA section when it has none.
    void write(const QString &name, const QString &data);

    Xml::Node m_node;
};

} // namespace Fenmirk
