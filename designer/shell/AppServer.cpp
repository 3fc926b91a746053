// The application object's server, options and description-language commands.
#include "designer/shell/AppTitle.h"
#include "designer/shell/DesignerDialogs.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/frmMain.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "settings/cSettings.h"
#include "sync/client/cSynchronize.h"

namespace Halvane {

namespace {

const DesignerDialogs &dialogs()
{
    // Each command reads the installed dialog set anew on every call; a dialog that is not set
    // makes its command call notAvailable with that command's tool ID and do nothing else.
    return DesignerDialogs::installed();
}

} // namespace

void cApplication::Connect()
{
    Com::trail(u" cApplication.Connect() ", [&] {
        if (!dialogs().connect) {
            notAvailable(QStringLiteral("ID_Connect"));
            return;
        }
        // Every attempt starts from the disconnected state.
        Disconnect();
        dialogs().connect(m_frmMain, m_synchronize);
        // The outcome is read from the connection state, not from the dialog; a failed attempt
        // goes through Disconnect again so the status bar shows the offline text.
        if (m_synchronize->IsConnected()) {
            ChangeStatusConnectTool();
            // The status bar is updated only when the main form exists.
            if (m_frmMain)
                m_frmMain->ChangeStatusBarConnectStatus(true,
                                                        QStringLiteral("Connected To : ") + m_synchronize->Url());
        } else {
            Disconnect();
        }
    });
}

void cApplication::Disconnect()
{
    Com::trail(u" cApplication.Disconnect() ", [&] {
        // The connection is dropped before the status bar and connect tool are updated, so both
        // show the state after the drop.
        m_synchronize->Disconnect();
        if (m_frmMain)
            m_frmMain->ChangeStatusBarConnectStatus(false, m_varStatusOffline);
        ChangeStatusConnectTool();
    });
}

void cApplication::Manage()
{
    // Unlike the other commands, Manage does not run inside Com::trail.
    if (!dialogs().manage) {
        notAvailable(QStringLiteral("ID_Manage"));
        return;
    }
    dialogs().manage(m_frmMain, m_synchronize);
}

void cApplication::Synchronize()
{
    Com::trail(u" cApplication.Synchronize() ", [&] {
        // Works on the document active at the start; with none, nothing happens.
        const std::shared_ptr<cDocument> doc = m_activeDocument;
        if (!doc)
            return;
        // The save would write over another program's publication of the file.
        doc->CheckFileEntries();
        // A save that returns false ends the command before anything is synchronized.
        if (!doc->DocSave(false))
            return;
        const QString type = doc->GetDocumentType();
        if (type == QLatin1String("Catalog")) {
            // A catalog is refused while any Job document is open; the save above has already
            // happened by then.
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
        if (!dialogs().synchronize) {
            notAvailable(QStringLiteral("ID_Synchronize"));
            return;
        }
        dialogs().synchronize(m_frmMain, type, doc, m_synchronize, m_notifier.get());
    });
}

void cApplication::ShowOptions()
{
    Com::trail(u" cApplication.ShowOptions() ", [&] {
        if (!dialogs().options) {
            notAvailable(QStringLiteral("ID_Options"));
            return;
        }
        dialogs().options(m_frmMain, m_notifier.get(), m_synchronize);
        // The flags keep their values; only the dialog's next events change them.
        if (m_skinChanged)
            ChangeSettings();
        if (m_languageChanged)
            ChangeLanguage();
        // The dialog may have rewritten the recent files.
        RebuildMRU();
    });
}

void cApplication::EditDocumentationLanguages()
{
    Com::trail(u" cApplication.EditDocumentationLanguages() ", [&] {
        if (!dialogs().documentationLanguages) {
            notAvailable(QStringLiteral("ID_DocumentationLanguages"));
            return;
        }
        const Ilbrand::cSettings settings;
        // The dialog edits a deep copy, so the settings change only through SetLanguages; a null
        // result writes nothing and no document is updated.
        const Xml::Node languages = settings.GetLanguages().cloneNode(true);
        const Xml::Node edited = dialogs().documentationLanguages(m_frmMain, languages.cloneNode(true));
        if (edited.isNull())
            return;
        settings.SetLanguages(edited.cloneNode(true));
        // Every open document reloads its languages after the new list is stored.
        for (const std::shared_ptr<cDocument> &document : m_documents.All())
            document->UpdateLanguages();
    });
}

std::shared_ptr<Gorstel::cSynchronize> cApplication::GetSynchronize() const
{
    // Returns the shared connection object itself, so the caller shares its state.
    return m_synchronize;
}

} // namespace Halvane
