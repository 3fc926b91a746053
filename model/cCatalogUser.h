#pragma once

#include "model/UserRecord.h"

namespace Castowe {

// A user record (Castowe.cCatalogUser).
class cCatalogUser : public UserRecord {
public:
    cCatalogUser();
};

} // namespace Castowe
