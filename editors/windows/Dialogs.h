#pragma once

// The editors' dialogs for a program that shows windows.
namespace Olmeret {

// Installs the runner that shows the properties, schedule and documentation dialogs into the
// engine's DialogRunner seam; the program calls it once before the first edit.
void installDialogs();

} // namespace Olmeret
