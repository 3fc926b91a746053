/*
 * Wraps one user element and reads its fields through Fields::textOrMissing; GetCompleteUserName
 * builds a display name from the last-name and first-name getters.
 */
#include "sync/client/cSyncUser.h"

#include "platform/com/Trail.h"
#include "sync/client/Fields.h"

namespace Gorstel {

Xml::Node cSyncUser::GetUserXML() const
{
    return Com::trail(u" cSyncUser.GetUserXML() ", [&] { return m_user; });
}

void cSyncUser::SetUserXML(const Xml::Node &pUserXML)
{
    Com::trail(u" cSyncUser.SetUserXML() ", [&] { m_user = pUserXML; });
}

QString cSyncUser::GetCompleteUserName() const
{
    try {
        // Example: last name "Doe" and an empty first name give "Doe,", which is trimmed to "Doe".
        // When both are empty the name is ",", the first check reduces it to an empty name, and
        // the second check then finds nothing to drop.
        QString name = GetLastName() + QLatin1Char(',') + GetFirstName();
        if (name.startsWith(QLatin1Char(',')))
            name.remove(0, 1);
        if (name.endsWith(QLatin1Char(',')))
            name.chop(1);
        return name;
    } catch (...) {
        return QStringLiteral("Error. User Properties Node not defined");
    }
}

QString cSyncUser::GetUsrId() const
{
    return Fields::textOrMissing(m_user, QStringLiteral("UsrId"));
}

QString cSyncUser::GetFirstName() const
{
    return Fields::textOrMissing(m_user, QStringLiteral("FirstName"));
}

QString cSyncUser::GetLastName() const
{
    return Fields::textOrMissing(m_user, QStringLiteral("LastName"));
}

QString cSyncUser::GetGender() const
{
    return Fields::textOrMissing(m_user, QStringLiteral("Gender"));
}

QString cSyncUser::GetEMail() const
{
    return Fields::textOrMissing(m_user, QStringLiteral("EMail"));
}

} // namespace Gorstel
