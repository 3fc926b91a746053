#pragma once

#include "designer/server/BusyState.h"
#include "platform/widgets/BorderlessDialog.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace Gorstel {
class cSynchronize;
}

namespace Halvane {

class ServerEntriesModel;
struct ServerEntry;

// The server contents window: the jobs or the catalogs that the connected server holds, one
// row each. The user refreshes the list, checks rows, deletes the checked entries on the server
// and saves local copies of them. Every server call goes through the synchronization object it
// is given; opening the window calls nothing.
class frmManage : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmManage(std::shared_ptr<Gorstel::cSynchronize> sync, QWidget *parent = nullptr);
    ~frmManage() override;

    const std::shared_ptr<Gorstel::cSynchronize> &oSyncro() const { return m_oSyncro; }

    // The texts of the language file; empty without one.
    struct Texts {
        QString mActiveConnectionCaption;
        QString mJob;
        QString mCatalog;
        QString MsgDelete;
        QString MsgMustSelectForLocalCopy;
        QString MsgMustSelectToDelete;
        QString MsgProgress;
        QString MsgShowOrg;
        QString MsgNotExistInDatabase;
        QString MsgDocSaveFileExist;
    };
    const Texts &texts() const { return m_texts; }

    void ChangeLanguage();
    void ChangeSettings();
    void FillCombo();
    void FillData();
    void CheckItems();
    void Delete();
    void EnabledMouse(bool enabled);
    // Saves local copies of the checked entries, each in a file the user chooses.
    void LocalCopy();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void cmbItems_Click();
    void cmdRefresh_Click();
    void dtData_ClickCellButton(int row, int column);
    // The rows of the server's list of that kind; false when the server call failed.
    bool listEntries(const QString &kind, QList<ServerEntry> &rows);
    // The key of the selected kind: "JOB", "CATALOG", or "" when none is selected.
    QString selectedKind() const;
    // Leaves the busy look: enabled, normal pointer, timer off, bar hidden at 0.
    void leaveBusy();

    std::shared_ptr<Gorstel::cSynchronize> m_oSyncro;
    Texts m_texts;
    bool m_firstActivation = true;
    bool m_checkAll = false;
    // The pictures of the combo, the title and the grid, by key.
    QHash<QString, QIcon> imgIconos;
    ServerEntriesModel *m_entries;

    QLabel *imgServer;
    QLabel *lblServer;
    QComboBox *cmbItems;
    QLabel *imgTitle;
    QLabel *lblTitle;
    QFrame *panelToolbar;
    QPushButton *cmdLocalCopy;
    QPushButton *cmdDelete;
    QPushButton *cmdRefresh;
    QFrame *PanelGrilla;
    QTableView *dtData;
    QProgressBar *panelProgress;
    QPushButton *cmdClose;
    QTimer *tmrSyncro;
    std::unique_ptr<BusyState> m_busy;
};

} // namespace Halvane
