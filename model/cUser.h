#pragma once

#include "model/UserRecord.h"

namespace Castowe {

// A user record (Castowe.cUser).
class cUser : public UserRecord {
public:
    cUser();
};

} // namespace Castowe
