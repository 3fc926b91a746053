/*
 * Implements one organization: the text members read and write OrgId, UOId and OrgDescription
 * through Rules, and the Profiles child is reached through a cProfiles wrapper. MakeCollections
 * rebuilds that wrapper each time Create or SetOrganizationXML rebinds the element. The profile
 * members then reach the same live Profiles element the XML holds, until the next rebind.
 */
#include "model/cCatalogOrganization.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"

namespace Castowe {

Xml::Node cCatalogOrganization::Create()
{
    return Com::trail(u" cCatalogOrganization.Create() ", [&] {
        m_element = Rules::pattern(QStringLiteral("Organization"));
        // Runs after the assignment, so the new profiles wrapper sees the template's Profiles
        // child.
        MakeCollections();
        return m_element;
    });
}

std::shared_ptr<cProfiles> cCatalogOrganization::GetProfiles() const
{
    // Null until an element has been wrapped.
    return m_profiles;
}

QList<std::shared_ptr<cProfile>> cCatalogOrganization::GetProfilesAsCollection() const
{
    return Com::trail(u" cCatalogOrganization.GetProfilesAsCollection() ", [&] {
        // A record never bound to an element has no profiles wrapper. That case raises 91 instead
        // of dereferencing a null pointer.
        if (!m_profiles)
            throw Rules::objectNotSet();
        return m_profiles->GetProfilesAsCollection();
    });
}

Xml::Node cCatalogOrganization::GetXMLNode() const
{
    return m_element;
}

Xml::Node cCatalogOrganization::GetProfilesAsXML(bool pCloned) const
{
    return Com::trail(u" cCatalogOrganization.GetProfilesAsXML() ", [&] {
        // With a copy requested, Rules::need raises 91 on a missing Profiles because there is
        // nothing to clone. Otherwise Rules::find gives a null node.
        if (pCloned)
            return Rules::need(m_element, QStringLiteral("Profiles")).cloneNode(true);
        return Rules::find(m_element, QStringLiteral("Profiles"));
    });
}

QString cCatalogOrganization::GetOrgId() const
{
    return Com::trail(u" cCatalogOrganization.GetOrgId() ",
                      [&] { return Rules::text(m_element, QStringLiteral("OrgId")); });
}

QString cCatalogOrganization::GetDescription() const
{
    return Com::trail(u" cCatalogOrganization.GetDescription() ",
                      [&] { return Rules::text(m_element, QStringLiteral("OrgDescription")); });
}

QString cCatalogOrganization::GetUoId() const
{
    return Com::trail(u" cCatalogOrganization.GetUoId() ",
                      [&] { return Rules::text(m_element, QStringLiteral("UOId")); });
}

void cCatalogOrganization::SetOrganizationXML(const Xml::Node &pOrganizationXML)
{
    Com::trail(u" cCatalogOrganization.SetOrganizationXML() ", [&] {
        // The element is stored even when null. MakeCollections then raises 91 from Rules::find,
        // after m_profiles has been replaced by a new wrapper.
        m_element = pOrganizationXML;
        MakeCollections();
    });
}

void cCatalogOrganization::SetOrgId(const QString &pOrgId)
{
    Com::trail(u" cCatalogOrganization.SetOrgId() ",
               [&] { Rules::setText(m_element, QStringLiteral("OrgId"), pOrgId); });
}

void cCatalogOrganization::SetUoId(const QString &pUoId)
{
    Com::trail(u" cCatalogOrganization.SetUoId() ",
               [&] { Rules::setText(m_element, QStringLiteral("UOId"), pUoId); });
}

void cCatalogOrganization::SetDescription(const QString &pDescription)
{
    Com::trail(u" cCatalogOrganization.SetDescription() ",
               [&] { Rules::setText(m_element, QStringLiteral("OrgDescription"), pDescription); });
}

void cCatalogOrganization::MakeCollections()
{
    Com::trail(u" cCatalogOrganization.MakeCollections() ", [&] {
        m_profiles = std::make_shared<cProfiles>();
        // A missing Profiles child gives the wrapper a null node, not an error.
        m_profiles->SetProfilesXML(Rules::find(m_element, QStringLiteral("Profiles")));
    });
}

} // namespace Castowe
