// The catalog window's menu tree pane: the menu items of the current profile, the jobs on them
// and the jobs dropped on them from the jobs grid.
#include "designer/catalog/CatalogKeys.h"
#include "designer/catalog/CatalogToolbar.h"
#include "designer/catalog/MenuKeys.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/catalog/frmEditText.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/Pictures.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "model/cMenuItem.h"
#include "model/cMenuItems.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/ShownText.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/outside/Prompts.h"
#include "platform/toolbar/ToolBar.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace Halvane {

using namespace CatalogKeys;

namespace {

// Counts a node's ancestors: 0 for a top node, 1 for its child. NewItem passes this to
// MakeKeyMenuItem as the new node's level.
int nodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

} // namespace

// Drops must be allowed on both the tree and its viewport. The viewport's filter receives the drag
// and mouse events; the tree's receives the keys and context-menu events.
void frmCatalog::connectMenuTree()
{
    connect(TreeMenues, &QTreeWidget::currentItemChanged, this, [this] { TreeMenues_AfterSelChange(); });
    connect(TreeMenues, &QTreeWidget::itemDoubleClicked, this, [this] { TreeMenues_LButtonDblClick(); });
    TreeMenues->setAcceptDrops(true);
    TreeMenues->viewport()->setAcceptDrops(true);
    TreeMenues->installEventFilter(this);
    TreeMenues->viewport()->installEventFilter(this);
}

