#pragma once

namespace Halvane {

// Makes the application's Manage command show the server contents window.
void installManage();

} // namespace Halvane
