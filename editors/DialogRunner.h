#pragma once

#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

namespace Olmeret {

class cProperties;
class cScheduler;

// The seam between the engine and its three editor dialogs. Each member creates its dialog,
// sets the dialog's public members from the arguments, shows it modally without an owner,
// returns the dialog's `Cancelado` once it has hidden itself, and unloads it. The dialogs edit
// the models and the documentation element in place; the engine reads them afterwards only
// when the result is false. The windows part installs the runner that shows the real dialogs;
// tests install one that plays a script.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;

    // frmProperties: oProperties, oLanguages, pCatalog, sPathPatterns.
    virtual bool ShowProperties(const std::shared_ptr<cProperties> &oProperties, const Xml::Node &oLanguages,
                                bool pCatalog, const QString &sPathPatterns) = 0;
    // frmDocumentation: oNodos (read back by the engine), oLanguages.
    virtual bool ShowDocumentation(Xml::Node &oNodos, const Xml::Node &oLanguages) = 0;
    // frmSchedule: oSchedule, sPathPatterns.
    virtual bool ShowSchedule(const std::shared_ptr<cScheduler> &oSchedule, const QString &sPathPatterns) = 0;

    // The runner in use. Until one is installed, every member raises 429 naming the dialog
    // that is not available, so no edit ever passes as confirmed or cancelled unseen.
    static DialogRunner &current();
    // Installs a runner for the rest of the run; nothing given puts back the stand-in that raises.
    static void install(std::shared_ptr<DialogRunner> runner);
};

} // namespace Olmeret
