#include "model/cCatalogsDisk.h"

#include "model/Items.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {

const Com::Registration<cCatalogsDisk> registration(
    u"Castowe.cCatalogsDisk"_s, [] { return std::make_shared<cCatalogsDisk>(); });

const Items &entries()
{
    static const Items items(u"Catalog"_s);
    return items;
}

} // namespace

Xml::Node cCatalogsDisk::entry(const QString &type, const QString &interfaceType) const
{
    return entries().findIf(m_element, [&](const Xml::Node &catalog) {
        return Items::hasText(catalog, u"Type"_s, type)
            && Items::hasText(catalog, u"InterfaceType"_s, interfaceType);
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
