#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Gorstel {

// An organization entry of the synchronization service ("Gorstel.cSyncOrganization"), over the
// very element of its list. The field getters never raise and answer
// "Error. <Name> Node not defined" for a missing field.
class cSyncOrganization {
public:
    QString GetOrgId() const;
    QString GetDescription() const;
    QString GetUoId() const;
    void SetOrganizationXML(const Xml::Node &pOrganizationXML);

private:
    Xml::Node m_organization;
};

} // namespace Gorstel
