/*
 * Registers in DesignerDialogs the handler for the synchronize command. The handler fills a
 * frmSynchronization with the document's type, the document, the synchronization and the notifier,
 * then shows it modally over the given parent.
 */
#include "designer/server/InstallSynchronization.h"

#include "designer/server/frmSynchronization.h"
#include "designer/shell/DesignerDialogs.h"

namespace Halvane {

void installSynchronization()
{
    DesignerDialogs::installed().synchronize = [](QWidget *parent, const QString &typeDocument,
                                                  const std::shared_ptr<cDocument> &document,
                                                  const DesignerDialogs::Synchronize &synchronize,
                                                  Outside::ApplicationNotifier *notifier) {
        frmSynchronization dialog(parent);
        dialog.TypeDocument = typeDocument;
        dialog.oDocument = document;
        dialog.oSyncro = synchronize;
        dialog.oNotifier = notifier;
        dialog.exec();
    };
}

} // namespace Halvane
