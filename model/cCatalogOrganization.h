#pragma once

#include "model/cProfiles.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Castowe {

// One organization of a catalog server record (Castowe.cCatalogOrganization): an Organization
// element with OrgId, UOId, OrgDescription and Profiles, the catalog profiles it gets, reached
// through a profiles collection made anew whenever an element is wrapped.
class cCatalogOrganization {
public:
    Xml::Node Create();
    std::shared_ptr<cProfiles> GetProfiles() const;
    QList<std::shared_ptr<cProfile>> GetProfilesAsCollection() const;
    Xml::Node GetXMLNode() const;
    // The live Profiles element (or nothing), or a copy of it (91 when it is missing).
    Xml::Node GetProfilesAsXML(bool pCloned = false) const;
    QString GetOrgId() const;
    QString GetDescription() const;
    QString GetUoId() const;
    void SetOrganizationXML(const Xml::Node &pOrganizationXML);
    void SetOrgId(const QString &pOrgId);
    void SetUoId(const QString &pUoId);
    void SetDescription(const QString &pDescription);

private:
    void MakeCollections();

    Xml::Node m_element;
    std::shared_ptr<cProfiles> m_profiles;
};

} // namespace Castowe
