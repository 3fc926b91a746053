/*
 * Shows, read-only, a tree of organizations and the profiles under each, built from an XML node
 * the caller sets before showing the dialog. The constructor builds the widgets and runs
 * Form_Load, which applies the skin and then the language texts. The tree is filled on the first
 * show only, from a deep copy of that node read through a catalog-organizations object. Close
 * accepts the dialog; nothing is written back.
 */
#include "designer/server/frmDisplayProfilesOrgs.h"

#include "designer/server/ServerReports.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "model/cCatalogOrganization.h"
#include "model/cCatalogOrganizations.h"
#include "model/cProfile.h"
#include "platform/com/ShownText.h"
#include "platform/com/Trail.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// The language section that the window's texts, and MsgTextCut, are read from.
const QString Section = QStringLiteral("frmDisplayProfilesOrgs");

} // namespace

frmDisplayProfilesOrgs::frmDisplayProfilesOrgs(QWidget *parent)
    : BorderlessDialog(parent)
    , MsgTextCut(Com::defaultCutNote())
    , treeOrg(new QTreeWidget)
    , cmdClose(new QPushButton(QStringLiteral("Close")))
{
    setObjectName(QStringLiteral("frmDisplayProfilesOrgs"));
    setWindowTitle(QStringLiteral(" Organizations"));
    treeOrg->setObjectName(QStringLiteral("treeOrg"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The keys match the ones FillData looks up for root and child icons.
    for (const QString &key : {QStringLiteral("Organization"), QStringLiteral("Profile")})
        imgIconos.insert(key, Pictures::picture(key));

    // The style hint lets font matching fall back to some fixed-width font where Courier New is
    // missing.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    treeOrg->setFont(courier);
    treeOrg->setHeaderHidden(true);
    treeOrg->setColumnCount(1);
    treeOrg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The single column grows to the widest line instead of eliding it, so long lines get a
    // horizontal scroll bar.
    treeOrg->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeOrg->header()->setStretchLastSection(false);

    // The tree fills the window under the caption bar, the button spans its width below it,
    // both 3 pixels from the edges and from each other.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(treeOrg, 1);
    layout->addWidget(cmdClose);
    resize(420, 360);
    setTabOrder(treeOrg, cmdClose);

    connect(cmdClose, &QPushButton::clicked, this, &frmDisplayProfilesOrgs::cmdClose_Click);
    Form_Load();
}

void frmDisplayProfilesOrgs::Form_Load()
{
    // Each step has its own guard, so a failure while skinning still lets the texts be applied.
    General::guard(QStringLiteral(" frmDisplayProfilesOrgs.Form_Load() "), false, windowTitle())(
        [&] { ChangeSettings(); });
    General::guard(QStringLiteral(" frmDisplayProfilesOrgs.Form_Load() "), false, windowTitle())(
        [&] { ChangeLanguage(); });
}

void frmDisplayProfilesOrgs::ChangeLanguage()
{
    Com::trail(u" frmDisplayProfilesOrgs.ChangeLanguage() ", [&] {
        const auto language = General::CurrentLanguage();
        // With no current language, the built-in English texts and the default cut note stay.
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        Widgets::readTexts(texts, {{u"MsgTextCut", &MsgTextCut}});
    });
}

void frmDisplayProfilesOrgs::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    General::skinWindow(this, QStringLiteral(" frmDisplayProfilesOrgs.ChangeSettings() "), windowTitle(),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdClose"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u""}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdClose"}}});
}

void frmDisplayProfilesOrgs::showEvent(QShowEvent *event)
{
    BorderlessDialog::showEvent(event);
    // Runs on every show; m_filled keeps the tree from being filled more than once.
    Form_Activate();
}

void frmDisplayProfilesOrgs::Form_Activate()
{
    if (m_filled)
        return;
    // Set before filling, so a fill that fails part way is not repeated on a later show, which
    // would add the same roots again.
    m_filled = true;
    // A failure keeps the nodes added before it.
    General::guard(QStringLiteral(" frmDisplayProfilesOrgs.Form_Activate() "), true, windowTitle())(
        [&] { FillData(); });
    treeOrg->setFocus();
}

void frmDisplayProfilesOrgs::FillData()
{
    Com::trail(u" frmDisplayProfilesOrgs.FillData() ", [&] {
        Castowe::cCatalogOrganizations organizations;
        // The deep clone keeps the caller's node out of reach of the catalog object.
        organizations.SetOrganizationsXML(m_oNodoOrgs.cloneNode(true));
        for (const auto &organization : organizations.GetOrganizationAsCollection()) {
            // The description is passed through shownLine with MsgTextCut, giving a root line such
            // as "Sales - OrgId: 12 - UOId: 3".
            const QString text = Com::shownLine(organization->GetDescription(), MsgTextCut) + QStringLiteral(" - OrgId: ")
                + organization->GetOrgId() + QStringLiteral(" - UOId: ") + organization->GetUoId();
            auto *node = new QTreeWidgetItem(treeOrg, {text});
            node->setIcon(0, imgIconos.value(QStringLiteral("Organization")));
            // The organization shows its profiles open and in text order, also when one of them fails.
            const auto sorted = qScopeGuard([node] {
                node->sortChildren(0, Qt::AscendingOrder);
                node->setExpanded(true);
            });
            for (const auto &profile : organization->GetProfilesAsCollection()) {
                auto *child = new QTreeWidgetItem(node);
                child->setText(0, profile->GetProfileId());
                child->setIcon(0, imgIconos.value(QStringLiteral("Profile")));
            }
        }
    });
}

// Closing accepts the dialog; there is no other result to report.
void frmDisplayProfilesOrgs::cmdClose_Click()
{
    General::guard(QStringLiteral(" frmDisplayProfilesOrgs.cmdClose_Click() "), true, windowTitle())(
        [&] { accept(); });
}

} // namespace Halvane
