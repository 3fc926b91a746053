/*
 * Wraps one organization element; the getters read child fields through Fields::textOrMissing and
 * the setter only stores the element.
 */
#include "sync/client/cSyncOrganization.h"

#include "platform/com/Trail.h"
#include "sync/client/Fields.h"

namespace Gorstel {

QString cSyncOrganization::GetOrgId() const
{
    return Fields::textOrMissing(m_organization, QStringLiteral("OrgId"));
}

QString cSyncOrganization::GetDescription() const
{
    return Fields::textOrMissing(m_organization, QStringLiteral("OrgDescription"));
}

QString cSyncOrganization::GetUoId() const
{
    return Fields::textOrMissing(m_organization, QStringLiteral("UOId"));
}

void cSyncOrganization::SetOrganizationXML(const Xml::Node &pOrganizationXML)
{
    // Only the setter runs under trail; the getters have no label of their own.
    Com::trail(u" cSyncOrganization.SetOrganizationXML() ", [&] { m_organization = pOrganizationXML; });
}

} // namespace Gorstel
