#pragma once

#include "designer/shell/DocumentList.h"
#include "designer/shell/RecentFiles.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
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
    std::shared_ptr<Gorstel::cSynchronize> GetSynchronize() const { return m_synchronize; }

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

    // Opens the document at a path without a dialog.
    void AppDocOpenByParameter(const QString &pDocPath);

    void MakeMRU();
    void DeleteMRUs();
    void GetMRUFileList();
    void RebuildMRU();
    void SaveMRUFileList();
    RecentFiles &MRU() { return m_recentFiles; }

private:
    void ofrmMain_Destroy();
    void setUpCommands();
    void notAvailable(const QString &id);
    void arrange(const QString &id);
    // The tool bar, once the main window is there (91 before).
    Toolbar::ToolBar &toolbar() const;
    void refreshTools() const;

    DocumentList m_documents;
    std::shared_ptr<cDocument> m_activeDocument;
    qint32 m_numberDoc = 0;
    QString m_varAppTitle;
    QString m_varMsgAppClose;
    QString m_varMsgAppDocOpen;
    QString m_varMsgNotAvailable;
    std::unique_ptr<Outside::ApplicationNotifier> m_notifier;
    std::shared_ptr<Gorstel::cSynchronize> m_synchronize;
    QPointer<frmMain> m_frmMain;
    std::shared_ptr<Toolbar::ToolBar> m_oToolMain;
    QPointer<QStatusBar> m_oStatusBar;
    RecentFiles m_recentFiles;
    bool m_busy = false;
    // One command for each tool ID that does something.
    QHash<QString, std::function<void()>> m_commands;
};

} // namespace Halvane
