// The application object as the one receiver of the application notifier's events.
#include "designer/shell/ErrorReport.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/RecentFiles.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/cDocument.h"
#include "designer/shell/frmMain.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"

namespace Halvane {

namespace {

// Runs a handler of a notifier event: nothing may go back through the signal, so its error is
// reported here, with its box.
template <class Body>
void handle(const char16_t *label, Body &&body)
{
    // The guard is made from the handler's label and applied to the body at once, so the body has
    // run, or failed inside the guard, before handle returns.
    General::guard(QString::fromUtf16(label), true)(std::forward<Body>(body));
}

// Clears the busy flag also when the work fails.
class Busy {
public:
    // The flag is true from construction to destruction of one Busy; two nested on the same flag
    // clear it when the inner one ends.
    explicit Busy(bool &flag) : m_flag(flag) { m_flag = true; }
    ~Busy() { m_flag = false; }
    // Copies are deleted so that only one object clears the flag.
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    // A reference, so the flag must outlive the Busy that holds it.
    bool &m_flag;
};

} // namespace

// Connects each of the notifier's eleven signals to the handler of the same name; m_notifier must
// be set before this runs, and a second call would connect every pair twice, so each event would
// run its handler twice.
void cApplication::connectNotifier()
{
    using N = Outside::ApplicationNotifier;
    N *n = m_notifier.get();
    connect(n, &N::ChangeLanguage, this, &cApplication::oNotifier_ChangeLanguage);
    connect(n, &N::ChangeLanguageNow, this, &cApplication::oNotifier_ChangeLanguageNow);
    connect(n, &N::ChangeSkin, this, &cApplication::oNotifier_ChangeSkin);
    connect(n, &N::ChangeSkinNow, this, &cApplication::oNotifier_ChangeSkinNow);
    connect(n, &N::ChangeStatusProfileWindow, this, &cApplication::oNotifier_ChangeStatusProfileWindow);
    connect(n, &N::DisconnectByError, this, &cApplication::oNotifier_DisconnectByError);
    connect(n, &N::DocActivate, this, &cApplication::oNotifier_DocActivate);
    connect(n, &N::DocChangeCaption, this, &cApplication::oNotifier_DocChangeCaption);
    connect(n, &N::DocDestroy, this, &cApplication::oNotifier_DocDestroy);
    connect(n, &N::OpenJob, this, &cApplication::oNotifier_OpenJob);
    connect(n, &N::SyncJob, this, &cApplication::oNotifier_SyncJob);
}

void cApplication::oNotifier_ChangeLanguage(bool changed)
{
    // Only records the flag: ShowOptions applies it once the options dialog returns, and
    // ChangeLanguageNow applies a change at once.
    m_languageChanged = changed;
}

void cApplication::oNotifier_ChangeLanguageNow()
{
    handle(u" cApplication.oNotifier_ChangeLanguageNow() ", [&] { ChangeLanguage(); });
}

void cApplication::oNotifier_ChangeSkin(bool changed)
{
    // Only records the flag, which ShowOptions turns into ChangeSettings after its dialog returns.
    m_skinChanged = changed;
}

void cApplication::oNotifier_ChangeSkinNow()
{
    handle(u" cApplication.oNotifier_ChangeSkinNow() ", [&] { ChangeSettings(); });
}

void cApplication::oNotifier_ChangeStatusProfileWindow(bool pVisible)
{
    handle(u" cApplication.oNotifier_ChangeStatusProfileWindow() ", [&] {
        // m_busy is true only while the profiles tool's state is set here, and is cleared even
        // when setting it raises.
        const Busy busy(m_busy);
        // Without a profiles tool the event changes nothing.
        if (toolbar().Tools().Exists(QStringLiteral("ID_Profiles")))
            toolbar().Tools().Item(QStringLiteral("ID_Profiles"))->setChecked(pVisible);
    });
}

void cApplication::oNotifier_DisconnectByError()
{
    handle(u" cApplication.oNotifier_DisconnectByError() ", [&] { Disconnect(); });
}

void cApplication::oNotifier_DocActivate(const QString &pDocKey)
{
    handle(u" cApplication.oNotifier_DocActivate() ", [&] {
        // The result replaces the active document even when it is null, so an unknown key leaves
        // no document active.
        m_activeDocument = m_documents.Find(pDocKey);
        if (m_activeDocument) {
            const Busy busy(m_busy);
            // A window shown for the first time reports itself before its tool exists.
            const QString caption = m_activeDocument->Caption();
            // The window-list tool whose ID equals the caption is checked and every other tool of
            // that group unchecked; tools outside the group are untouched.
            for (const Toolbar::ToolPtr &tool : toolbar().Tools()) {
                if (tool->group() == MainToolbar::WindowListGroup)
                    tool->setChecked(tool->id() == caption);
            }
        }
        // Runs whether or not the key was found, so the connect tool follows the new active
        // document or its absence.
        ChangeStatusConnectTool();
    });
}

void cApplication::oNotifier_DocChangeCaption(const QString &pOldCaption, const QString &pNewCaption)
{
    handle(u" cApplication.oNotifier_DocChangeCaption() ", [&] {
        // An unchanged caption neither rebuilds the window list nor touches the recent files.
        if (pOldCaption == pNewCaption)
            return;
        Toolbar::ToolCollection &tools = toolbar().Tools();
        Toolbar::ToolList &menu = tools.Item(MainToolbar::WindowMenu)->Menu().Tools();
        if (menu.Exists(pOldCaption)) {
            // A tool keeps its ID for life: a new tool in the old one's place takes the new caption.
            const Toolbar::ToolPtr old = menu.Item(pOldCaption);
            // The menu order is copied before the old tool is removed, and the menu is rebuilt
            // from that copy, so the renamed tool takes the old one's place: menu A, B, C with B
            // renamed to D becomes A, D, C.
            QList<Toolbar::ToolPtr> order(menu.begin(), menu.end());
            tools.Remove(pOldCaption);
            const Toolbar::ToolPtr renamed =
                tools.Add(pNewCaption, Toolbar::ToolKind::StateButton, General::ShortenPath(pNewCaption));
            renamed->setGroup(MainToolbar::WindowListGroup);
            // The new tool keeps the old one's checked state.
            renamed->setChecked(old->checked());
            menu.Clear();
            for (const Toolbar::ToolPtr &tool : order)
                menu.Add(tool == old ? renamed : tool);
            windowListChanged();
            m_frmMain->toolBarView()->setPicture(pNewCaption, frmMain::imgGraphicTool(QStringLiteral("CHECK")));
        }
        // The new caption enters the recent files even when no window tool had the old caption;
        // the menu is then rebuilt and the list saved.
        m_recentFiles.AddMRUItem(pNewCaption);
        MakeMRU();
        SaveMRUFileList();
    });
}

void cApplication::oNotifier_DocDestroy(const QString &pDocKey)
{
    handle(u" cApplication.oNotifier_DocDestroy() ", [&] {
        const std::shared_ptr<cDocument> doc = m_documents.Find(pDocKey);
        // An unknown key is ignored.
        if (!doc)
            return;
        if (toolbar().Tools().Exists(doc->Caption())) {
            toolbar().Tools().Remove(doc->Caption());
            windowListChanged();
        }
        m_documents.Remove(pDocKey);
        // Never left pointing at a closed document.
        if (m_activeDocument == doc)
            m_activeDocument = documentOfActiveWindow();
        // Once the last document is gone the toolbar is given the false status.
        if (m_documents.Count() == 0)
            ToolbarChangeStatus(false);
    });
}

void cApplication::oNotifier_OpenJob(const QString &pPathJob)
{
    handle(u" cApplication.oNotifier_OpenJob() ", [&] { AppDocOpenByParameter(pPathJob); });
}

void cApplication::oNotifier_SyncJob()
{
    handle(u" cApplication.oNotifier_SyncJob() ", [&] {
        // With no active document the key is empty, so every Catalog document with a non-empty key
        // is refreshed; otherwise only the active one is skipped.
        const QString active = m_activeDocument ? m_activeDocument->DocKey() : QString();
        for (const std::shared_ptr<cDocument> &doc : m_documents.All()) {
            if (doc->GetDocumentType() == QLatin1String("Catalog") && doc->DocKey() != active)
                doc->Refresh();
        }
    });
}

} // namespace Halvane