// Only Enter and Delete are taken from the keyboard; other keys pass on to the tree's own
// navigation.
bool frmCatalog::menuTreeEvent(QObject *watched, QEvent *event)
{
    if (watched == TreeMenues && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = keyCode(*key);
        if (code == KeyEnter || code == KeyDelete) {
            TreeMenues_KeyDown(code, shiftState(key->modifiers()));
            return true;
        }
    } else if (watched == TreeMenues->viewport()
               && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // Every drag enter or move is consumed: job drags are accepted and others ignored, so the
        // tree's own drag handling never sees either kind.
        auto *drag = static_cast<QDropEvent *>(event);
        if (carriesJobs(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    } else if (watched == TreeMenues->viewport() && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        // The drop acts on the tree's current item, not the node under the pointer, and it is
        // accepted whether or not anything was added.
        TreeMenues_DragDrop(drop->mimeData());
        drop->acceptProposedAction();
        return true;
    } else if (watched == TreeMenues->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // itemAt is null over empty space, and TreeMenues_RButtonUp shows no pop-up then.
        if (mouse->button() == Qt::RightButton)
            TreeMenues_RButtonUp(TreeMenues->itemAt(mouse->position().toPoint()));
    } else if (watched == TreeMenues && event->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        TreeMenues_RButtonUp(TreeMenues->currentItem());
        return true;
    }
    return false;
}

void frmCatalog::ChangeMenuItemsDecriptionLanguage()
{
    Com::trail(u" frmCatalog.ChangeMenuItemsDecriptionLanguage() ", [&] {
        // The language is the text shown in the languages tool. Only menu item nodes get new
        // texts; job nodes keep their default descriptions. Each node finds its item through the
        // key stored with it.
        const QString language = m_toolbar->Tools().Item(CatalogToolbar::LanguagesTool)->text();
        const std::shared_ptr<Castowe::cProfile> profile = m_edits.profiles()->GetProfile(m_currentProfileId);
        for (QTreeWidgetItemIterator it(TreeMenues); *it; ++it) {
            const QString tag = (*it)->data(0, TagRole).toString();
            if (tag != QLatin1String("MenuItem") && tag != QLatin1String("MenuJob"))
                continue;
            const QString key = (*it)->data(0, KeyRole).toString();
            (*it)->setText(0, listed(profile->GetMenuItemFromTree(key)->GetDescriptionInLanguage(language)));
        }
    });
}

QString frmCatalog::displayLanguage() const
{
    return m_toolbar->Tools().Item(CatalogToolbar::LanguagesTool)->text();
}

std::shared_ptr<Castowe::cProfile> frmCatalog::currentProfile() const
{
    return m_edits.profile(m_currentProfileId);
}

QTreeWidgetItem *frmCatalog::addItemNode(QTreeWidgetItem *parent, const QString &text, const QString &key)
{
    // Without a parent, the node goes last among the tree's top nodes.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeMenues);
    node->setText(0, listed(text));
    node->setData(0, KeyRole, key);
    return node;
}

QString frmCatalog::listed(const QString &description) const
{
    // A description too long to lay out is cut by shownLine, with MsgTextCut as the note before
    // its start.
    return Com::shownLine(description, MsgTextCut);
}

void frmCatalog::FillMenuFromProfile()
{
    Com::trail(u" frmCatalog.FillMenuFromProfile() ", [&] {
        // The tree is cleared first. With no current profile it stays empty, and only the tool
        // states are updated.
        TreeMenues->clear();
        const QString language = displayLanguage();
        if (!m_currentProfileId.isEmpty()) {
            const std::shared_ptr<Castowe::cProfile> profile = currentProfile();
            // The nodes are built apart from the tree and handed to it at once, also those of a fill
            // that fails: a tree told of every node as it comes spends most of a large fill on that.
            QList<QTreeWidgetItem *> built;
            // If the loop throws, this guard still hands the nodes built so far to the tree, so
            // that they are not lost. On success it is dismissed, and the same hand-over runs once
            // before every node is expanded.
            auto handOver = qScopeGuard([&] { TreeMenues->addTopLevelItems(built); });
            for (const std::shared_ptr<Castowe::cMenuItem> &item :
                 profile->GetMenuItems()->GetMenuItemsAsCollection()) {
                const QString text = item->GetDescriptionInLanguage(language);
                const QString key = item->GetMenuItemKey();
                auto *node = new QTreeWidgetItem(QStringList{listed(text)});
                node->setData(0, KeyRole, key);
                built.append(node);
                // A top node of type MenuJob gets job children and a MenuItem gets sub-items; a
                // node of any other type gets no icon, tag or children.
                const QString type = item->GetType();
                if (type == QLatin1String("MenuJob")) {
                    node->setIcon(0, Pictures::picture(QStringLiteral("MenuJob")));
                    node->setData(0, TagRole, type);
                    FillJobsInMenu(item, node);
                } else if (type == QLatin1String("MenuItem")) {
                    node->setIcon(0, Pictures::picture(QStringLiteral("MenuNode")));
                    node->setData(0, TagRole, type);
                    FillSubMenuItems(item, node);
                }
            }
            handOver.dismiss();
            TreeMenues->addTopLevelItems(built);
            TreeMenues->expandAll();
        }
        ToolbarChangeStatus(1);
    });
}

void frmCatalog::FillSubMenuItems(const std::shared_ptr<Castowe::cMenuItem> &item, QTreeWidgetItem *node)
{
    // An item without child menus adds nothing. Otherwise each child is added under node,
    // recursing through MenuItem children to any depth.
    if (!item->HasChildMenus())
        return;
    const QString language = displayLanguage();
    for (const std::shared_ptr<Castowe::cMenuItem> &child : item->GetMenuItems()->GetMenuItemsAsCollection()) {
        // Children are parented to node directly. Under a top node that is not yet handed over,
        // the tree learns of them only together with that top node.
        QTreeWidgetItem *childNode = addItemNode(node, child->GetDescriptionInLanguage(language), child->GetMenuItemKey());
        const QString type = child->GetType();
        if (type == QLatin1String("MenuJob")) {
            childNode->setIcon(0, Pictures::picture(QStringLiteral("MenuJob")));
            childNode->setData(0, TagRole, type);
            FillJobsInMenu(child, childNode);
        } else if (type == QLatin1String("MenuItem")) {
            childNode->setIcon(0, Pictures::picture(QStringLiteral("MenuItem")));
            childNode->setData(0, TagRole, type);
            FillSubMenuItems(child, childNode);
        }
    }
}

bool frmCatalog::editDescription(Xml::Node &description)
{
    // The editor offers the window's languages.
    return frmEditText::Edit(description, m_languages);
}

void frmCatalog::NewRootItem()
{
    Com::trail(u" frmCatalog.NewRootItem() ", [&] {
        const std::shared_ptr<Castowe::cMenuItems> items = currentProfile()->GetMenuItems();
        // The id is taken before the editor opens; a cancel leaves both the profile and the tree
        // unchanged.
        const qint32 id = items->GetNewMenuItemId();
        auto item = std::make_shared<Castowe::cMenuItem>();
        item->Create();
        item->SetType(QStringLiteral("MenuItem"));
        // The editor works on a copy of the description, and only a confirmed edit is stored, as a
        // further copy.
        Xml::Node description = item->GetDescription().cloneNode(true);
        if (!editDescription(description))
            return;
        item->SetMenuItemId(id);
        item->SetDescription(description.cloneNode(true));
        QTreeWidgetItem *node = addItemNode(nullptr, item->GetDescriptionInLanguage(displayLanguage()), QString());
        // A top item's key has level 0 and no parent key. The same key goes to the node and to the
        // item, which lets later GetMenuItemFromTree lookups find the item from the node.
        const QString key = MakeKeyMenuItem(0, id, QString());
        node->setData(0, KeyRole, key);
        node->setData(0, TagRole, QStringLiteral("MenuItem"));
        node->setIcon(0, Pictures::picture(QStringLiteral("MenuItemRoot")));
        item->SetMenuItemKey(key);
        items->AddMenuItem(item);
        // Making the node current raises currentItemChanged, which updates the menu tools.
        TreeMenues->setCurrentItem(node);
        RaiseModified();
    });
}

void frmCatalog::NewItem()
{
    Com::trail(u" frmCatalog.NewItem() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        // Nothing happens without a current node.
        if (!selected)
            return;
        const QString parentKey = selected->data(0, KeyRole).toString();
        const std::shared_ptr<Castowe::cMenuItem> parent = currentProfile()->GetMenuItemFromTree(parentKey);
        const qint32 id = parent->GetMenuItems()->GetNewMenuItemId();
        auto item = std::make_shared<Castowe::cMenuItem>();
        item->Create();
        item->SetType(QStringLiteral("MenuItem"));
        Xml::Node description = item->GetDescription().cloneNode(true);
        if (editDescription(description)) {
            item->SetMenuItemId(id);
            item->SetDescription(description.cloneNode(true));
            QTreeWidgetItem *node =
                addItemNode(selected, item->GetDescriptionInLanguage(displayLanguage()), QString());
            // The new node already hangs under the selected one, so its level is one more than the
            // selected node's (1 under a top node), and its key also carries the parent's key.
            const QString key = MakeKeyMenuItem(static_cast<qint16>(nodeLevel(node)), id, parentKey);
            node->setData(0, KeyRole, key);
            node->setData(0, TagRole, QStringLiteral("MenuItem"));
            node->setIcon(0, Pictures::picture(QStringLiteral("MenuItem")));
            item->SetMenuItemKey(key);
            parent->GetMenuItems()->AddMenuItem(item);
            selected->setExpanded(true);
            TreeMenues->setCurrentItem(node);
            RaiseModified();
        }
        // The tool states and the focus are restored also after a cancel.
        ToolbarChangeStatus(1);
        TreeMenues->setFocus();
    });
}

void frmCatalog::EditItem()
{
    Com::trail(u" frmCatalog.EditItem() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        // Job nodes are skipped. Any other node edits its menu item's description and shows it
        // again in the display language.
        if (selected && selected->data(0, TagRole).toString() != QLatin1String("Job")) {
            const std::shared_ptr<Castowe::cMenuItem> item =
                currentProfile()->GetMenuItemFromTree(selected->data(0, KeyRole).toString());
            Xml::Node description = item->GetDescription().cloneNode(true);
            if (editDescription(description)) {
                item->SetDescription(description.cloneNode(true));
                selected->setText(0, listed(item->GetDescriptionInLanguage(displayLanguage())));
                RaiseModified();
            }
        }
        TreeMenues->setFocus();
    });
}

