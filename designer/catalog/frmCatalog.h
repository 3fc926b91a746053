#pragma once

#include "designer/catalog/CatalogEdits.h"
#include "platform/xml/Dom.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QMimeData;
class QSplitter;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Castowe {
class cCatalog;
class cMenuItem;
class cProfile;
class cProfiles;
} // namespace Castowe
namespace Gorstel {
class cSynchronize;
}
namespace Commands {
class CommandTable;
}
namespace Toolbar {
class ToolBar;
}
namespace Widgets {
class ToolBarView;
}

namespace Halvane {

// The window of one catalog document: the catalog's profiles, the menu tree of the current
// profile and the catalog's job references, under a title panel and the tool bar that carries
// every command. It keeps no copy of the catalog: each change goes into the catalog's XML through
// CatalogEdits and is told to the document by Modified. Each pane's members are implemented in a
// file of its own (frmCatalogProfiles.cpp, frmCatalogMenuTree.cpp, frmCatalogJobs.cpp).
//
// The document creates the window (which loads it: pictures, colours, texts), sets Operation,
// CatalogType and oCatalog, then shows it; the first activation fills the panes.
class frmCatalog : public QWidget {
    Q_OBJECT
public:
    explicit frmCatalog(QWidget *parent = nullptr);
    ~frmCatalog() override;

    const std::shared_ptr<Castowe::cCatalog> &oCatalog() const { return m_oCatalog; }
    void setOCatalog(const std::shared_ptr<Castowe::cCatalog> &catalog) { m_oCatalog = catalog; }
    const QString &CatalogType() const { return m_edits.catalogType(); }
    // Also shows the type in the title panel once a language file has given the window's texts.
    void setCatalogType(const QString &type);
    // 1 for a document opened from a file, 0 for a new one.
    qint32 Operation() const { return m_Operation; }
    void setOperation(qint32 operation) { m_Operation = operation; }

    void ChangeLanguage();
    void ChangeSettings();
    void UpdateLanguages();
    void RefreshJobs();
    void FillProfiles(const std::shared_ptr<Castowe::cProfiles> &pProfiles);
    void EditGeneralProperties();
    void EditDocumentation();

    void RaiseModified();
    // Sets the enabled state of an area's tools: 0 profiles, 1 menu tree, 2 jobs.
    void ToolbarChangeStatus(qint16 area);

    // Every activation of the sub-window that holds the window: the first fills the window from
    // oCatalog, each raises ActivateForm.
    void Form_Activate();

    // The server connection whose profiles ID_ImportProfiles offers; the application's when none
    // is set.
    void setSynchronize(const std::shared_ptr<Gorstel::cSynchronize> &sync) { m_synchronize = sync; }

    // The id of the profile whose menu tree is shown; empty when none is.
    const QString &CurrentProfileId() const { return m_currentProfileId; }
    Widgets::ToolBarView *ssToolCatalog() const { return m_view; }

Q_SIGNALS:
    void ActivateForm();
    void ActivateMe();
    void Modified();
    void OpenJob(const QString &pPathJob);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    // What each pane's events start; the menu tree's also take the drops of jobs.
    void connectProfiles();
    void connectMenuTree();
    void connectJobs();
    // A pane's share of eventFilter: true when it took the event.
    bool profilesEvent(QObject *watched, QEvent *event);
    bool menuTreeEvent(QObject *watched, QEvent *event);
    bool jobsEvent(QObject *watched, QEvent *event);
    void ssToolCatalog_ToolClick(const QString &id);
    void ssToolCatalog_CtlClick(const QString &id);

    void FillLanguages();
    void ChangeMenuItemsDecriptionLanguage();
    void ShowTitle();

    void NewProfile();
    void DuplicateProfile();
    void EditProfile();
    void DeleteProfile();
    void ImportProfiles();
    void NewProfileServer(const QString &serverId);
    void dtProfiles_RowSel(int row);
    void dtProfiles_KeyDown(int keyCode, int shift);
    void dtProfiles_LfDblClick();
    void dtProfiles_MouseUp(int button);

    void FillMenuFromProfile();
    void FillSubMenuItems(const std::shared_ptr<Castowe::cMenuItem> &item, QTreeWidgetItem *node);
    void NewRootItem();
    void NewItem();
    void EditItem();
    void DeleteItem();
    void ExpandAll();
    void CollapseAll();
    void TreeMenues_AfterSelChange();
    void TreeMenues_LButtonDblClick();
    void TreeMenues_KeyDown(int keyCode, int shift);
    void TreeMenues_RButtonUp(QTreeWidgetItem *node);

