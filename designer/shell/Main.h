#pragma once

#include <functional>

namespace Halvane {
class cApplication;
}

// The designer's entry and end, and the state that lives for the whole run.
namespace Halvane::General {

// The one application object; nothing before Main made it and after it was released.
cApplication *App();

// Starts the designer: the title "Halvane", the application object, the splash window, then
// the application's initialisation. False when start-up failed; the failure has then been shown
// and logged, everything made is released, and the program is to end.
bool Main();

// Releases the application object and ends the process, once the handler that called it has
// returned to the event loop.
void EndApplication();

// Takes the splash window down, when it is still up.
void UnloadSplash();

// How the process ends (QCoreApplication::exit by default); tests put their own.
void setProcessEnd(std::function<void(int exitCode)> end);

} // namespace Halvane::General
