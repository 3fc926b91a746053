#include "model/cCatalogUser.h"

#include "platform/com/Registry.h"


namespace Castowe {

namespace {
const Com::Registration<cCatalogUser> registration(QStringLiteral("Castowe.cCatalogUser"), [] { return std::make_shared<cCatalogUser>(); });
}

cCatalogUser::cCatalogUser() : UserRecord(QStringLiteral("cCatalogUser")) {}

} // namespace Castowe
