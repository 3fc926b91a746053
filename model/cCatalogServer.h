#pragma once

#include "model/cCatalogOrganizations.h"
#include "model/cUser.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Castowe {

// One server record of a catalog (Castowe.cCatalogServer): a Server element with ServerId (the
// server's URL, the record's key), CatalogId, LastUpdate/DateValue, LastUpdate/TimeValue, the
// publishing User (through a cUser sharing the record's element) and the Organizations the
// catalog was published for (through a cCatalogOrganizations).
class cCatalogServer {
public:
    Xml::Node Create();
    QString GetDate() const;
    QString GetTime() const;
    qint32 GetCatalogId() const;
    QString GetServerId() const;
    std::shared_ptr<cUser> GetUser() const;
    std::shared_ptr<cCatalogOrganizations> GetOrganizations() const;
    QList<std::shared_ptr<cCatalogOrganization>> GetOrganizationsAsCollection() const;
    // The live Organizations element (or nothing), or a copy of it (91 when it is missing).
    Xml::Node GetOrganizationsAsXML(bool pCloned = false) const;
    Xml::Node GetXMLNode() const;
    void SetDate(const QString &pDate);
    void SetTime(const QString &pTime);
    // Replaces the organizations by a copy of the given element, as the record's last child.
    void SetOrganizationsXML(const Xml::Node &pOrgs);
    void SetCatalogId(qint32 pCatalogId);
    void SetServerId(const QString &pServerId);
    void SetServerXML(const Xml::Node &pXmlServer);

private:
    void MakeCollections();

    Xml::Node m_element;
    std::shared_ptr<cUser> m_user;
    std::shared_ptr<cCatalogOrganizations> m_organizations;
};

} // namespace Castowe
