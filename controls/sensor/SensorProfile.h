#pragma once

#include "controls/common/ControlContract.h"
#include "controls/common/General.h"

namespace Tressik {

// The helper module of this control library ("Job - Sensor Script", the six common getters).
Controls::General &general();
// "SENSOR", "SCRIPT", "SENSOR".
Controls::JobIdentity sensorIdentity();

} // namespace Tressik
