#pragma once

#include "model/cCatalogOrganization.h"

#include <QList>
#include <memory>

namespace Castowe {

// The organizations of a catalog server record (Castowe.cCatalogOrganizations): the
// Organization children of an Organizations element, keyed by the exact pair of their OrgId and
// UOId texts.
class cCatalogOrganizations {
public:
    bool ExistOrganization(const QString &pOrgId, const QString &pUoId) const;
    // Appends a copy of the organization's element; the object keeps wrapping its own.
    bool AddOrganization(const std::shared_ptr<cCatalogOrganization> &pOrganization);
    // Removes every child node of Organizations, organizations or not; returns nothing.
    void DeleteAllOrganizations();
    bool DeleteOrganization(const QString &pOrgId, const QString &pUoId);
    // A new live wrapper over the first organization of that pair, or nothing.
    std::shared_ptr<cCatalogOrganization> GetOrganization(const QString &pOrgId,
                                                          const QString &pUoId) const;
    QList<std::shared_ptr<cCatalogOrganization>> GetOrganizationAsCollection() const;
    // Replaces the organization of the same pair by a copy of the given one, at the end.
    bool ModifyOrganization(const std::shared_ptr<cCatalogOrganization> &pOrganization);
    void SetOrganizationsXML(const Xml::Node &pXmlOrganization);
    // The wrapped element, or nothing (never an error).
    Xml::Node GetXMLNode() const;
    // Starts an empty list: wraps a new Organizations element that belongs to no document.
    void MakeOrganizationsXML();

private:
    Xml::Node entry(const QString &orgId, const QString &uoId) const;

    Xml::Node m_element;
};

} // namespace Castowe
