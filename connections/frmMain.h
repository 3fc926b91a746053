#pragma once

#include "platform/com/SlotGuard.h"

#include <QMainWindow>
#include <memory>

class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Commands {
class CommandTable;
}

namespace Fenmirk {

class cConnections;
class frmEditCnn;

// The connections manager: one connections list at a time, its connections in a list view,
// every command a tool of the tool bar, run from the window's command table.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // programFolder holds the template "Connection.xml" and the error log.
    explicit frmMain(const QString &programFolder, QWidget *parent = nullptr);
    ~frmMain() override;

    // Runs one command by tool ID when it may run; its errors are reported (a box, then an entry
    // in the error log) and never leave.
    void ToolbarMainCtl_ToolClick(const QString &toolId);

    std::shared_ptr<cConnections> oConnections() const { return m_connections; }
    QString fileName() const { return m_fileName; }
    bool isModified() const { return m_modified; }
    QString errorLogPath() const;

    static QString caption() { return QStringLiteral("Halvane - Connections Manager"); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void DocNew();
    void DocOpen();
    bool DocSave();
    void DocSaveAs();
    void DocClose();
    // True when the closing was cancelled.
    bool DocExit();
    void LoadDocument();
    void NewItem();
    void EditItem();
    void DeleteItem();

    // The save question; false when the command must stop.
    bool askToSave();
    // Empties the view, hides the pane, and drops the list.
    void dropList();
    void showList(bool shown);
    // A save dialog's path, "" when cancelled.
    QString askFileName();
    // Stores the connection in the list, then (only then) shows it in the view.
    void storeConnection(QTreeWidgetItem *item, const QString &name, const QString &description,
                         const QString &cnnString);
    QTreeWidgetItem *selectedItem() const;
    void addCommands();
    void addTool(const QString &id, const QString &text, int icon);

    QString m_programFolder;
    Com::SlotGuard m_guard;
    Commands::CommandTable *m_commands;
    std::shared_ptr<cConnections> m_connections;
    QString m_fileName;
    bool m_modified = false;
    bool m_unloading = false;

    QToolBar *ToolbarMainCtl;
    QTreeWidget *lstvConnections;
    QLabel *m_panelTitle;
    QLabel *m_panelFile;
};

} // namespace Fenmirk
