#pragma once

namespace Halvane {

// Makes the connection dialog the one the application's Connect command shows.
void installConnect();

} // namespace Halvane
