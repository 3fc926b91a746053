#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace Castowe {
class cCatalog;
}

namespace CatalogFixture {

// Writes a catalog file (from the installed "Catalog" template) of the given type holding one
// empty profile per id, in order, into `folder`; returns its path.
QString writeCatalog(const QString &folder, const QString &type, const QStringList &profileIds);

// The catalog of a file, as a document opens it.
std::shared_ptr<Castowe::cCatalog> openCatalog(const QString &path);

// The PrfId of each profile of the catalog, in document order.
QStringList profileIds(const Castowe::cCatalog &catalog);

} // namespace CatalogFixture
