/*
 * Shows the server's organizations as top-level tree nodes, each with the catalog's profiles as
 * checkable children, and turns the checks back into the caller's organizations list on OK. The
 * constructor builds the widgets and loads skin and language; the server is asked only after the
 * dialog is first shown, through a zero-delay timer, so a failed fill can end the running modal
 * loop. Each node keeps its key, and each organization its raw description and ids, in item data
 * roles, which choiceOfTree reads back in tree order. Space and context menus reach the tree
 * through the event filter, which passes them to the handlers that check one profile or all of an
 * organization's profiles.
 */
#include "designer/server/frmSyncOrganizations.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "model/cCatalogOrganizations.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/ShownText.h"
#include "platform/com/Trail.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"
#include "sync/client/cSyncOrganization.h"
#include "sync/client/cSyncOrganizations.h"
#include "sync/client/cSynchronize.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// The section of the language file that holds this dialog's texts, read by ChangeLanguage.
const QString Section = QStringLiteral("frmSyncOrganizations");
// Joins the parts of a node key: an organization's key is orgId|||uoId, and each of its profiles
// appends |||profileId. For example, org "10", unit "3" and profile "P" give "10|||3" and
// "10|||3|||P".
const QString KeySeparator = QStringLiteral("|||");

// What a node carries beside its text: its key, and for an organization its own values, kept
// apart so that no text of the server has to be split again.
enum NodeData {
    // The roles start at Qt::UserRole, so they never clash with the roles the item uses for its
    // text, icon and check state. Only organization nodes get the last three roles.
    KeyRole = Qt::UserRole,
    DescriptionRole,
    OrgIdRole,
    UoIdRole,
};

// Organizations are the top-level nodes and profiles are their children, so a node without a
// parent is an organization. A null node counts as neither, which lets callers pass currentItem()
// straight in.
bool isOrganization(const QTreeWidgetItem *node)
{
    return node && !node->parent();
}

} // namespace

