/*
 * Parses the organizations answer and lists it as cSyncOrganization records. SetOrganizationsXML
 * must run before listing, since the list reads the root it leaves behind.
 */
#include "sync/client/cSyncOrganizations.h"

#include "platform/com/Trail.h"
#include "sync/client/cSyncOrganization.h"

namespace Gorstel {

void cSyncOrganizations::SetOrganizationsXML(const QString &pOrganizations)
{
    Com::trail(u" cSyncOrganizations.SetOrganizationsXML() ", [&] {
        Xml::Document document;
        document.loadXML(pOrganizations);
        // The local document ends with this block; keeping its root is what keeps the tree
        // reachable for later listings.
        m_root = document.documentElement();
    });
}

QList<std::shared_ptr<cSyncOrganization>> cSyncOrganizations::GetOrganizationsAsCollection() const
{
    return Com::trail(u" cSyncOrganizations.GetOrganizationsAsCollection() ", [&] {
        QList<std::shared_ptr<cSyncOrganization>> organizations;
        // A fresh list and fresh records are built on each call; records from earlier calls are
        // not reused.
        for (const Xml::Node &element : m_root.selectNodes(QStringLiteral("Organization"))) {
            auto organization = std::make_shared<cSyncOrganization>();
            organization->SetOrganizationXML(element);
            organizations.append(organization);
        }
        return organizations;
    });
}

} // namespace Gorstel
