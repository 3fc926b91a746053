#include "designer/server/InstallManage.h"

#include "designer/server/frmManage.h"
#include "designer/shell/DesignerDialogs.h"

namespace Halvane {

void installManage()
{
    // The window has no owner: the command shows it modal over the whole program.
    DesignerDialogs::installed().manage = [](QWidget *, const DesignerDialogs::Synchronize &sync) {
        frmManage window(sync);
        window.exec();
    };
}

} // namespace Halvane
