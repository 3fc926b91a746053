/*
 * Holds the single dialog table, which is made on first call and is the same object for each
 * caller.
 */
#include "designer/shell/DesignerDialogs.h"

namespace Halvane {

DesignerDialogs &DesignerDialogs::installed()
{
    static DesignerDialogs dialogs;
    return dialogs;
}

} // namespace Halvane
