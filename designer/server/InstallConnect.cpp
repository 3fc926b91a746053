/*
 * Registers in DesignerDialogs a handler that shows the connection dialog modally over the given
 * parent, using the given synchronization.
 */
#include "designer/server/InstallConnect.h"

#include "designer/server/frmConnect.h"
#include "designer/shell/DesignerDialogs.h"

namespace Halvane {

void installConnect()
{
    DesignerDialogs::installed().connect = [](QWidget *parent, const DesignerDialogs::Synchronize &synchronize) {
        frmConnect dialog(parent);
        dialog.setOSyncro(synchronize);
        dialog.exec();
    };
}

} // namespace Halvane
