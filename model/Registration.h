#pragma once

namespace Castowe {

// Serves every creatable class of the object model under its ProgID ("Castowe.cJob").
void registerAll();

} // namespace Castowe
