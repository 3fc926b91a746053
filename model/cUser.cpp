#include "model/cUser.h"

#include "platform/com/Registry.h"


namespace Castowe {

namespace {
const Com::Registration<cUser> registration(QStringLiteral("Castowe.cUser"), [] { return std::make_shared<cUser>(); });
}

cUser::cUser() : UserRecord(QStringLiteral("cUser")) {}

} // namespace Castowe
