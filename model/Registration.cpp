/*
 * Registers the creatable classes of the model with Com::Registry, each under "Castowe." followed
 * by its C++ class name, e.g. cJob as "Castowe.cJob". Twenty classes are listed. They are the
 * single elements, such as cJobServer, and their collections, such as cJobServers, together with
 * the user classes and cCatalog. Each class needs its header included above so that Registry::add
 * can be instantiated for it.
 */
#include "model/Registration.h"

#include "model/cCatalog.h"
#include "model/cCatalogDisk.h"
#include "model/cCatalogOrganization.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogsDisk.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cCatalogUser.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobDisk.h"
#include "model/cJobsCatalog.h"
#include "model/cJobsDisk.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cMenuItem.h"
#include "model/cMenuItems.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "model/cUser.h"
#include "platform/com/Registry.h"

namespace Castowe {

// Each line pairs one type with its name. A new creatable class needs its own line, and the string
// must match the class name the same way the others do.
void registerAll()
{
    Com::Registry::add<cUser>(QStringLiteral("Castowe.cUser"));
    Com::Registry::add<cCatalogUser>(QStringLiteral("Castowe.cCatalogUser"));
    // Each element class sits next to its collection class, so a missing half of a pair stands
    // out.
    Com::Registry::add<cJobServer>(QStringLiteral("Castowe.cJobServer"));
    Com::Registry::add<cJobServers>(QStringLiteral("Castowe.cJobServers"));
    Com::Registry::add<cJobDisk>(QStringLiteral("Castowe.cJobDisk"));
    Com::Registry::add<cJobsDisk>(QStringLiteral("Castowe.cJobsDisk"));
    Com::Registry::add<cJob>(QStringLiteral("Castowe.cJob"));
    Com::Registry::add<cCatalogDisk>(QStringLiteral("Castowe.cCatalogDisk"));
    Com::Registry::add<cCatalogsDisk>(QStringLiteral("Castowe.cCatalogsDisk"));
    Com::Registry::add<cJobCatalog>(QStringLiteral("Castowe.cJobCatalog"));
    Com::Registry::add<cJobsCatalog>(QStringLiteral("Castowe.cJobsCatalog"));
    Com::Registry::add<cMenuItem>(QStringLiteral("Castowe.cMenuItem"));
    Com::Registry::add<cMenuItems>(QStringLiteral("Castowe.cMenuItems"));
    Com::Registry::add<cProfile>(QStringLiteral("Castowe.cProfile"));
    Com::Registry::add<cProfiles>(QStringLiteral("Castowe.cProfiles"));
    Com::Registry::add<cCatalogOrganization>(QStringLiteral("Castowe.cCatalogOrganization"));
    Com::Registry::add<cCatalogOrganizations>(QStringLiteral("Castowe.cCatalogOrganizations"));
    Com::Registry::add<cCatalogServer>(QStringLiteral("Castowe.cCatalogServer"));
    Com::Registry::add<cCatalogServers>(QStringLiteral("Castowe.cCatalogServers"));
    Com::Registry::add<cCatalog>(QStringLiteral("Castowe.cCatalog"));
}

} // namespace Castowe
