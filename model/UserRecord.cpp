/*
 * Implements the user record shared by two classes: each named getter and setter calls get or set,
 * which run one Rules text call on the wrapped User element inside Com::trail, under a label built
 * from the class name given at construction. SetUserXML and Create choose the wrapped element.
 * While that element is null, field access raises error 91 through Rules::wrapped.
 */
#include "model/UserRecord.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"


namespace Castowe {

UserRecord::UserRecord(QString className) : m_className(std::move(className)) {}

QString UserRecord::label(QStringView member) const
{
    return Rules::label(m_className, member);
}

QString UserRecord::get(QStringView member, const QString &path) const
{
    // A missing child element raises 91 through Rules::need. The text is returned as it stands,
    // untrimmed.
    return Com::trail(label(member), [&] { return Rules::text(m_element, path); });
}

void UserRecord::set(QStringView member, const QString &path, const QString &value)
{
    // The value goes into the first child node, or into a new CDATA section. A missing child
    // element is not created; it raises 91 instead.
    Com::trail(label(member), [&] { Rules::setText(m_element, path, value); });
}

Xml::Node UserRecord::GetUserXML() const
{
    return m_element;
}

void UserRecord::SetUserXML(const Xml::Node &pUserXML)
{
    m_element = pUserXML;
}

Xml::Node UserRecord::Create()
{
    return Com::trail(label(u"Create"), [&] {
        // Rebinds the record to a new template copy. The previous element is dropped, not changed.
        m_element = Rules::pattern(QStringLiteral("User"));
        return m_element;
    });
}

void UserRecord::SetUsrId(const QString &pUsrId)
{
    set(u"SetUsrId", QStringLiteral("UsrId"), pUsrId);
}

void UserRecord::SetEMail(const QString &pEmail)
{
    set(u"SetEMail", QStringLiteral("EMail"), pEmail);
}

void UserRecord::SetFirstName(const QString &pFirstName)
{
    set(u"SetFirstName", QStringLiteral("FirstName"), pFirstName);
}

void UserRecord::SetLastName(const QString &pLastName)
{
    set(u"SetLastName", QStringLiteral("LastName"), pLastName);
}

void UserRecord::SetGender(const QString &pGender)
{
    set(u"SetGender", QStringLiteral("Gender"), pGender);
}

QString UserRecord::GetCompleteUserName() const
{
    return Com::trail(label(u"GetCompleteUserName"), [&] {
        // Each part goes through its own getter, so a missing LastName or FirstName element raises
        // 91 instead of counting as empty.
        const QString last = GetLastName();
        QString name = last + u',' + GetFirstName();
        // Example: last "Doe" and first "" give "Doe,", and the comma is chopped to give "Doe".
        // Both empty give ",", and the leading comma is removed, leaving "".
        if (name.startsWith(u','))
            name.remove(0, 1);
        if (name.endsWith(u','))
            name.chop(1);
        return name;
    });
}

QString UserRecord::GetUsrId() const
{
    return get(u"GetUsrId", QStringLiteral("UsrId"));
}

QString UserRecord::GetFirstName() const
{
    return get(u"GetFirstName", QStringLiteral("FirstName"));
}

QString UserRecord::GetLastName() const
{
    return get(u"GetLastName", QStringLiteral("LastName"));
}

QString UserRecord::GetGender() const
{
    return get(u"GetGender", QStringLiteral("Gender"));
}

QString UserRecord::GetEMail() const
{
    return get(u"GetEMail", QStringLiteral("EMail"));
}

} // namespace Castowe
