#pragma once

#include "controls/common/ControlContract.h"
#include "controls/common/General.h"

namespace Tressik {

// The helper module of this control library ("Job - Sensor Script", the six common getters).
Controls::General &general();
// "SENSOR", "SCRIPT", "SENSOR".
Controls::JobIdentity sensorIdentity();
// Serves what the control creates by name: the plug-in keeps its own copy of the ProgID
// registry and of the script objects ("Brisvold.Engine", "ADODB.Connection"). Safe to call again.
void registerComponents();

} // namespace Tressik
