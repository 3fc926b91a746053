#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Castowe {

// The user record over one User element (UsrId, FirstName, LastName, Gender, EMail), shared by
// cUser and cCatalogUser, which differ only in their name in the error trail. Values are texts,
// never trimmed or converted.
class UserRecord {
public:
    Xml::Node GetUserXML() const;
    void SetUserXML(const Xml::Node &pUserXML);
    Xml::Node Create();
    void SetUsrId(const QString &pUsrId);
    void SetEMail(const QString &pEmail);
    void SetFirstName(const QString &pFirstName);
    void SetLastName(const QString &pLastName);
    void SetGender(const QString &pGender);
    // "Last,First", without the joining comma when either name is empty.
    QString GetCompleteUserName() const;
    QString GetUsrId() const;
    QString GetFirstName() const;
    QString GetLastName() const;
    QString GetGender() const;
    QString GetEMail() const;

protected:
    explicit UserRecord(QString className);
    ~UserRecord() = default;

private:
    QString label(QStringView member) const;
    QString get(QStringView member, const QString &path) const;
    void set(QStringView member, const QString &path, const QString &value);

    QString m_className;
    Xml::Node m_element;
};

} // namespace Castowe
