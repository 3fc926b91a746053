#include "editors/windows/Dialogs.h"

#include "editors/DialogRunner.h"
#include "editors/Errors.h"
#include "editors/windows/frmDocumentation.h"
#include "editors/windows/frmProperties.h"
#include "editors/windows/frmSchedule.h"

namespace Olmeret {

namespace {

// Each member makes its dialog, sets its members, fills it and shows it modally without an
// owner; the dialog is unloaded when the member returns. Errors of the fill reach the engine.
class WindowsDialogs : public DialogRunner {
public:
    bool ShowProperties(const std::shared_ptr<cProperties> &oProperties, const Xml::Node &oLanguages,
                        bool pCatalog, const QString &sPathPatterns) override
    {
        frmProperties dialog;
        dialog.setOProperties(oProperties);
        dialog.setOLanguages(oLanguages);
        dialog.setPCatalog(pCatalog);
        dialog.setSPathPatterns(sPathPatterns);
        dialog.Form_Load();
        dialog.Form_Activate();
        dialog.exec();
        return dialog.Cancelado();
    }

    bool ShowDocumentation(Xml::Node &oNodos, const Xml::Node &oLanguages) override
    {
        return frmDocumentation::Show(oNodos, oLanguages);
    }

    bool ShowSchedule(const std::shared_ptr<cScheduler> &oSchedule, const QString &sPathPatterns) override
    {
        frmSchedule dialog;
        dialog.setOSchedule(oSchedule);
        dialog.setSPathPatterns(sPathPatterns);
        dialog.Form_Load();
        dialog.Form_Activate();
        dialog.exec();
        return dialog.Cancelado();
    }
};

} // namespace

void installDialogs()
{
    DialogRunner::install(std::make_shared<WindowsDialogs>());
}

} // namespace Olmeret
