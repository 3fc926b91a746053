#include "model/cCatalogUser.h"

#include "platform/com/Registry.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {
const Com::Registration<cCatalogUser> registration(u"Castowe.cCatalogUser"_s, [] { return std::make_shared<cCatalogUser>(); });
}

cCatalogUser::cCatalogUser() : UserRecord(u"cCatalogUser"_s) {}

} // namespace Castowe
