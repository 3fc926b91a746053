/*
 * Fills the registry so that classes can be created by ProgID. It adds the eight synchronization
 * client classes under their "Gorstel." names. It then calls the registration functions of the
 * Ilbrand, Outside and Dulverin namespaces.
 */
#include "sync/client/Registration.h"

#include "platform/com/Registry.h"
#include "platform/outside/Registration.h"
#include "settings/Registration.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncCatalogs.h"
#include "sync/client/cSynchronize.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncJobs.h"
#include "sync/client/cSyncOrganization.h"
#include "sync/client/cSyncOrganizations.h"
#include "sync/client/cSyncUser.h"
#include "sync/proxy/Registration.h"

namespace Gorstel {

void registerAll()
{
    Com::Registry::add<cSynchronize>(QStringLiteral("Gorstel.cSynchronize"));
    Com::Registry::add<cSyncUser>(QStringLiteral("Gorstel.cSyncUser"));
    Com::Registry::add<cSyncOrganizations>(QStringLiteral("Gorstel.cSyncOrganizations"));
    Com::Registry::add<cSyncOrganization>(QStringLiteral("Gorstel.cSyncOrganization"));
    Com::Registry::add<cSyncJobs>(QStringLiteral("Gorstel.cSyncJobs"));
    Com::Registry::add<cSyncJob>(QStringLiteral("Gorstel.cSyncJob"));
    Com::Registry::add<cSyncCatalogs>(QStringLiteral("Gorstel.cSyncCatalogs"));
    Com::Registry::add<cSyncCatalog>(QStringLiteral("Gorstel.cSyncCatalog"));
    // cConnectionSettings::setText creates "Ilbrand.cSettings" by name, so this registration must
    // run before any such call.
    Ilbrand::registerAll();
    Outside::registerAll();
    Dulverin::registerAll();
}

} // namespace Gorstel
