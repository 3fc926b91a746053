#include "model/cCatalogServer.h"

#include "model/Rules.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {
const Com::Registration<cCatalogServer> registration(
    u"Castowe.cCatalogServer"_s, [] { return std::make_shared<cCatalogServer>(); });
}

Xml::Node cCatalogServer::Create()
{
    return Com::trail(u" cCatalogServer.Create() ", [&] {
        Xml::Node record = Rules::pattern(u"CatalogServer"_s);
        auto user = std::make_shared<cUser>();
        user->Create();
        record.replaceChild(user->GetUserXML(), Rules::need(record, u"User"_s));
        m_element = record;
        m_user = user;
        MakeCollections();
        return m_element;
    });
}

QString cCatalogServer::GetDate() const
{
    return Com::trail(u" cCatalogServer.GetDate() ",
                      [&] { return Rules::text(m_element, u"LastUpdate/DateValue"_s); });
}

QString cCatalogServer::GetTime() const
{
    return Com::trail(u" cCatalogServer.GetTime() ",
                      [&] { return Rules::text(m_element, u"LastUpdate/TimeValue"_s); });
}

qint32 cCatalogServer::GetCatalogId() const
{
    return Com::trail(u" cCatalogServer.GetCatalogId() ",
                      [&] { return Rules::number(m_element, u"CatalogId"_s); });
}

QString cCatalogServer::GetServerId() const
{
    return Com::trail(u" cCatalogServer.GetServerId() ",
                      [&] { return Rules::text(m_element, u"ServerId"_s); });
}

std::shared_ptr<cUser> cCatalogServer::GetUser() const
{
    return m_user;
}

std::shared_ptr<cCatalogOrganizations> cCatalogServer::GetOrganizations() const
{
    return m_organizations;
}

QList<std::shared_ptr<cCatalogOrganization>> cCatalogServer::GetOrganizationsAsCollection() const
{
    return Com::trail(u" cCatalogServer.GetOrganizationsAsCollection() ", [&] {
        if (!m_organizations)
            throw Rules::objectNotSet();
        return m_organizations->GetOrganizationAsCollection();
    });
}

Xml::Node cCatalogServer::GetOrganizationsAsXML(bool pCloned) const
{
    return Com::trail(u" cCatalogServer.GetOrganizationsAsXML() ", [&] {
        if (pCloned)
            return Rules::need(m_element, u"Organizations"_s).cloneNode(true);
        return Rules::find(m_element, u"Organizations"_s);
    });
}

Xml::Node cCatalogServer::GetXMLNode() const
{
    return m_element;
}

void cCatalogServer::SetDate(const QString &pDate)
{
    Com::trail(u" cCatalogServer.SetDate() ",
               [&] { Rules::setText(m_element, u"LastUpdate/DateValue"_s, pDate); });
}

void cCatalogServer::SetTime(const QString &pTime)
{
    Com::trail(u" cCatalogServer.SetTime() ",
               [&] { Rules::setText(m_element, u"LastUpdate/TimeValue"_s, pTime); });
}

void cCatalogServer::SetOrganizationsXML(const Xml::Node &pOrgs)
{
    Com::trail(u" cCatalogServer.SetOrganizationsXML() ", [&] {
        Rules::replaceByCopy(m_element, u"Organizations"_s, pOrgs);
        MakeCollections();
    });
}

void cCatalogServer::SetCatalogId(qint32 pCatalogId)
{
    Com::trail(u" cCatalogServer.SetCatalogId() ",
               [&] { Rules::setNumber(m_element, u"CatalogId"_s, pCatalogId); });
}

void cCatalogServer::SetServerId(const QString &pServerId)
{
    Com::trail(u" cCatalogServer.SetServerId() ",
               [&] { Rules::setText(m_element, u"ServerId"_s, pServerId); });
}

void cCatalogServer::SetServerXML(const Xml::Node &pXmlServer)
{
    Com::trail(u" cCatalogServer.SetServerXML() ", [&] {
        m_element = pXmlServer;
        m_user = std::make_shared<cUser>();
        m_user->SetUserXML(Rules::find(m_element, u"User"_s));
        MakeCollections();
    });
}

void cCatalogServer::MakeCollections()
{
    Com::trail(u" cCatalogServer.MakeCollections() ", [&] {
        m_organizations = std::make_shared<cCatalogOrganizations>();
        m_organizations->SetOrganizationsXML(Rules::find(m_element, u"Organizations"_s));
    });
}

} // namespace Castowe
