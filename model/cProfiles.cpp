/*
 * Manages the Profile children of one Profiles element, keyed by PrfId text: it adds, deletes and
 * modifies them, gets one or all, and offers a loose existence check. Every keyed call goes
 * through the shared profiles() Items, and unlike the other collections no numbers memo is kept.
 */
#include "model/cProfiles.h"

#include "model/Items.h"
#include "platform/com/Convert.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

const Items &profiles()
{
    static const Items items(QStringLiteral("Profile"), QStringLiteral("PrfId"));
    return items;
}

const cProfile &profile(const std::shared_ptr<cProfile> &given)
{
    if (!given)
        throw Rules::objectNotSet();
    return *given;
}

// Example: " ab " and "AB" both become "AB".
QString loose(const QString &id)
{
    return Com::vbUCase(Com::vbTrim(id));
}

} // namespace

bool cProfiles::AddProfile(const std::shared_ptr<cProfile> &pProfile)
{
    return Com::trail(u" cProfiles.AddProfile() ", [&] {
        profiles().add(m_element, profile(pProfile).GetXMLNode());
        return true;
    });
}

bool cProfiles::DeleteProfile(const QString &pProfileId)
{
    return Com::trail(u" cProfiles.DeleteProfile() ", [&] {
        profiles().remove(m_element, pProfileId);
        return true;
    });
}

bool cProfiles::ModifyProfile(const std::shared_ptr<cProfile> &pProfile)
{
    return Com::trail(u" cProfiles.ModifyProfile() ", [&] {
        const cProfile &given = profile(pProfile);
        // The id is passed as a callback, so it is read from the given profile only when modify
        // asks for it.
        profiles().modify(m_element, given.GetXMLNode(), [&] { return given.GetProfileId(); });
        return true;
    });
}

void cProfiles::SetProfilesXML(const Xml::Node &pXmlProfiles)
{
    m_element = pXmlProfiles;
}

std::shared_ptr<cProfile> cProfiles::GetProfile(const QString &pProfileId) const
{
    return Com::trail(u" cProfiles.GetProfile() ", [&] {
        return wrapElement<cProfile>(profiles().find(m_element, pProfileId),
                                     &cProfile::SetProfileXML);
    });
}

QList<std::shared_ptr<cProfile>> cProfiles::GetProfilesAsCollection() const
{
    return Com::trail(u" cProfiles.GetProfilesAsCollection() ", [&] {
        return wrapElements<cProfile>(profiles().all(m_element), &cProfile::SetProfileXML);
    });
}

bool cProfiles::ExistProfile(const QString &pProfileId) const
{
    return Com::trail(u" cProfiles.ExistProfile() ", [&] {
        const QString wanted = loose(pProfileId);
        // Scans every profile in order and stops at the first loose match; the exact-key find that
        // GetProfile uses is not used here.
        for (const Xml::Node &item : profiles().all(m_element)) {
            if (loose(Rules::text(item, QStringLiteral("PrfId"))) == wanted)
                return true;
        }
        return false;
    });
}

} // namespace Castowe
