/*
 * Builds a user record by handing the base the name "cUser".
 */
#include "model/cUser.h"

namespace Castowe {

cUser::cUser() : UserRecord(QStringLiteral("cUser")) {}

} // namespace Castowe
