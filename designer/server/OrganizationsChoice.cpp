/*
 * Converts a catalog's organizations record into a choice grid and back again. offer lays the
 * server's organizations against the catalog's profile ids and marks the profiles the current
 * record already chose. build makes a new Organizations element from the marked grid, and replace
 * swaps a list's content for that element's content. Each runs under Com::trail with its own
 * label. The pair orgId and uoId is the key that links the server's list, the current record and
 * the built element.
 */
#include "designer/server/OrganizationsChoice.h"

#include "model/cCatalogOrganization.h"
#include "model/cCatalogOrganizations.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/Trail.h"

namespace Halvane::OrganizationsChoice {

QList<OrganizationChoice> offer(const QList<OrganizationChoice> &serverOrganizations, const QStringList &profileIds,
                                const Castowe::cCatalogOrganizations &current)
{
    return Com::trail(u" OrganizationsChoice.offer() ", [&] {
        QList<OrganizationChoice> offered;
        for (const OrganizationChoice &server : serverOrganizations) {
            // Every organization starts with each of the catalog's profiles unmarked, in the order
            // given.
            OrganizationChoice organization{server.description, server.orgId, server.uoId, {}};
            for (const QString &id : profileIds)
                organization.profiles.append({id, false});
            offered.append(organization);
            // An organization the current record lacks keeps all its profiles unmarked.
            if (!current.ExistOrganization(server.orgId, server.uoId))
                continue;
            const std::shared_ptr<Castowe::cCatalogOrganization> chosen =
                current.GetOrganization(server.orgId, server.uoId);
            // A profile of the current record is marked only if it is among profileIds; any other
            // profile finds no entry and drops out.
            for (const std::shared_ptr<Castowe::cProfile> &profile : chosen->GetProfilesAsCollection()) {
                const QString id = profile->GetProfileId();
                // The first place of that organization and profile, in tree order.
                bool found = false;
                // The search covers every organization offered so far, so a repeated key marks its
                // first place. With server list A, B, A and A choosing P, the first A gets P
                // marked, and the second A's pass finds that same first place again.
                for (OrganizationChoice &place : offered) {
                    if (place.orgId != server.orgId || place.uoId != server.uoId)
                        continue;
                    for (OrganizationChoice::Profile &entry : place.profiles) {
                        if (entry.id == id) {
                            entry.marked = true;
                            found = true;
                            break;
                        }
                    }
                    if (found)
                        break;
                }
            }
        }
        return offered;
    });
}

Xml::Node build(const QList<OrganizationChoice> &choice)
{
    return Com::trail(u" OrganizationsChoice.build() ", [&] {
        Castowe::cCatalogOrganizations result;
        result.MakeOrganizationsXML();
        for (const OrganizationChoice &entry : choice) {
            auto organization = std::make_shared<Castowe::cCatalogOrganization>();
            organization->Create();
            organization->SetDescription(entry.description);
            organization->SetOrgId(entry.orgId);
            organization->SetUoId(entry.uoId);
            // The profiles go in before the organization is appended, so that they join the very
            // organization they were marked under, whatever blanks or repeats its ids have.
            const std::shared_ptr<Castowe::cProfiles> profiles = organization->GetProfiles();
            for (const OrganizationChoice::Profile &marked : entry.profiles) {
                // Unmarked profiles leave no trace in the element.
                if (!marked.marked)
                    continue;
                auto profile = std::make_shared<Castowe::cProfile>();
                profile->Create();
                profile->SetProfileId(marked.id);
                profiles->AddProfile(profile);
            }
            result.AddOrganization(organization);
        }
        // Returns the element of the list assembled here, with the organizations in the order of
        // the choice.
        return result.GetXMLNode();
    });
}

void replace(Castowe::cCatalogOrganizations &list, const Xml::Node &built)
{
    Com::trail(u" OrganizationsChoice.replace() ", [&] {
        Castowe::cCatalogOrganizations source;
        // The built element is read through a list of its own, so its organizations are collected
        // before the target's organizations are deleted.
        source.SetOrganizationsXML(built);
        const QList<std::shared_ptr<Castowe::cCatalogOrganization>> organizations =
            source.GetOrganizationAsCollection();
        // Clearing first and then appending gives the target exactly the built organizations, in
        // their order.
        list.DeleteAllOrganizations();
        for (const std::shared_ptr<Castowe::cCatalogOrganization> &organization : organizations)
            list.AddOrganization(organization);
    });
}

} // namespace Halvane::OrganizationsChoice
