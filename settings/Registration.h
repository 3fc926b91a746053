#pragma once

namespace Ilbrand {

// Serves the settings class under "Ilbrand.cSettings".
void registerAll();

} // namespace Ilbrand