void frmCatalog::DeleteItem()
{
    Com::trail(u" frmCatalog.DeleteItem() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        if (!selected)
            return;
        // Job nodes go to DeleteJobItem, which asks for confirmation itself.
        if (selected->data(0, TagRole).toString() == QLatin1String("Job")) {
            DeleteJobItem(selected);
        } else {
            const std::shared_ptr<Castowe::cMenuItem> item =
                currentProfile()->GetMenuItemFromTree(selected->data(0, KeyRole).toString());
            const qint32 answer = Outside::Prompts::current().MsgBox(
                MsgRemoveItem + QStringLiteral(" '") + selected->text(0) + QStringLiteral("'?"),
                Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, General::AppTitle());
            if (answer == Outside::vbYes) {
                // A cMenuItems set over the item's parent XML node removes the item by its id from
                // whichever list holds it, top or sub-menu.
                Castowe::cMenuItems container;
                container.SetMenuItemsXML(item->GetXMLNode().parentNode());
                if (container.DeleteMenuItem(item->GetMenuItemId())) {
                    // The node is deleted only when the model removed the item; deleting it also
                    // deletes its child nodes.
                    delete selected;
                    RaiseModified();
                }
            }
        }
        ToolbarChangeStatus(1);
        TreeMenues->setFocus();
    });
}

