/*
 * Implements the read-only catalog type entry: each getter reads one child text of the wrapped
 * Catalog element through Rules inside Com::trail. Create or SetCatXML choose which element that
 * is.
 */
#include "model/cCatalogDisk.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"

namespace Castowe {

Xml::Node cCatalogDisk::Create()
{
    return Com::trail(u" cCatalogDisk.Create() ", [&] {
        m_element = Rules::pattern(QStringLiteral("CatalogDisk"));
        return m_element;
    });
}

QString cCatalogDisk::GetDescription() const
{
    return Com::trail(u" cCatalogDisk.GetDescription() ",
                      [&] { return Rules::text(m_element, QStringLiteral("Description")); });
}

QString cCatalogDisk::GetInterfaceType() const
{
    return Com::trail(u" cCatalogDisk.GetInterfaceType() ",
                      [&] { return Rules::text(m_element, QStringLiteral("InterfaceType")); });
}

QString cCatalogDisk::GetIco() const
{
    // Rules::trimmedText strips spaces only, through Com::vbTrim; tabs and line breaks stay.
    return Com::trail(u" cCatalogDisk.GetIco() ",
                      [&] { return Rules::trimmedText(m_element, QStringLiteral("Icon")); });
}

QString cCatalogDisk::GetType() const
{
    return Com::trail(u" cCatalogDisk.GetType() ",
                      [&] { return Rules::text(m_element, QStringLiteral("Type")); });
}

Xml::Node cCatalogDisk::GetXMLNode() const
{
    return m_element;
}

void cCatalogDisk::SetCatXML(const Xml::Node &pCatXML)
{
    // There is no check: a null node is stored, and the next getter then raises 91.
    m_element = pCatXML;
}

} // namespace Castowe
