#include "model/cUser.h"

#include "platform/com/Registry.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {
const Com::Registration<cUser> registration(u"Castowe.cUser"_s, [] { return std::make_shared<cUser>(); });
}

cUser::cUser() : UserRecord(u"cUser"_s) {}

} // namespace Castowe
