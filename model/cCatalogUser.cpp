/*
 * A cCatalogUser is a UserRecord constructed with its own class label.
 */
#include "model/cCatalogUser.h"

namespace Castowe {

cCatalogUser::cCatalogUser() : UserRecord(QStringLiteral("cCatalogUser")) {}

} // namespace Castowe
