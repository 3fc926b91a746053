#pragma once

#include "model/cUser.h"
#include "platform/xml/Dom.h"

#include <memory>

namespace Castowe {

// One server record of a job (Castowe.cJobServer): a Server element with ServerId (the server's
// URL, the record's key), JobId, LastUpdate/DateValue, LastUpdate/TimeValue and the publishing
// User, reached through a cUser that shares the record's own User element.
class cJobServer {
public:
    Xml::Node Create();
    QString GetDate() const;
    QString GetTime() const;
    // Traps nothing: its errors reach the caller with their source unchanged.
    qint32 GetJobId() const;
    QString GetServerId() const;
    std::shared_ptr<cUser> GetUser() const;
    Xml::Node GetXMLNode() const;
    void SetDate(const QString &pDate);
    void SetTime(const QString &pTime);
    void SetJobId(qint32 pJobId);
    void SetServerId(const QString &pServerId);
    void SetServerXML(const Xml::Node &pXmlServer);

private:
    Xml::Node m_element;
    std::shared_ptr<cUser> m_user;
};

} // namespace Castowe
