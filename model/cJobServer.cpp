/*
 * Wraps one job server record and keeps a cUser over its User child. Create builds the record from
 * the JobServer pattern with a newly created user spliced in. SetServerXML adopts an existing
 * element and wraps its User child. The remaining members read and write child texts, and JobId,
 * by path.
 */
#include "model/cJobServer.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"

namespace Castowe {

Xml::Node cJobServer::Create()
{
    return Com::trail(u" cJobServer.Create() ", [&] {
        Xml::Node record = Rules::pattern(QStringLiteral("JobServer"));
        // Unlike cCatalogServer::Create, m_user is assigned before the splice, so if the steps
        // below throw, the object holds the new user alongside the old element.
        m_user = std::make_shared<cUser>();
        m_user->Create();
        record.replaceChild(m_user->GetUserXML(), Rules::need(record, QStringLiteral("User")));
        m_element = record;
        return record;
    });
}

QString cJobServer::GetDate() const
{
    return Com::trail(u" cJobServer.GetDate() ",
                      [&] { return Rules::text(m_element, QStringLiteral("LastUpdate/DateValue")); });
}

QString cJobServer::GetTime() const
{
    return Com::trail(u" cJobServer.GetTime() ",
                      [&] { return Rules::text(m_element, QStringLiteral("LastUpdate/TimeValue")); });
}

qint32 cJobServer::GetJobId() const
{
    // Called directly, without Com::trail.
    return Rules::number(m_element, QStringLiteral("JobId"));
}

QString cJobServer::GetServerId() const
{
    return Com::trail(u" cJobServer.GetServerId() ",
                      [&] { return Rules::text(m_element, QStringLiteral("ServerId")); });
}

std::shared_ptr<cUser> cJobServer::GetUser() const
{
    return m_user;
}

Xml::Node cJobServer::GetXMLNode() const
{
    return m_element;
}

void cJobServer::SetDate(const QString &pDate)
{
    Com::trail(u" cJobServer.SetDate() ",
               [&] { Rules::setText(m_element, QStringLiteral("LastUpdate/DateValue"), pDate); });
}

void cJobServer::SetTime(const QString &pTime)
{
    Com::trail(u" cJobServer.SetTime() ",
               [&] { Rules::setText(m_element, QStringLiteral("LastUpdate/TimeValue"), pTime); });
}

void cJobServer::SetJobId(qint32 pJobId)
{
    Com::trail(u" cJobServer.SetJobId() ", [&] { Rules::setNumber(m_element, QStringLiteral("JobId"), pJobId); });
}

void cJobServer::SetServerId(const QString &pServerId)
{
    Com::trail(u" cJobServer.SetServerId() ",
               [&] { Rules::setText(m_element, QStringLiteral("ServerId"), pServerId); });
}

void cJobServer::SetServerXML(const Xml::Node &pXmlServer)
{
    Com::trail(u" cJobServer.SetServerXML() ", [&] {
        m_element = pXmlServer;
        // The user wrapper is rebuilt from the adopted element, so it no longer refers to the
        // previous record's User child.
        m_user = std::make_shared<cUser>();
        m_user->SetUserXML(Rules::find(m_element, QStringLiteral("User")));
    });
}

} // namespace Castowe
