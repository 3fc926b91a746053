#include "designer/catalog/OptionsDialogs.h"

#include "designer/catalog/frmLanguageDoc.h"
#include "designer/catalog/frmOptions.h"
#include "designer/shell/DesignerDialogs.h"

namespace Halvane {

// Fills the installed DesignerDialogs with two callbacks, each showing a modal dialog built on the
// stack.
void installOptionsDialogs()
{
    DesignerDialogs &dialogs = DesignerDialogs::installed();
    dialogs.options = [](QWidget *parent, Outside::ApplicationNotifier *notifier,
                         const DesignerDialogs::Synchronize &synchronize) {
        frmOptions dialog(parent);
        dialog.setONotifier(notifier);
        dialog.setSynchronize(synchronize);
        dialog.exec();
    };
    dialogs.documentationLanguages = [](QWidget *parent, const Xml::Node &languages) {
        frmLanguageDoc dialog(parent);
        dialog.setLanguages(languages);
        dialog.exec();
        // A cancelled language editor returns a null node, so the caller can tell a cancel from an
        // edited list.
        return dialog.Cancelado() ? Xml::Node() : dialog.Languages();
    };
}

} // namespace Halvane