frmSyncOrganizations::frmSyncOrganizations(QWidget *parent)
    : BorderlessDialog(parent)
    , m_MsgTextCut(Com::defaultCutNote())
    , lblOrganizations(new QLabel(QStringLiteral("Organizations")))
    , treeOrgs(new QTreeWidget)
    , panelSyncro(new QFrame)
    , panelProgress(new QProgressBar)
    , cmdOk(new QPushButton(QStringLiteral("&Ok")))
    , cmdCancel(new QPushButton(QStringLiteral("&Cancel")))
    , tmrSyncro(new QTimer(this))
    , mnuTree(new QMenu(this))
    , mnuCheckAll(new QAction(QStringLiteral("Check All"), this))
    , mnuUnCheckAll(new QAction(QStringLiteral("UnCheck All"), this))
{
    setObjectName(QStringLiteral("frmSyncOrganizations"));
    setWindowTitle(QStringLiteral(" Organizations"));
    lblOrganizations->setObjectName(QStringLiteral("lblOrganizations"));
    lblOrganizations->setFrameShape(QFrame::StyledPanel);
    lblOrganizations->setMargin(4);
    treeOrgs->setObjectName(QStringLiteral("treeOrgs"));
    treeOrgs->setHeaderHidden(true);
    treeOrgs->setSelectionMode(QAbstractItemView::SingleSelection);
    treeOrgs->setIconSize(QSize(16, 16));
    // Key presses reach the tree widget itself, but mouse context menus reach its viewport, so
    // both get the filter. eventFilter tells them apart by the watched object.
    treeOrgs->installEventFilter(this);
    treeOrgs->viewport()->installEventFilter(this);
    panelSyncro->setObjectName(QStringLiteral("panelSyncro"));
    panelSyncro->setFrameShape(QFrame::StyledPanel);
    panelProgress->setObjectName(QStringLiteral("panelProgress"));
    panelProgress->setTextVisible(true);
    panelProgress->setAlignment(Qt::AlignCenter);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    tmrSyncro->setObjectName(QStringLiteral("tmrSyncro"));
    mnuTree->setObjectName(QStringLiteral("mnuTree"));
    mnuCheckAll->setObjectName(QStringLiteral("mnuCheckAll"));
    mnuUnCheckAll->setObjectName(QStringLiteral("mnuUnCheckAll"));
    mnuTree->addAction(mnuCheckAll);
    mnuTree->addAction(mnuUnCheckAll);
    // The busy state drives this dialog's own bar and timer, so they must exist before it is made.
    // FillData enters and leaves it.
    m_busy = std::make_unique<BusyState>(this, panelProgress, tmrSyncro);

    auto *progress = new QHBoxLayout(panelSyncro);
    progress->setContentsMargins(4, 4, 4, 4);
    progress->addWidget(panelProgress);
    // The panel keeps its height while the bar is hidden.
    panelSyncro->setMinimumHeight(panelProgress->sizeHint().height() + 10);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(lblOrganizations);
    layout->addWidget(treeOrgs, 1);
    layout->addWidget(panelSyncro);
    layout->addLayout(buttons);
    resize(440, 420);
    // Tab goes from the tree to OK and then to Cancel.
    setTabOrder(treeOrgs, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(cmdOk, &QPushButton::clicked, this, &frmSyncOrganizations::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSyncOrganizations::cmdCancel_Click);
    connect(mnuCheckAll, &QAction::triggered, this, &frmSyncOrganizations::mnuCheckAll_Click);
    connect(mnuUnCheckAll, &QAction::triggered, this, &frmSyncOrganizations::mnuUnCheckAll_Click);
    // Only the skin and the language load here. The server is not asked until the first
    // activation.
    Form_Load();
}

frmSyncOrganizations::~frmSyncOrganizations() = default;

void frmSyncOrganizations::Form_Load()
{
    const Com::SlotGuard guard = General::guard(QStringLiteral(" frmSyncOrganizations.Form_Load() "), true);
    // Set before the first show so that showEvent schedules the one and only fill.
    m_firstActivation = true;
    // Each step runs in its own guarded call, so a failure while applying the skin does not stop
    // the language from loading.
    guard([&] { ChangeSettings(); });
    guard([&] { ChangeLanguage(); });
}

void frmSyncOrganizations::showEvent(QShowEvent *event)
{
    BorderlessDialog::showEvent(event);
    // Activation comes once the dialog is up (and its modal loop runs), so that a failed fill
    // can end it.
    if (m_firstActivation)
        QTimer::singleShot(0, this, &frmSyncOrganizations::Form_Activate);
}

void frmSyncOrganizations::Form_Activate()
{
    // Every later show returns here, so the tree keeps the user's checks instead of being filled
    // again from the server.
    if (!m_firstActivation)
        return;
    // Cleared before the fill, so a fill that fails is not tried again on a later show either.
    m_firstActivation = false;
    const bool filled = General::guard(QStringLiteral(" frmSyncOrganizations.Form_Activate() "), true)([&] { FillData(); });
    // A fill that threw leaves the dialog cancelled with OK disabled, so the user can only leave
    // it. The server-error path in FillData rejects the dialog itself.
    if (!filled) {
        setCancelado(true);
        cmdOk->setEnabled(false);
    }
}

void frmSyncOrganizations::FillData()
{
    Com::trail(u" frmSyncOrganizations.FillData() ", [&] {
        m_busy->enter();
        // The scope guard ends the busy look on every way out, including the exceptions thrown
        // below.
        auto leave = qScopeGuard([this] { m_busy->leave(); });
        panelProgress->setFormat(QLatin1Char(' ') + m_MsgProgress);
        // The caller must set all three inputs before showing the dialog. If one is missing, this
        // throws, and Form_Activate turns that into a cancelled dialog.
        if (!m_oSyncro || !m_oProfiles || !m_oServerOrganizations)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        m_organizations = m_oSyncro->GetAllOrganizations();
        if (m_oSyncro->ExistsErrors()) {
            // The guard is dismissed and the busy look is dropped by hand before the error report.
            // That way the report does not appear over a disabled window with the wait pointer,
            // and the look is not left a second time on return.
            leave.dismiss();
            m_busy->leave();
            // The failure is the server's: the dialog's own error object holds none.
            Com::ComError own(0, QString());
            QString title;
            General::LogError(m_oSyncro->GetErrorDescription(),
                              m_oSyncro->GetErrorSource() + QStringLiteral(" frmSyncOrganizations.FillData() "), own,
                              QString(), title, true);
            // Cancelado is set before reject so that the caller reading it after exec sees the
            // failure.
            setCancelado(true);
            reject();
            return;
        }
        if (!m_organizations)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        treeOrgs->clear();
        // The server's organizations start with no profiles. offer combines them with the
        // catalog's profile ids and the caller's current choice to decide which nodes and checks
        // the tree shows.
        QList<OrganizationChoice> server;
        for (const std::shared_ptr<Gorstel::cSyncOrganization> &organization :
             m_organizations->GetOrganizationsAsCollection())
            server.append({organization->GetDescription(), organization->GetOrgId(), organization->GetUoId(), {}});
        QStringList profileIds;
        for (const std::shared_ptr<Castowe::cProfile> &profile : m_oProfiles->GetProfilesAsCollection())
            profileIds.append(profile->GetProfileId());
        const QIcon orgPicture = Pictures::picture(QStringLiteral("ORG"));
        const QIcon profilePicture = Pictures::picture(QStringLiteral("PROFILE"));
        for (const OrganizationChoice &organization :
             OrganizationsChoice::offer(server, profileIds, *m_oServerOrganizations)) {
            // For example, orgId "10" and uoId "3" give the key "10|||3".
            const QString key = organization.orgId + KeySeparator + organization.uoId;
            auto *node = new QTreeWidgetItem(treeOrgs);
            // shownLine may shorten the description and add the cut note. The full text stays in
            // DescriptionRole, so choiceOfTree never reads the shortened text.
            node->setText(0, Com::shownLine(organization.description, m_MsgTextCut) + QStringLiteral(" - ID: ") + organization.orgId
                                 + QStringLiteral(" - UOId: ") + organization.uoId);
            node->setData(0, KeyRole, key);
            node->setData(0, DescriptionRole, organization.description);
            node->setData(0, OrgIdRole, organization.orgId);
            node->setData(0, UoIdRole, organization.uoId);
            node->setIcon(0, orgPicture);
            QFont bold = node->font(0);
            bold.setBold(true);
            node->setFont(0, bold);
            // Organization nodes have no check box. Only their profiles can be checked, by Space,
            // by a click, or all at once through the menu.
            node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            for (const OrganizationChoice::Profile &profile : organization.profiles) {
                auto *child = new QTreeWidgetItem(node);
                child->setText(0, profile.id);
                child->setData(0, KeyRole, key + KeySeparator + profile.id);
                child->setIcon(0, profilePicture);
                child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                child->setCheckState(0, profile.marked ? Qt::Checked : Qt::Unchecked);
            }
            node->setExpanded(true);
        }
        // Making the first organization current gives the keyboard context menu and its check
        // actions a target without a click.
        if (treeOrgs->topLevelItemCount() > 0)
            treeOrgs->setCurrentItem(treeOrgs->topLevelItem(0));
    });
}

// Rebuilds the choice only from item data and check states, so it matches what the tree shows.
// Organization fields come from the roles, each profile keeps its place under its organization,
// and a profile is marked only when its state is exactly Checked.
QList<OrganizationChoice> frmSyncOrganizations::choiceOfTree() const
{
    QList<OrganizationChoice> choice;
    for (int i = 0; i < treeOrgs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *node = treeOrgs->topLevelItem(i);
        OrganizationChoice organization{node->data(0, DescriptionRole).toString(), node->data(0, OrgIdRole).toString(),
                                        node->data(0, UoIdRole).toString(), {}};
        for (int j = 0; j < node->childCount(); ++j) {
            const QTreeWidgetItem *child = node->child(j);
            organization.profiles.append({child->text(0), child->checkState(0) == Qt::Checked});
        }
        choice.append(organization);
    }
    return choice;
}

void frmSyncOrganizations::CheckUnCkeckItems(bool check)
{
    Com::trail(u" frmSyncOrganizations.CheckUnCkeckItems() ", [&] {
        // Acts only when the current node is an organization. With a profile or nothing current,
        // the call does nothing.
        QTreeWidgetItem *node = treeOrgs->currentItem();
        if (!isOrganization(node))
            return;
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    });
}

void frmSyncOrganizations::EnabledMouse(bool enabled)
{
    m_busy->setMouse(enabled);
}

void frmSyncOrganizations::cmdOk_Click()
{
    // The choice is built apart and only then becomes the caller's: a failure leaves the caller's
    // list as it was and the dialog cancelled.
    const bool chosen = General::guard(QStringLiteral(" frmSyncOrganizations.cmdOk_Click() "), true)([&] {
        if (!m_oServerOrganizations)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        // build makes a new element from the tree. The caller's list is changed by replace only
        // after build has succeeded.
        const Xml::Node built = OrganizationsChoice::build(choiceOfTree());
        OrganizationsChoice::replace(*m_oServerOrganizations, built);
        // A deep copy, so oOrgsResult does not follow later edits to the caller's list.
        m_oOrgsResult = m_oServerOrganizations->GetXMLNode().cloneNode(true);
    });
    // Any failure in the body closes the dialog rejected. On success, Cancelado is cleared before
    // accept.
    if (!chosen) {
        reject();
        return;
    }
    setCancelado(false);
    accept();
}

void frmSyncOrganizations::cmdCancel_Click()
{
    General::guard(QStringLiteral(" frmSyncOrganizations.cmdCancel_Click() "), true)([&] { reject(); });
}

void frmSyncOrganizations::mnuCheckAll_Click()
{
    General::guard(QStringLiteral(" frmSyncOrganizations.mnuCheckAll_Click() "), true)([&] { CheckUnCkeckItems(true); });
}

void frmSyncOrganizations::mnuUnCheckAll_Click()
{
    General::guard(QStringLiteral(" frmSyncOrganizations.mnuUnCheckAll_Click() "), true)(
        [&] { CheckUnCkeckItems(false); });
}

void frmSyncOrganizations::treeOrgs_KeyPress(int keyAscii)
{
    General::guard(QStringLiteral(" frmSyncOrganizations.treeOrgs_KeyPress() "), true)([&] {
        QTreeWidgetItem *node = treeOrgs->currentItem();
        // 32 is the code the event filter passes for Space. Only a profile node toggles, since
        // organizations have no check box.
        if (keyAscii != 32 || !node || isOrganization(node))
            return;
        node->setCheckState(0, node->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

void frmSyncOrganizations::treeOrgs_RButtonUp(QTreeWidgetItem *node, const QPoint &globalPos)
{
    General::guard(QStringLiteral(" frmSyncOrganizations.treeOrgs_RButtonUp() "), true)([&] {
        if (!node)
            return;
        // The node becomes current first, because the menu's actions work on the current node. A
        // profile node is selected but gets no menu.
        treeOrgs->setCurrentItem(node);
        if (isOrganization(node))
            mnuTree->popup(globalPos);
    });
}

bool frmSyncOrganizations::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == treeOrgs && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Plain Space is consumed here, so the toggle happens once, through treeOrgs_KeyPress.
        // With a modifier, the tree handles the key as usual.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            treeOrgs_KeyPress(32);
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        // A mouse context menu arrives at the viewport with its position in viewport coordinates,
        // which is what itemAt expects. Empty space gives a null node, and so no menu.
        if (watched == treeOrgs->viewport()) {
            treeOrgs_RButtonUp(treeOrgs->itemAt(menu->pos()), menu->globalPos());
            return true;
        }
        if (watched == treeOrgs) {
            // From the keyboard: the menu of the current node, beside it.
            QTreeWidgetItem *node = treeOrgs->currentItem();
            // visualItemRect is in viewport coordinates, so the viewport maps its centre to the
            // screen. With no current node, the handler returns before the point is used.
            const QRect place = node ? treeOrgs->visualItemRect(node) : QRect();
            treeOrgs_RButtonUp(node, treeOrgs->viewport()->mapToGlobal(place.center()));
            return true;
        }
    }
    return BorderlessDialog::eventFilter(watched, event);
}

void frmSyncOrganizations::ChangeLanguage()
{
    Com::trail(u" frmSyncOrganizations.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> language = General::CurrentLanguage();
        // Without a language file, the English texts set in the constructor and the default cut
        // note stay in place.
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        // msgProgress becomes the bar's text during the fill, and MsgTextCut becomes the note that
        // shownLine puts on shortened descriptions.
        Widgets::readTexts(texts, {{u"msgProgress", &m_MsgProgress}, {u"MsgTextCut", &m_MsgTextCut}});
    });
}

void frmSyncOrganizations::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    // Each entry applies one colour of the current skin, read through the given getter, to the
    // widgets named in its list.
    General::skinWindow(this, QStringLiteral(" frmSyncOrganizations.ChangeSettings() "),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel", u"lblOrganizations"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u"", u"panelProgress", u"lblOrganizations",
                                                                  u"panelSyncro"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdCancel", u"cmdOk"}}});
}

} // namespace Halvane
