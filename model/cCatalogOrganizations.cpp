/*
 * Implements the organizations list over an Organizations element. A shared Items helper for the
 * item name Organization finds, lists and appends items, and entry picks the first item whose
 * OrgId and UOId texts both match. AddOrganization and ModifyOrganization take wrappers and copy
 * their elements in. GetOrganization and the collection hand out new wrappers over the live items,
 * so edits through them change this list directly.
 */
#include "model/cCatalogOrganizations.h"

#include "model/Items.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

const Items &organizations()
{
    // Built once on first use and shared by all instances.
    static const Items items(QStringLiteral("Organization"));
    return items;
}

const cCatalogOrganization &organization(const std::shared_ptr<cCatalogOrganization> &given)
{
    // A null pointer raises 91 before the list is touched.
    if (!given)
        throw Rules::objectNotSet();
    return *given;
}

} // namespace

Xml::Node cCatalogOrganizations::entry(const QString &orgId, const QString &uoId) const
{
    // Both keys must match. For example, an item with OrgId "A" and UOId "2" does not answer to
    // the pair ("A", "1").
    return organizations().findIf(m_element, [&](const Xml::Node &item) {
        return Items::hasText(item, QStringLiteral("OrgId"), orgId) && Items::hasText(item, QStringLiteral("UOId"), uoId);
    });
}

bool cCatalogOrganizations::ExistOrganization(const QString &pOrgId, const QString &pUoId) const
{
    return Com::trail(u" cCatalogOrganizations.ExistOrganization() ",
                      [&] { return !entry(pOrgId, pUoId).isNull(); });
}

bool cCatalogOrganizations::AddOrganization(
    const std::shared_ptr<cCatalogOrganization> &pOrganization)
{
    return Com::trail(u" cCatalogOrganizations.AddOrganization() ", [&] {
        organizations().add(m_element, organization(pOrganization).GetXMLNode());
        return true;
    });
}

void cCatalogOrganizations::DeleteAllOrganizations()
{
    Com::trail(u" cCatalogOrganizations.DeleteAllOrganizations() ",
               [&] { Items::removeAll(m_element); });
}

bool cCatalogOrganizations::DeleteOrganization(const QString &pOrgId, const QString &pUoId)
{
    return Com::trail(u" cCatalogOrganizations.DeleteOrganization() ", [&] {
        // Only the first matching item is removed, so a duplicate pair stays. The result is true
        // even when nothing matched.
        if (const Xml::Node found = entry(pOrgId, pUoId))
            m_element.removeChild(found);
        return true;
    });
}

std::shared_ptr<cCatalogOrganization>
cCatalogOrganizations::GetOrganization(const QString &pOrgId, const QString &pUoId) const
{
    return Com::trail(u" cCatalogOrganizations.GetOrganization() ", [&] {
        return wrapElement<cCatalogOrganization>(entry(pOrgId, pUoId),
                                                 &cCatalogOrganization::SetOrganizationXML);
    });
}

QList<std::shared_ptr<cCatalogOrganization>>
cCatalogOrganizations::GetOrganizationAsCollection() const
{
    return Com::trail(u" cCatalogOrganizations.GetOrganizationAsCollection() ", [&] {
        return wrapElements<cCatalogOrganization>(organizations().all(m_element),
                                                  &cCatalogOrganization::SetOrganizationXML);
    });
}

bool cCatalogOrganizations::ModifyOrganization(
    const std::shared_ptr<cCatalogOrganization> &pOrganization)
{
    return Com::trail(u" cCatalogOrganizations.ModifyOrganization() ", [&] {
        const cCatalogOrganization &given = organization(pOrganization);
        // These checks, the copy and the key reads all come before any removal. A missing list, an
        // organization without an element or a missing OrgId or UOId therefore raises 91 and
        // changes nothing.
        Rules::wrapped(m_element);
        const Xml::Node copy = Rules::wrapped(given.GetXMLNode()).cloneNode(true);
        const QString orgId = given.GetOrgId();
        const QString uoId = given.GetUoId();
        // The keys come from the given organization, so an organization whose keys were edited
        // replaces the item of its new pair, not of its old one.
        if (const Xml::Node found = entry(orgId, uoId))
            m_element.removeChild(found);
        // The copy always goes last, so modifying moves the organization to the end. With no
        // match, it is simply appended, as in AddOrganization.
        m_element.appendChild(copy);
        return true;
    });
}

void cCatalogOrganizations::SetOrganizationsXML(const Xml::Node &pXmlOrganization)
{
    // There is no check here; a null element makes later members raise 91.
    m_element = pXmlOrganization;
}

Xml::Node cCatalogOrganizations::GetXMLNode() const
{
    return m_element;
}

void cCatalogOrganizations::MakeOrganizationsXML()
{
    Com::trail(u" cCatalogOrganizations.MakeOrganizationsXML() ", [&] {
        m_element = Rules::newNode(Xml::NodeType::Element, QStringLiteral("Organizations")).cloneNode(true);
    });
}

} // namespace Castowe
