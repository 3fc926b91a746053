/*
 * Parses a catalogs document from text and turns each Catalog child of its root into a bound
 * cSyncCatalog.
 */
#include "sync/client/cSyncCatalogs.h"

#include "platform/com/Trail.h"
#include "sync/client/cSyncCatalog.h"

namespace Gorstel {

QList<std::shared_ptr<cSyncCatalog>> cSyncCatalogs::GetCatalogsAsCollection() const
{
    return Com::trail(u" cSyncCatalogs.GetCatalogsAsCollection() ", [&] {
        QList<std::shared_ptr<cSyncCatalog>> catalogs;
        // Each call builds new wrappers over the same nodes, and binding adds any missing children
        // to the shared document.
        for (const Xml::Node &element : m_root.selectNodes(QStringLiteral("Catalog"))) {
            auto catalog = std::make_shared<cSyncCatalog>();
            catalog->SetCatalogXML(element);
            catalogs.append(catalog);
        }
        return catalogs;
    });
}

void cSyncCatalogs::SetCatalogsXML(const QString &pCatalogs)
{
    Com::trail(u" cSyncCatalogs.SetCatalogsXML() ", [&] {
        Xml::Document document;
        document.loadXML(pCatalogs);
        // The new root replaces any earlier one; catalogs taken before keep their old nodes.
        m_root = document.documentElement();
    });
}

} // namespace Gorstel
