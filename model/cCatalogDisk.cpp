#include "model/cCatalogDisk.h"

#include "model/Rules.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {
const Com::Registration<cCatalogDisk> registration(u"Castowe.cCatalogDisk"_s,
                                                   [] { return std::make_shared<cCatalogDisk>(); });
}

Xml::Node cCatalogDisk::Create()
{
    return Com::trail(u" cCatalogDisk.Create() ", [&] {
        m_element = Rules::pattern(u"CatalogDisk"_s);
        return m_element;
    });
}

QString cCatalogDisk::GetDescription() const
{
    return Com::trail(u" cCatalogDisk.GetDescription() ",
                      [&] { return Rules::text(m_element, u"Description"_s); });
}

QString cCatalogDisk::GetInterfaceType() const
{
    return Com::trail(u" cCatalogDisk.GetInterfaceType() ",
                      [&] { return Rules::text(m_element, u"InterfaceType"_s); });
}

QString cCatalogDisk::GetIco() const
{
    return Com::trail(u" cCatalogDisk.GetIco() ",
                      [&] { return Rules::trimmedText(m_element, u"Icon"_s); });
}

QString cCatalogDisk::GetType() const
{
    return Com::trail(u" cCatalogDisk.GetType() ",
                      [&] { return Rules::text(m_element, u"Type"_s); });
}

Xml::Node cCatalogDisk::GetXMLNode() const
{
    return m_element;
}

void cCatalogDisk::SetCatXML(const Xml::Node &pCatXML)
{
    m_element = pCatXML;
}

} // namespace Castowe
