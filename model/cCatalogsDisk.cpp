/*
 * Looks up catalog type entries under one held Catalogs element, matching each Catalog child on
 * both its Type and InterfaceType texts. ExistCatalog and GetCatalog share the private entry
 * lookup, so they agree on which entry matches.
 */
#include "model/cCatalogsDisk.h"

#include "model/Items.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

const Items &entries()
{
    // Only the element name is given; the entries have no single key, so lookups go through findIf
    // with the two-field match.
    static const Items items(QStringLiteral("Catalog"));
    return items;
}

} // namespace

Xml::Node cCatalogsDisk::entry(const QString &type, const QString &interfaceType) const
{
    // Gives the first child matching both texts, or a null node when none does, which ExistCatalog
    // tests with isNull.
    return entries().findIf(m_element, [&](const Xml::Node &catalog) {
        return Items::hasText(catalog, QStringLiteral("Type"), type)
            && Items::hasText(catalog, QStringLiteral("InterfaceType"), interfaceType);
    });
}

bool cCatalogsDisk::ExistCatalog(const QString &pType, const QString &pInterfaceType) const
{
    return Com::trail(u" cCatalogsDisk.ExistCatalog() ",
                      [&] { return !entry(pType, pInterfaceType).isNull(); });
}

std::shared_ptr<cCatalogDisk> cCatalogsDisk::GetCatalog(const QString &pType,
                                                        const QString &pInterfaceType) const
{
    return Com::trail(u" cCatalogsDisk.GetCatalog() ", [&] {
        return wrapElement<cCatalogDisk>(entry(pType, pInterfaceType), &cCatalogDisk::SetCatXML);
    });
}

QList<std::shared_ptr<cCatalogDisk>> cCatalogsDisk::GetCatalogsAsCollection() const
{
    return Com::trail(u" cCatalogsDisk.GetCatalogsAsCollection() ", [&] {
        return wrapElements<cCatalogDisk>(entries().all(m_element), &cCatalogDisk::SetCatXML);
    });
}

void cCatalogsDisk::SetCatalogsXML(const Xml::Node &pXmlCatalogs)
{
    m_element = pXmlCatalogs;
}

} // namespace Castowe
