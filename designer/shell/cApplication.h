#pragma once

#include "designer/shell/DocumentList.h"
#include "designer/shell/RecentFiles.h"
#include "platform/commands/CommandTable.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QStatusBar;

namespace Gorstel {
class cSynchronize;
}
namespace Outside {
class ApplicationNotifier;
}
namespace Toolbar {
class ToolBar;
}

namespace Halvane {

class cDocument;
class frmMain;

// The designer's one application object, alive for the whole run: it owns the open documents,
// the main window with its tool bar and status bar, the application notifier and the
// synchronization object, dispatches every command of the main tool bar and decides which
// tools are enabled.
class cApplication : public QObject {
    Q_OBJECT
public:
    // Documents empty, a notifier, a synchronization object not connected, NumberDoc 0.
    cApplication();
    ~cApplication() override;

    std::shared_ptr<cDocument> ActiveDocument() const { return m_activeDocument; }
    void setActiveDocument(const std::shared_ptr<cDocument> &document) { m_activeDocument = document; }
    DocumentList &Documents() { return m_documents; }
    qint32 NumberDoc() const { return m_numberDoc; }
    QString VarAppTitle() const { return m_varAppTitle; }
    QString VarMsgAppClose() const { return m_varMsgAppClose; }
    QString VarMsgAppDocOpen() const { return m_varMsgAppDocOpen; }
    Outside::ApplicationNotifier *oNotifier() const { return m_notifier.get(); }
    frmMain *ofrmMain() const;
    // The options dialog and the catalog editor's profile import ask for it.
    std::shared_ptr<Gorstel::cSynchronize> GetSynchronize() const;

    // Builds the main window, restores the recent files and the tool-bar layout, applies skin
    // and language, sets the tools, shows the window, opens the command line's document and
    // takes the splash window down. An error of a step that cannot go on is raised again.
    void AppInit();
    // Saves the recent files and the tool-bar layout, closes every document, closes the main
    // window and ends the application.
    void AppClose();

    // Runs the command of a tool of the main tool bar (nothing while busy); its error is
    // reported with its box.
    void oToolMain_ToolClick(const QString &id);
    // Enables or disables the document tools, then sets the server tools.
    void ToolbarChangeStatus(bool Status);
    // "ID_Manage" while connected, "ID_Synchronize" while connected with a document open.
    void ChangeStatusConnectTool();

    void ChangeLanguage();
    void ChangeLanguageApplication();
    void ChangeSettings();

    // The next document number, from 1, never given twice in a run.
    qint32 GetNextDocId();
    // True when an open document has that caption (blanks around and letter case aside).
    bool ExistFileInApp(const QString &pFileName) const;

    // The document commands: a new document from the new-document selector, a document from
    // the open dialog (an empty path) or from a recent-files path, a document from a path
    // without a dialog, and the active or every document saved or closed.
    void AppDocNew();
    void AppDocOpen(const QString &pDocByMRU);
    void AppDocOpenByParameter(const QString &pDocPath);
    void AppDocClose(bool pAll);
    void AppDocCloseAll();
    void AppDocSave();
    void AppDocSaveAll();
    void AppDocSaveAs();
    // The server commands: the connection dialog (from the disconnected state; the status bar
    // then shows the server), forgetting the server ("Offline"), the server-contents window, and
    // publishing the active document once saved (a catalog is refused while a job is open).
    void Connect();
    void Disconnect();
    void Manage();
    void Synchronize();
    // The options dialog, then the skin and language it changed and the recent files again.
    void ShowOptions();
    // The description-language editor over a copy of the settings' languages; when accepted the
    // settings keep them and every open document takes them.
    void EditDocumentationLanguages();

    // Adds a document's tool to the window list of the "Window" menu.
    void AddToWindowList(const QString &caption);

    void MakeMRU();
    void DeleteMRUs();
    void GetMRUFileList();
    void RebuildMRU();
    void SaveMRUFileList();
    RecentFiles &MRU() { return m_recentFiles; }

private:
    // The handlers of the application notifier's events.
    void oNotifier_ChangeLanguage(bool changed);
    void oNotifier_ChangeLanguageNow();
    void oNotifier_ChangeSkin(bool changed);
    void oNotifier_ChangeSkinNow();
    void oNotifier_ChangeStatusProfileWindow(bool pVisible);
    void oNotifier_DisconnectByError();
    void oNotifier_DocActivate(const QString &pDocKey);
    void oNotifier_DocChangeCaption(const QString &pOldCaption, const QString &pNewCaption);
    void oNotifier_DocDestroy(const QString &pDocKey);
    void oNotifier_OpenJob(const QString &pPathJob);
    void oNotifier_SyncJob();
    void connectNotifier();

    // The common tail of the new and open commands: the document tools go on with the first
    // document.
    void documentsAdded();
    // Closes the documents in turn, as closing all or the application does, each one's window
    // brought to the front first. A document that stays open (its question cancelled, its save
    // not done) ends the round there: false.
    bool closeAllDocuments();
    // Opens a document from a path (its kind from its ending) and adds it; false when the
    // ending names no kind.
    bool openDocument(const QString &path);
    // The tools of the "Window" menu changed: the widgets follow.
    void windowListChanged();
    // The document whose window is the active one of the main window, or nothing.
    std::shared_ptr<cDocument> documentOfActiveWindow() const;
    void focusWindow(const QString &caption);

    void ofrmMain_Destroy();
    void setUpCommands();
    void notAvailable(const QString &id);
    // The tool bar, once the main window is there (91 before).
    Toolbar::ToolBar &toolbar() const;

    DocumentList m_documents;
    std::shared_ptr<cDocument> m_activeDocument;
    qint32 m_numberDoc = 0;
    QString m_varAppTitle;
    QString m_varMsgAppClose;
    QString m_varMsgAppDocOpen;
    QString m_varMsgNotAvailable;
    // The connection panel's text while no server is connected.
    QString m_varStatusOffline = QStringLiteral("Offline");
    std::unique_ptr<Outside::ApplicationNotifier> m_notifier;
    std::shared_ptr<Gorstel::cSynchronize> m_synchronize;
    QPointer<frmMain> m_frmMain;
    std::shared_ptr<Toolbar::ToolBar> m_oToolMain;
    QPointer<QStatusBar> m_oStatusBar;
    RecentFiles m_recentFiles;
    bool m_busy = false;
    // The document being added is new (its window-list tool shows its whole caption).
    bool m_newDocument = false;
    // Raised by the options dialog: the language or the skin changed.
    bool m_languageChanged = false;
    bool m_skinChanged = false;
    // The command of each tool ID that does something.
    Commands::CommandTable m_commands;
};

} // namespace Halvane
