#pragma once

#include "platform/widgets/BorderlessDialog.h"
#include "platform/xml/Dom.h"

#include <QHash>
#include <QIcon>

class QPushButton;
class QTreeWidget;

namespace Halvane {

// Shows, read-only, the organizations a catalog is published for and the profiles chosen under
// each: one root per organization, its profiles under it in text order. The caller sets
// oNodoOrgs before showing it modally; the window works on a copy and changes nothing.
class frmDisplayProfilesOrgs : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmDisplayProfilesOrgs(QWidget *parent = nullptr);

    const Xml::Node &oNodoOrgs() const { return m_oNodoOrgs; }
    void setONodoOrgs(const Xml::Node &organizations) { m_oNodoOrgs = organizations; }

    void ChangeLanguage();
    void ChangeSettings();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void FillData();
    void cmdClose_Click();

    Xml::Node m_oNodoOrgs;
    bool m_filled = false;
    // The pictures of the tree, keyed "Organization" and "Profile".
    QHash<QString, QIcon> imgIconos;
    // The note before a cut description; "%1" is its length in characters.
    QString MsgTextCut;

    QTreeWidget *treeOrg;
    QPushButton *cmdClose;
};

} // namespace Halvane
