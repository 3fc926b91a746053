#pragma once

#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

namespace Gorstel {

class cSyncUser;

// A catalog entry of the synchronization service ("Gorstel.cSyncCatalog"), over the element it
// is given (never copied). Binding completes the entry with empty `UsrProperties` and
// `Organizations` elements when they are missing. Getters raise 91 for a missing element.
class cSyncCatalog {
public:
    QString GetDefaultDescription() const;
    // Markup of the published catalog document.
    QString GetDefinition() const;
    // Text of `LastUpdate/DateValue`, "0" when blank.
    QString GetLastUpdate() const;
    // Text of `LastUpdate/TimeValue`, "0" when blank.
    QString GetLastUpdateTime() const;
    // The record made by the last binding; nothing before.
    std::shared_ptr<cSyncUser> GetUserProperties() const;
    qint32 GetCatalogId() const;
    void SetCatalogXML(const Xml::Node &pCatalogXML);
    // The entry's live `Organizations` element; nothing before binding.
    Xml::Node GetOrganizations() const;

private:
    Xml::Node m_catalog;
    std::shared_ptr<cSyncUser> m_user;
    Xml::Node m_organizations;
};

} // namespace Gorstel
