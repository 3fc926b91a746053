#pragma once

#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Castowe {
class cCatalogOrganizations;
}

namespace Halvane {

// An organization of the server as the organizations choice shows it: its own values, and every
// profile of the catalog with its mark.
struct OrganizationChoice {
    struct Profile {
        QString id;
        bool marked = false;
    };

    QString description;
    QString orgId;
    QString uoId;
    QList<Profile> profiles;
};

// The choice offered for a catalog's record on a server, and the organizations list it gives.
namespace OrganizationsChoice {

// The server's organizations in their order, each with every profile id of the catalog in its
// order, marked where the current choice gives the organization (the same OrgId and UOId) that
// profile. A choice the server or the catalog no longer offers drops out. An organization listed
// twice takes its marks once, at its first place, as one key names one place of the tree.
QList<OrganizationChoice> offer(const QList<OrganizationChoice> &serverOrganizations, const QStringList &profileIds,
                                const Castowe::cCatalogOrganizations &current);

// A new Organizations element: one Organization for every organization of the choice, in order,
// with its values as given and one Profile for each of its marked profiles.
Xml::Node build(const QList<OrganizationChoice> &choice);

// Makes the list's content that of the built element: its organizations leave, and a copy of
// each built one is appended.
void replace(Castowe::cCatalogOrganizations &list, const Xml::Node &built);

} // namespace OrganizationsChoice

} // namespace Halvane