void frmCatalog::ExpandAll()
{
    TreeMenues->expandAll();
}

void frmCatalog::CollapseAll()
{
    TreeMenues->collapseAll();
}

void frmCatalog::TreeMenues_AfterSelChange()
{
    // A change of the current node only works out the menu tools' states again.
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_AfterSelChange() "), false)([&] { ToolbarChangeStatus(1); });
}

void frmCatalog::TreeMenues_LButtonDblClick()
{
    // Whatever the tool states: an item of any kind but a job opens its editor.
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_LButtonDblClick() "), true)([&] { EditItem(); });
}

void frmCatalog::TreeMenues_KeyDown(int keyCode, int)
{
    // Enter and Delete run the tools' commands, so each acts only while its tool is on.
    const QString tool = keyCode == KeyEnter    ? QStringLiteral("ID_EditMenuItem")
                         : keyCode == KeyDelete ? QStringLiteral("ID_DeleteMenuItem")
                                                : QString();
    // menuTreeEvent passes only these two keys here.
    m_commands->run(tool, General::guard(QStringLiteral(" frmCatalog.TreeMenues_KeyDown() "), true));
}

void frmCatalog::TreeMenues_RButtonUp(QTreeWidgetItem *node)
{
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_RButtonUp() "), true)([&] {
        // A right click over no node shows nothing.
        if (node)
            showPopUp(CatalogToolbar::MenuItemsMenu);
    });
}

// Jobs on menu items.

