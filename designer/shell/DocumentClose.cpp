#include "designer/shell/DocumentClose.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/DocumentWindow.h"
#include "designer/shell/cDocument.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/Prompts.h"

namespace Halvane {

void closeDocument(cDocument &document, DocumentWindow *window, bool modified, bool pCloseApp,
                   const QString &msgDocCloseSaveChanges, const std::function<void()> &unloadWindow)
{
    const auto keep = [&](qint32 value) {
        if (window && !pCloseApp)
            window->BaUnload = value;
    };
    const auto close = [&] {
        keep(0);
        document.setUnloading(true);
        unloadWindow();
        document.oNotifier()->DocDestroy(document.DocKey());
    };
    if (!modified) {
        close();
        return;
    }
    const qint32 buttons = (pCloseApp ? Outside::vbYesNo : Outside::vbYesNoCancel) + Outside::vbQuestion;
    const qint32 answer = Outside::Prompts::current().MsgBox(
        msgDocCloseSaveChanges + QStringLiteral(" '") + document.Caption() + QStringLiteral("' ?"), buttons,
        General::AppTitle());
    if (answer == Outside::vbCancel) {
        document.setUnloading(false);
        keep(1);
    } else if (answer == Outside::vbNo) {
        close();
    } else {
        // A save that does not complete keeps the document, also when everything closes: closing
        // all or the application stops at it. A failing save raises with BaUnload still 1.
        document.setUnloading(true);
        if (document.DocSave(false))
            close();
        else
            keep(1);
    }
}

} // namespace Halvane
