#pragma once

namespace Olmeret {

// Makes the library's public class creatable by its ProgID ("Olmeret.cEngine") through the
// ProgID registry. Programs and plug-ins call it once before they create the engine by name.
void registerAll();

} // namespace Olmeret
