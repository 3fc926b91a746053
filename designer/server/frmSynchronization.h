#pragma once

#include "designer/server/BusyState.h"
#include "designer/server/Publishing.h"
#include "platform/widgets/BorderlessDialog.h"

#include <QHash>
#include <QIcon>
#include <memory>

class QCheckBox;
class QFrame;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Castowe {
class cCatalog;
class cCatalogOrganizations;
class cJob;
} // namespace Castowe
namespace Gorstel {
class cSynchronize;
}
namespace Outside {
class ApplicationNotifier;
}

namespace Halvane {

class cDocument;

// The publishing dialog of a saved job or catalog document: what the document records about its
// publication on the connected server, and the commands to publish it anew or again, to drop
// that record and to choose the organizations of a catalog's next publication. A catalog's
// marked job files are published with it. The caller sets the four inputs and shows it modal.
class frmSynchronization : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmSynchronization(QWidget *parent = nullptr);
    ~frmSynchronization() override;

    // "Job" or "Catalog".
    QString TypeDocument;
    std::shared_ptr<Gorstel::cSynchronize> oSyncro;
    std::shared_ptr<cDocument> oDocument;
    Outside::ApplicationNotifier *oNotifier = nullptr;
    // The progress bar's text, from the language file.
    QString MsgProgress;

    void ChangeLanguage();
    void ChangeSettings();

    // The publishing operations; `batch` is true only in the job pass of a catalog.
    void NewJob(bool batch);
    void UpdateJob(bool batch);
    void NewCatalog();
    void UpdateCatalog();
    void SyncJobsCatalog();

    // The organizations the catalog's next publication carries.
    std::shared_ptr<Castowe::cCatalogOrganizations> organizations() const { return m_publishing.oOrganizations; }

    // While a publication waits for another program's record, cancels it; else closes.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void ChangeButtonStatus();
    void DeleteCurrentServer(const QString &typeDocument);
    void EnabledMouse(bool enabled);
    void FillDataJob();
    void FillDataCatalog();
    void FillJobs();
    void UpdateProfilesOrganzations();
    void cmdNew_Click();
    void cmdUpdate_Click();
    void cmdDeleteServer_Click();
    void cmdProfilesOrganizations_Click();
    void cmdClose_Click();
    void chkSyncJobs_Click(bool checked);

    // Fills one tree under the busy state; a failure leaves the busy state before it goes on.
    void fill(const std::function<void()> &body);
    QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &key, const QString &text,
                             const QString &image);
    // What a tree or the jobs grid shows of a description: its start after a note when it is too
    // long to lay out.
    QString listed(const QString &description) const;
    QString dateText(const QString &date, const QString &time) const;
    QList<MarkedJob> markedJobs() const;
    void newOrganizations();
    void markDocumentModified();

    Publishing m_publishing;
    bool FirstActivation = true;
    bool m_loaded = false;
    QString VarServer;
    QString VarLastUpdate;
    QString VarUser;
    QString VarOrganizations;
    QString VarCatalog;
    QString VarJob;
    QString MsgDeleteCurrentServerJob;
    QString MsgDeleteCurrentServerCatalog;
    QHash<QString, QIcon> imgIconos;

    QFrame *panelToolbar;
    QToolButton *cmdNew;
    QToolButton *cmdUpdate;
    QToolButton *cmdDeleteServer;
    QToolButton *cmdProfilesOrganizations;
    QFrame *panelTabs;
    QTabWidget *ssTabSynchronization;
    QTreeWidget *TreeCatalog;
    QCheckBox *chkSyncJobs;
    QTableWidget *dtJobs;
    QTreeWidget *treeJob;
    QPushButton *cmdClose;
    QProgressBar *panelProgress;
    QTimer *tmrSyncro;
    BusyState m_busy;
    // The note before a cut description; "%1" is its length in characters.
    QString MsgTextCut;
    // What the progress bar says while another program holds the record; "%1" is the file, "%2"
    // who holds it, in brackets after a blank, or nothing.
    QString MsgRecordHeldElsewhere;
};

} // namespace Halvane
