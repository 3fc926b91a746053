#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Castowe {

// One entry of the catalog types list (Castowe.cCatalogDisk): a Catalog element with Type,
// InterfaceType, Description and Icon. Read only.
class cCatalogDisk {
public:
    Xml::Node Create();
    QString GetDescription() const;
    QString GetInterfaceType() const;
    // The only trimmed text of the entry.
    QString GetIco() const;
    QString GetType() const;
    Xml::Node GetXMLNode() const;
    void SetCatXML(const Xml::Node &pCatXML);

private:
    Xml::Node m_element;
};

} // namespace Castowe
