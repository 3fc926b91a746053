#pragma once

#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Gorstel {

class cSyncOrganization;

// The synchronization service's organizations list ("Gorstel.cSyncOrganizations"). It parses
// the list into a document of its own and keeps its root, which keeps the document alive.
class cSyncOrganizations {
public:
    // A text that is empty or not well formed leaves the list without a root; listing then fails.
    void SetOrganizationsXML(const QString &pOrganizations);
    // New records over the live `Organization` children of the root, in document order.
    QList<std::shared_ptr<cSyncOrganization>> GetOrganizationsAsCollection() const;

private:
    Xml::Node m_root;
};

} // namespace Gorstel
