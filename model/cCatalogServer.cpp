/*
 * Wraps one catalog server element and keeps two helper wrappers over parts of it: a cUser for the
 * User child and a cCatalogOrganizations for the Organizations child. Create builds a fresh
 * element from the CatalogServer pattern and splices a newly created user into it. SetServerXML
 * adopts an existing element instead. Both of these, and SetOrganizationsXML after swapping its
 * child, end by rebuilding the organizations wrapper from the current element. The scalar getters
 * and setters read and write child texts by path on the held element, each inside Com::trail with
 * its own label.
 */
#include "model/cCatalogServer.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"

namespace Castowe {

Xml::Node cCatalogServer::Create()
{
    return Com::trail(u" cCatalogServer.Create() ", [&] {
        // The record is only a local until the user is spliced in, so if cUser::Create or the
        // splice throws, m_element, m_user and m_organizations keep their previous values.
        Xml::Node record = Rules::pattern(QStringLiteral("CatalogServer"));
        auto user = std::make_shared<cUser>();
        user->Create();
        // The pattern's User child is replaced by the element the new cUser produced, so the
        // record carries that user rather than the pattern's placeholder.
        record.replaceChild(user->GetUserXML(), Rules::need(record, QStringLiteral("User")));
        m_element = record;
        m_user = user;
        // Must run after m_element is assigned, because it looks up Organizations in m_element.
        MakeCollections();
        return m_element;
    });
}

QString cCatalogServer::GetDate() const
{
    return Com::trail(u" cCatalogServer.GetDate() ",
                      [&] { return Rules::text(m_element, QStringLiteral("LastUpdate/DateValue")); });
}

QString cCatalogServer::GetTime() const
{
    return Com::trail(u" cCatalogServer.GetTime() ",
                      [&] { return Rules::text(m_element, QStringLiteral("LastUpdate/TimeValue")); });
}

qint32 cCatalogServer::GetCatalogId() const
{
    return Com::trail(u" cCatalogServer.GetCatalogId() ",
                      [&] { return Rules::number(m_element, QStringLiteral("CatalogId")); });
}

QString cCatalogServer::GetServerId() const
{
    return Com::trail(u" cCatalogServer.GetServerId() ",
                      [&] { return Rules::text(m_element, QStringLiteral("ServerId")); });
}

std::shared_ptr<cUser> cCatalogServer::GetUser() const
{
    // Null until Create or SetServerXML has run.
    return m_user;
}

std::shared_ptr<cCatalogOrganizations> cCatalogServer::GetOrganizations() const
{
    // Null until Create, SetServerXML or SetOrganizationsXML has run MakeCollections.
    return m_organizations;
}

QList<std::shared_ptr<cCatalogOrganization>> cCatalogServer::GetOrganizationsAsCollection() const
{
    return Com::trail(u" cCatalogServer.GetOrganizationsAsCollection() ", [&] {
        // The null case is turned into objectNotSet instead of being dereferenced.
        if (!m_organizations)
            throw Rules::objectNotSet();
        return m_organizations->GetOrganizationAsCollection();
    });
}

Xml::Node cCatalogServer::GetOrganizationsAsXML(bool pCloned) const
{
    return Com::trail(u" cCatalogServer.GetOrganizationsAsXML() ", [&] {
        // Only the cloned branch goes through need; the live branch uses find, so with pCloned
        // false a missing Organizations comes back as whatever find returns for no match.
        if (pCloned)
            return Rules::need(m_element, QStringLiteral("Organizations")).cloneNode(true);
        return Rules::find(m_element, QStringLiteral("Organizations"));
    });
}

Xml::Node cCatalogServer::GetXMLNode() const
{
    return m_element;
}

void cCatalogServer::SetDate(const QString &pDate)
{
    Com::trail(u" cCatalogServer.SetDate() ",
               [&] { Rules::setText(m_element, QStringLiteral("LastUpdate/DateValue"), pDate); });
}

void cCatalogServer::SetTime(const QString &pTime)
{
    Com::trail(u" cCatalogServer.SetTime() ",
               [&] { Rules::setText(m_element, QStringLiteral("LastUpdate/TimeValue"), pTime); });
}

void cCatalogServer::SetOrganizationsXML(const Xml::Node &pOrgs)
{
    Com::trail(u" cCatalogServer.SetOrganizationsXML() ", [&] {
        Rules::replaceByCopy(m_element, QStringLiteral("Organizations"), pOrgs);
        // Rebuilt after the swap so m_organizations wraps the new copy rather than the replaced
        // child.
        MakeCollections();
    });
}

void cCatalogServer::SetCatalogId(qint32 pCatalogId)
{
    Com::trail(u" cCatalogServer.SetCatalogId() ",
               [&] { Rules::setNumber(m_element, QStringLiteral("CatalogId"), pCatalogId); });
}

void cCatalogServer::SetServerId(const QString &pServerId)
{
    Com::trail(u" cCatalogServer.SetServerId() ",
               [&] { Rules::setText(m_element, QStringLiteral("ServerId"), pServerId); });
}

void cCatalogServer::SetServerXML(const Xml::Node &pXmlServer)
{
    Com::trail(u" cCatalogServer.SetServerXML() ", [&] {
        m_element = pXmlServer;
        m_user = std::make_shared<cUser>();
        // The user is rebuilt from this element's User child, and MakeCollections then rebuilds
        // the organizations, so neither wrapper keeps the previous record's parts.
        m_user->SetUserXML(Rules::find(m_element, QStringLiteral("User")));
        MakeCollections();
    });
}

void cCatalogServer::MakeCollections()
{
    Com::trail(u" cCatalogServer.MakeCollections() ", [&] {
        // A new wrapper each time, so pointers handed out earlier by GetOrganizations keep the old
        // object and do not follow later changes.
        m_organizations = std::make_shared<cCatalogOrganizations>();
        m_organizations->SetOrganizationsXML(Rules::find(m_element, QStringLiteral("Organizations")));
    });
}

} // namespace Castowe
