#pragma once

namespace Halvane {

// Makes the application's Synchronize command show the publishing dialog.
void installSynchronization();

} // namespace Halvane
