/*
 * Wraps one catalog element from the server. SetCatalogXML binds it, makes sure UsrProperties and
 * Organizations children exist, and builds a cSyncUser over the UsrProperties child. The getters
 * then read fields straight from the bound element through the shared Fields readers. The user
 * record and the Organizations element are looked up only at binding time.
 */
#include "sync/client/cSyncCatalog.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "sync/client/Fields.h"
#include "sync/client/cSyncUser.h"

namespace Gorstel {

namespace {

// The entry's first child `name`, appended empty (in the entry's own document) when missing.
Xml::Node childOrAppended(Xml::Node entry, const QString &name)
{
    // The lookup is repeated after appending, so the node returned is always the first match,
    // whether or not it was just created.
    if (!entry.selectSingleNode(name))
        entry.appendChild(entry.ownerDocument().createElement(name));
    return entry.selectSingleNode(name);
}

} // namespace

QString cSyncCatalog::GetDefaultDescription() const
{
    return Com::trail(u" cSyncCatalog.GetDefaultDescription() ", [&] { return Fields::defaultDescription(m_catalog); });
}

QString cSyncCatalog::GetDefinition() const
{
    return Com::trail(u" cSyncCatalog.GetDefinition() ", [&] { return Fields::definition(m_catalog); });
}

QString cSyncCatalog::GetLastUpdate() const
{
    return Com::trail(u" cSyncCatalog.GetLastUpdate() ", [&] {
        return Fields::lastUpdate(m_catalog, QStringLiteral("LastUpdate/DateValue"));
    });
}

QString cSyncCatalog::GetLastUpdateTime() const
{
    return Com::trail(u" cSyncCatalog.GetLastUpdateTime() ", [&] {
        return Fields::lastUpdate(m_catalog, QStringLiteral("LastUpdate/TimeValue"));
    });
}

std::shared_ptr<cSyncUser> cSyncCatalog::GetUserProperties() const
{
    return Com::trail(u" cSyncCatalog.GetUserProperties() ", [&] { return m_user; });
}

qint32 cSyncCatalog::GetCatalogId() const
{
    return Com::trail(u" cSyncCatalog.GetCatalogId() ", [&] {
        // No blank or range check is made here; cvLong decides what the CatId text converts to.
        return Com::cvLong(m_catalog.selectSingleNode(QStringLiteral("CatId")).text(), Fields::Library);
    });
}

void cSyncCatalog::SetCatalogXML(const Xml::Node &pCatalogXML)
{
    Com::trail(u" cSyncCatalog.SetCatalogXML() ", [&] {
        m_catalog = pCatalogXML;
        // A new user object is made at each binding, so one returned earlier by GetUserProperties
        // still refers to the previous entry.
        m_user = std::make_shared<cSyncUser>();
        // Completing the entry changes the caller's own tree, because the element is bound without
        // being copied.
        m_user->SetUserXML(childOrAppended(m_catalog, QStringLiteral("UsrProperties")));
        m_organizations = childOrAppended(m_catalog, QStringLiteral("Organizations"));
    });
}

Xml::Node cSyncCatalog::GetOrganizations() const
{
    return Com::trail(u" cSyncCatalog.GetOrganizations() ", [&] { return m_organizations; });
}

} // namespace Gorstel
