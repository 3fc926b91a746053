#pragma once

#include "model/cCatalogDisk.h"

#include <QList>
#include <memory>

namespace Castowe {

// The catalog types list (Castowe.cCatalogsDisk): the Catalog children of a Catalogs element,
// each known by the pair of its Type and InterfaceType texts, compared exactly.
class cCatalogsDisk {
public:
    bool ExistCatalog(const QString &pType, const QString &pInterfaceType) const;
    // A new live wrapper over the first entry of that pair, or nothing.
    std::shared_ptr<cCatalogDisk> GetCatalog(const QString &pType,
                                             const QString &pInterfaceType) const;
    QList<std::shared_ptr<cCatalogDisk>> GetCatalogsAsCollection() const;
    void SetCatalogsXML(const Xml::Node &pXmlCatalogs);

private:
    Xml::Node entry(const QString &type, const QString &interfaceType) const;

    Xml::Node m_element;
};

} // namespace Castowe