void frmCatalog::FillJobsInMenu(const std::shared_ptr<Castowe::cMenuItem> &item, QTreeWidgetItem *node)
{
    Com::trail(u" frmCatalog.FillJobsInMenu() ", [&] {
        // Every child of the node is dropped first, so that a refill after a drop shows each of
        // the item's jobs once.
        qDeleteAll(node->takeChildren());
        for (const std::shared_ptr<Castowe::cJobCatalog> &reference : item->oJobs()->GetJobsAsCollection()) {
            const qint32 id = reference->GetJobCatalogId();
            // During a whole-window fill the texts read by FillJobs are reused; otherwise each
            // job's text comes from the catalog's reference of that id.
            const auto filled = m_filledJobTexts.constFind(id);
            const QString text = filled != m_filledJobTexts.constEnd() ? filled.value()
                                                                       : m_edits.job(id)->GetDefaultDescription();
            auto *jobNode = new QTreeWidgetItem(node, QStringList{listed(text)});
            jobNode->setIcon(0, Pictures::picture(QStringLiteral("Job")));
            jobNode->setData(0, TagRole, QStringLiteral("Job"));
            // Job nodes carry the reference's id rather than a key; EditItem, DeleteItem and
            // AddJobsDroped recognise them by the "Job" tag.
            jobNode->setData(0, JobIdRole, id);
        }
    });
}

void frmCatalog::DeleteJobItem(QTreeWidgetItem *node)
{
    // The parent node is the menu item that holds the job, found through its key.
    QTreeWidgetItem *parentNode = node->parent();
    const std::shared_ptr<Castowe::cMenuItem> item =
        currentProfile()->GetMenuItemFromTree(parentNode->data(0, KeyRole).toString());
    const qint32 answer = Outside::Prompts::current().MsgBox(
        MsgRemoveItem + QStringLiteral(" '") + node->text(0) + QStringLiteral("'?"),
        Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, General::AppTitle());
    if (answer != Outside::vbYes)
        return;
    // When takeJobOffItem returns true, the item is a plain menu item again, so its node takes the
    // MenuItem tag and the icon of a top item or a sub item. Once the user confirms, the job node
    // is deleted and Modified raised whatever that call returns.
    if (CatalogEdits::takeJobOffItem(*item, node->data(0, JobIdRole).toInt())) {
        parentNode->setIcon(0, Pictures::picture(parentNode->parent() ? QStringLiteral("MenuItem")
                                                                       : QStringLiteral("MenuItemRoot")));
        parentNode->setData(0, TagRole, QStringLiteral("MenuItem"));
    }
    delete node;
    RaiseModified();
}

void frmCatalog::AddJobsDroped()
{
    Com::trail(u" frmCatalog.AddJobsDroped() ", [&] {
        QTreeWidgetItem *selected = TreeMenues->currentItem();
        // Jobs go onto no job node, and nowhere when no node is current.
        if (!selected || selected->data(0, TagRole).toString() == QLatin1String("Job"))
            return;
        const std::shared_ptr<Castowe::cMenuItem> item =
            currentProfile()->GetMenuItemFromTree(selected->data(0, KeyRole).toString());
        const bool holdsJobs = selected->data(0, TagRole).toString() == QLatin1String("MenuJob");
        if (!holdsJobs) {
            // An item that holds no jobs is first made a job item; if that fails, the drop changes
            // nothing.
            if (!CatalogEdits::makeJobItem(*item))
                return;
            selected->setData(0, TagRole, QStringLiteral("MenuJob"));
            selected->setIcon(0, Pictures::picture(QStringLiteral("MenuJob")));
        }
        // The ids of the selected grid rows, top to bottom, are placed on the item together with
        // whether it held jobs before. The item's job nodes are then rebuilt from the model.
        m_edits.placeJobs(*item, selectedJobIds(), holdsJobs);
        FillJobsInMenu(item, selected);
        TreeMenues->setCurrentItem(selected);
        TreeMenues->scrollToItem(selected);
        selected->setExpanded(true);
        ToolbarChangeStatus(1);
        RaiseModified();
    });
}

void frmCatalog::TreeMenues_DragDrop(const QMimeData *data)
{
    General::guard(QStringLiteral(" frmCatalog.TreeMenues_DragDrop() "), true)([&] {
        // menuTreeEvent does not check the payload of the drop itself, so it is checked here.
        if (carriesJobs(data))
            AddJobsDroped();
    });
}

} // namespace Halvane
