#pragma once

#include "model/cProfile.h"

#include <QList>
#include <memory>

namespace Castowe {

// The profiles of a catalog or of an organization record (Castowe.cProfiles): the Profile
// children of a Profiles element, keyed by the exact text of their PrfId. ExistProfile alone
// ignores letter case and surrounding spaces.
class cProfiles {
public:
    // Appends a copy of the profile's element; the profile keeps wrapping its own.
    bool AddProfile(const std::shared_ptr<cProfile> &pProfile);
    bool DeleteProfile(const QString &pProfileId);
    // Replaces the profile of the same id by a copy of the given one, at the end of the list.
    bool ModifyProfile(const std::shared_ptr<cProfile> &pProfile);
    void SetProfilesXML(const Xml::Node &pXmlProfiles);
    // A new live wrapper over the first profile with exactly that id, or nothing.
    std::shared_ptr<cProfile> GetProfile(const QString &pProfileId) const;
    QList<std::shared_ptr<cProfile>> GetProfilesAsCollection() const;
    // Compares the ids trimmed of spaces and upper-cased; 91 at a profile without PrfId that is
    // reached before a match.
    bool ExistProfile(const QString &pProfileId) const;

private:
    Xml::Node m_element;
};

} // namespace Castowe
