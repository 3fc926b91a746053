#pragma once

#include "designer/server/BusyState.h"
#include "designer/server/OrganizationsChoice.h"
#include "platform/widgets/BorderlessDialog.h"
#include "platform/xml/Dom.h"

#include <QPoint>
#include <QString>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Castowe {
class cCatalogOrganizations;
class cProfiles;
} // namespace Castowe
namespace Gorstel {
class cSyncOrganizations;
class cSynchronize;
} // namespace Gorstel

namespace Halvane {

// The choice of which of the server's organizations receive which of the catalog's profiles.
// The caller sets oSyncro, oServerOrganizations and oProfiles, shows the dialog modally and then
// reads Cancelado; after OK, oServerOrganizations holds the choice and oOrgsResult a copy of it.
// The server is asked on the first activation. OK builds the choice in a new list first, so an
// error leaves the caller's list as it was and the dialog cancelled.
class frmSyncOrganizations : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmSyncOrganizations(QWidget *parent = nullptr);
    ~frmSyncOrganizations() override;

    const std::shared_ptr<Gorstel::cSynchronize> &oSyncro() const { return m_oSyncro; }
    void setOSyncro(const std::shared_ptr<Gorstel::cSynchronize> &syncro) { m_oSyncro = syncro; }
    const std::shared_ptr<Castowe::cProfiles> &oProfiles() const { return m_oProfiles; }
    void setOProfiles(const std::shared_ptr<Castowe::cProfiles> &profiles) { m_oProfiles = profiles; }
    const std::shared_ptr<Castowe::cCatalogOrganizations> &oServerOrganizations() const
    {
        return m_oServerOrganizations;
    }
    void setOServerOrganizations(const std::shared_ptr<Castowe::cCatalogOrganizations> &organizations)
    {
        m_oServerOrganizations = organizations;
    }
    // A copy of the chosen Organizations element; nothing until OK.
    const Xml::Node &oOrgsResult() const { return m_oOrgsResult; }
    // The progress text of the language file ("" without one).
    const QString &MsgProgress() const { return m_MsgProgress; }

    // Fills the tree from the server's organizations and the catalog's profiles, marking the
    // current choice; a server failure is reported and ends the dialog cancelled.
    void FillData();
    // Marks (true) or clears every profile of the selected organization.
    void CheckUnCkeckItems(bool check);
    // False starts the busy look (window disabled, hourglass), true ends it.
    void EnabledMouse(bool enabled);
    void ChangeLanguage();
    void ChangeSettings();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void cmdOk_Click();
    void cmdCancel_Click();
    void mnuCheckAll_Click();
    void mnuUnCheckAll_Click();
    void treeOrgs_KeyPress(int keyAscii);
    // The node under the pointer (or the current one, from the keyboard) and where its menu opens.
    void treeOrgs_RButtonUp(QTreeWidgetItem *node, const QPoint &globalPos);
    // The choice as the tree shows it.
    QList<OrganizationChoice> choiceOfTree() const;

    std::shared_ptr<Gorstel::cSynchronize> m_oSyncro;
    std::shared_ptr<Castowe::cProfiles> m_oProfiles;
    std::shared_ptr<Castowe::cCatalogOrganizations> m_oServerOrganizations;
    Xml::Node m_oOrgsResult;
    QString m_MsgProgress;
    // The note before a cut description; "%1" is its length in characters.
    QString m_MsgTextCut;
    std::shared_ptr<Gorstel::cSyncOrganizations> m_organizations;
    bool m_firstActivation = true;

    QLabel *lblOrganizations;
    QTreeWidget *treeOrgs;
    QFrame *panelSyncro;
    QProgressBar *panelProgress;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    QTimer *tmrSyncro;
    QMenu *mnuTree;
    QAction *mnuCheckAll;
    QAction *mnuUnCheckAll;
    std::unique_ptr<BusyState> m_busy;
};

} // namespace Halvane
