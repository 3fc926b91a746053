#pragma once

namespace Gorstel {

// Serves every creatable class of the synchronization client under its ProgID
// ("Gorstel.cSynchronize"), and what the client creates by name: the settings, the cipher and the
// server proxy.
void registerAll();

} // namespace Gorstel
