#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Gorstel {

// A user entry of the synchronization service ("Gorstel.cSyncUser"): the connected user, or the
// publisher of a job or catalog. Holds the element itself; the field getters never raise and
// answer "Error. <Name> Node not defined" for a missing field.
class cSyncUser {
public:
    Xml::Node GetUserXML() const;
    void SetUserXML(const Xml::Node &pUserXML);
    // Last name, "," and first name; one leading and one trailing comma dropped.
    QString GetCompleteUserName() const;
    QString GetUsrId() const;
    QString GetFirstName() const;
    QString GetLastName() const;
    QString GetGender() const;
    QString GetEMail() const;

private:
    Xml::Node m_user;
};

} // namespace Gorstel