    void FillJobsInMenu(const std::shared_ptr<Castowe::cMenuItem> &item, QTreeWidgetItem *node);
    void DeleteJobItem(QTreeWidgetItem *node);
    void AddJobsDroped();
    // Whether a drag carries jobs from this window's jobs grid.
    static bool carriesJobs(const QMimeData *data);
    void TreeMenues_DragDrop(const QMimeData *data);
    void dtJobs_MouseMove();
    // The ids of the rows selected in the jobs grid, top to bottom.
    QList<qint32> selectedJobIds() const;

    void FillJobs();
    void AddJobs();
    void RemoveJobs();
    void UpdateJobPath(int row);
    void dtJobs_KeyDown(int keyCode, int shift);
    void dtJobs_LfDblClick(int row);
    void dtJobs_MouseUp(int button);
    void dtJobs_RowSel();

    // Puts a reference's status, description, id and path into a row of the jobs grid.
    void showJobRow(int row, bool exists, const QString &description, qint32 id, const QString &path);

    // Marks a profile row selected and reports it as a selection by the user would be.
    void selectProfileRow(int row);
    int selectedProfileRow() const;
    void addProfileRow(const QString &id);
    QString profileCell(int row) const;
    void setProfileCell(int row, const QString &id);
    // After a fill of the whole window: the menu tree of the profile in the row, or the empty
    // tree without profiles, filled once.
    void fillMenuOnce(int row);
    void showPopUp(const QString &menuId);
    QString displayLanguage() const;
    std::shared_ptr<Castowe::cProfile> currentProfile() const;
    // A node of the tree for an item, last under `parent` (the tree's top when nothing).
    QTreeWidgetItem *addItemNode(QTreeWidgetItem *parent, const QString &text, const QString &key);
    // What a list shows of a description: its start after a note when it is too long to lay out.
    QString listed(const QString &description) const;
    // Edits a description in the description editor; true when the user confirmed.
    bool editDescription(Xml::Node &description);

    std::shared_ptr<Castowe::cCatalog> m_oCatalog;
    // The catalog's type, profiles and job references, and the edits made to them.
    CatalogEdits m_edits;
    qint32 m_Operation = 0;

    // The default descriptions of the catalog's references by id, as the jobs grid's part of a
    // fill of the whole window read them, so that its menu tree need not read them again; held
    // only until that fill ends.
    QHash<qint32, QString> m_filledJobTexts;
    std::shared_ptr<Gorstel::cSynchronize> m_synchronize;
    Xml::Node m_languages;
    QString m_currentProfileId;
    // Whether the first activation has filled the window; a failure before its profiles are
    // filled leaves it false, so that the next activation fills again.
    bool m_filled = false;
    // Set while a fill runs: the language combo's choices are ignored and the jobs' fill leaves
    // the menu tree to the fill's end.
    bool m_filling = false;
    bool m_textsRead = false;
    bool m_selectingRow = false;
    QPoint m_dragStart;

    QString MsgRemoveItem;
    QString MsgRemoveProfile;
    QString MsgDuplicateProfile;
    QString MsgDuplicateProfileCaption;
    QString MsgProfileExist;
    QString MsgEditProfile;
    QString MsgEditProfileCaption;
    QString MsgNewProfile;
    QString MsgNewProfileCaption;
    QString MsgRemoveJobs;
    QString MsgUpdatePathJobs;
    QString MsgNoUpdatePathJobsForType;
    QString MsgNotConnected;
    QString MsgTextCut;

    std::shared_ptr<Toolbar::ToolBar> m_toolbar;
    Widgets::ToolBarView *m_view;
    Commands::CommandTable *m_commands;
    QLabel *PanelCatalogType;
    QSplitter *splitter;
    QWidget *picProfiles;
    QWidget *picMenues;
    QWidget *picJobs;
    QLabel *PanelProfiles;
    QLabel *PanelMenues;
    QLabel *PanelJobs;
    QTableWidget *dtProfiles;
    QTreeWidget *TreeMenues;
    QTableWidget *dtJobs;
};

} // namespace Halvane
