#pragma once

namespace Dulverin {

// Serves the server proxy under "Dulverin.Engine", and the SOAP transport that it creates by name.
void registerAll();

} // namespace Dulverin
