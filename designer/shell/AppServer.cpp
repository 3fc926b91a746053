// The application object's server commands.
#include "designer/shell/AppTitle.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/frmMain.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "sync/client/cSynchronize.h"

namespace Halvane {

void cApplication::Disconnect()
{
    Com::trail(u" cApplication.Disconnect() ", [&] {
        m_synchronize->Disconnect();
        if (m_frmMain)
            m_frmMain->ChangeStatusBarConnectStatus(false, QStringLiteral("Offline"));
        ChangeStatusConnectTool();
    });
}

void cApplication::Synchronize()
{
    Com::trail(u" cApplication.Synchronize() ", [&] {
        const std::shared_ptr<cDocument> doc = m_activeDocument;
        if (!doc || !doc->DocSave(false))
            return;
        if (doc->GetDocumentType() == QLatin1String("Catalog")) {
            for (const std::shared_ptr<cDocument> &other : m_documents.All()) {
                if (other->GetDocumentType() == QLatin1String("Job")) {
                    Outside::Prompts::current().MsgBox(
                        QStringLiteral("Can't synchronize catalog because exist some Job Document Open. Please close "
                                       "Job's Documents and try again. Operation is cancelled."),
                        Outside::vbInformation, General::AppTitle());
                    return;
                }
            }
        }
        // The publishing dialog comes with the server windows.
        notAvailable(QStringLiteral("ID_Synchronize"));
    });
}

} // namespace Halvane
