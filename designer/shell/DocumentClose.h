#pragma once

#include <QString>
#include <functional>

namespace Halvane {

class DocumentWindow;
class cDocument;

// The close table of a document: an unmodified document closes; a modified one asks whether to
// save (Yes and No only when the application closes): Cancel (Escape) keeps it, No closes it, Yes
// saves and closes, or keeps it, still modified, when the save did not complete or failed (a
// failure is raised). The window's BaUnload tells a close started from the window what was
// decided.
void closeDocument(cDocument &document, DocumentWindow *window, bool modified, bool pCloseApp,
                   const QString &msgDocCloseSaveChanges, const std::function<void()> &unloadWindow);

} // namespace Halvane
