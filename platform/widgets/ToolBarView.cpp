/*
 * Builds and maintains Qt actions, menus, tool bars and a menu bar from a Toolbar::ToolBar model,
 * and writes the user's changes back to it. rebuild drops actions whose tools are gone, makes or
 * updates one action per tool through updateAction, fills menus and bars through fill, docks bars
 * in a main window through placeBars, and copies tool states through refresh. Tool::changed feeds
 * toolChanged, clicks pass through onTriggered, and box widgets write their text to the model
 * through BoxAction before the view emits its signals. Actions, menus, groups, bars and pictures
 * are kept by tool ID or bar name across rebuilds, and storeArrangement writes docked positions
 * back.
 */
#include "platform/widgets/ToolBarView.h"

#include "platform/widgets/WindowTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <map>

namespace Widgets {

using Toolbar::DockArea;
using Toolbar::Tool;
using Toolbar::ToolKind;
using Toolbar::ToolPtr;

namespace {

// Box tools get a BoxAction; tools of every other kind get a plain QAction.
bool isBox(ToolKind kind)
{
    return kind == ToolKind::ComboBox || kind == ToolKind::TextBox;
}

// Top has no case of its own and falls through to the top area.
Qt::ToolBarArea qtArea(DockArea area)
{
    switch (area) {
    case DockArea::Bottom:
        return Qt::BottomToolBarArea;
    case DockArea::Left:
        return Qt::LeftToolBarArea;
    case DockArea::Right:
        return Qt::RightToolBarArea;
    case DockArea::Top:
        break;
    }
    return Qt::TopToolBarArea;
}

// Any area other than bottom, left or right, including no area, counts as top.
DockArea dockArea(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea:
        return DockArea::Bottom;
    case Qt::LeftToolBarArea:
        return DockArea::Left;
    case Qt::RightToolBarArea:
        return DockArea::Right;
    default:
        return DockArea::Top;
    }
}

// How far a tool bar lies from its area's window edge, in pixels.
int distanceFromEdge(const QMainWindow *window, const QToolBar *bar, DockArea area)
{
    // Distances grow away from the area's edge, so sorting them orders rows from the edge outward.
    switch (area) {
    case DockArea::Bottom:
        return window->height() - bar->geometry().bottom();
    case DockArea::Left:
        return bar->x();
    case DockArea::Right:
        return window->width() - bar->geometry().right();
    case DockArea::Top:
        break;
    }
    return bar->y();
}

// A combo box that says when its list closes.
class ListBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Emits listClosed after the base class has closed the list.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        Q_EMIT listClosed();
    }

Q_SIGNALS:
    void listClosed();
};

} // namespace

// The action of a box with a list or a text box: one widget in each place that shows it.
class ToolBarView::BoxAction : public QWidgetAction {
public:
    // The action is a child of the host, like the plain actions.
    BoxAction(ToolBarView *view, ToolKind kind, const QString &id)
        : QWidgetAction(view->m_host), m_view(view), m_kind(kind), m_id(id)
    {
    }

    ToolKind kind() const { return m_kind; }

    // Shows the tool's entries and text in every place.
    void sync(const Tool &tool)
    {
        // m_syncing makes takeText ignore the change signals raised while entries and text are set
        // here, so a sync never writes back to the model.
        m_syncing = true;
        for (QWidget *created : createdWidgets()) {
            // In a menu the box sits beside its caption.
            QWidget *widget = created->objectName() == m_id ? created : created->findChild<QWidget *>(m_id);
            // A created widget that holds no box of that name is skipped.
            if (!widget)
                continue;
            widget->setToolTip(toolTip());
            if (auto *box = qobject_cast<QComboBox *>(widget)) {
                // Clearing changes the box's text, so entries are replaced only when they differ.
                if (itemsOf(box) != tool.items()) {
                    box->clear();
                    box->addItems(tool.items());
                }
                box->setEditText(tool.text());
            } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
                // setText resets the cursor, so it runs only when the text differs.
                if (edit->text() != tool.text())
                    edit->setText(tool.text());
            }
        }
        m_syncing = false;
    }

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        // In a menu (a bar's overflow menu) a bare box would be an item without a caption.
        auto *menu = qobject_cast<QMenu *>(parent);
        // Only a menu gets a holder, which pairs the box with a caption.
        QWidget *holder = menu ? new QWidget(parent) : nullptr;
        QWidget *widget = m_kind == ToolKind::ComboBox ? makeListBox(menu ? holder : parent)
                                                       : makeTextBox(menu ? holder : parent);
        widget->setObjectName(m_id);
        widget->setToolTip(toolTip());
        if (!holder)
            return widget;
        // The caption label has the box as its buddy, and the box takes the row's spare width.
        auto *row = new QHBoxLayout(holder);
        auto *caption = new QLabel(text(), holder);
        caption->setBuddy(widget);
        row->addWidget(caption);
        row->addWidget(widget, 1);
        return holder;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QWidgetAction::eventFilter(watched, event);
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // The code is 13 for Return or Enter, the Unicode value of a printable character (typing
        // "a" gives 97), and 0 otherwise, which means no report.
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            code = key->text().at(0).unicode();
        // Keys that give no code, such as arrows or Backspace, pass on without a signal.
        if (!edit || code == 0)
            return QWidgetAction::eventFilter(watched, event);
        // typed keeps the original code, so a change made by a receiver through the reference can
        // be detected.
        const int typed = code;
        Q_EMIT m_view->ToolKeyPress(m_id, code);
        // If the receiver left the code unchanged, the line edit handles the key as usual.
        if (code == typed)
            return QWidgetAction::eventFilter(watched, event);
        // A changed code swallows the original key; 0 and 13 insert nothing, and any other code
        // inserts its character, so a receiver turning 97 into 65 types "A".
        if (code != 0 && code != 13)
            edit->insert(QString(QChar(code)));
        return true;
    }

private:
    static QStringList itemsOf(const QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }

    // The text the user typed or chose goes to the model.
    void takeText(const QString &text)
    {
        // Text set by sync is ignored here.
        if (m_syncing)
            return;
        // If the tool has left the model, the text goes nowhere. Otherwise sync copies it to the
        // tool's other widgets, such as the same box in an overflow menu.
        if (const ToolPtr tool = m_view->tool(m_id)) {
            tool->setText(text);
            sync(*tool);
        }
    }

    QWidget *makeListBox(QWidget *parent)
    {
        auto *box = new ListBox(parent);
        // The box is editable with NoInsert, so typed text reaches the model through
        // currentTextChanged but never becomes a new entry.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (const ToolPtr tool = m_view->tool(m_id)) {
            box->addItems(tool->items());
            box->setEditText(tool->text());
        }
        connect(box, &QComboBox::currentTextChanged, this, [this](const QString &text) { takeText(text); });
        // The chosen entry's text is stored in the model before CtlClick, so handlers read the new
        // text from the model.
        connect(box, &QComboBox::activated, this, [this, box](int index) {
            takeText(box->itemText(index));
            Q_EMIT m_view->CtlClick(m_id);
        });
        connect(box, &ListBox::listClosed, this, [this] { Q_EMIT m_view->ComboCloseUp(m_id); });
        // Enter in the edit field reports ComboCloseUp as well, just as closing the list does.
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { Q_EMIT m_view->ComboCloseUp(m_id); });
        return box;
    }

    QWidget *makeTextBox(QWidget *parent)
    {
        auto *edit = new QLineEdit(parent);
        // The text box is fixed at twenty average characters of its font.
        edit->setFixedWidth(edit->fontMetrics().averageCharWidth() * 20);
        if (const ToolPtr tool = m_view->tool(m_id))
            edit->setText(tool->text());
        // This filter routes the edit's key presses to eventFilter above, which raises
        // ToolKeyPress.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { takeText(text); });
        return edit;
    }

    ToolBarView *m_view;
    ToolKind m_kind;
    QString m_id;
    bool m_syncing = false;
};

// The view is a child of the window, and rebuild runs at once, so all widgets exist when
// construction ends.
ToolBarView::ToolBarView(std::shared_ptr<Toolbar::ToolBar> model, QMainWindow *window)
    : QObject(window), m_model(std::move(model)), m_host(window), m_window(window)
{
    rebuild();
}

// With no main window, m_window stays null, and placeBars and storeArrangement do nothing.
ToolBarView::ToolBarView(std::shared_ptr<Toolbar::ToolBar> model, QWidget *host)
    : QObject(host), m_model(std::move(model)), m_host(host), m_window(nullptr)
{
    rebuild();
}

ToolBarView::~ToolBarView() = default;

QAction *ToolBarView::action(const QString &id) const
{
    return m_actions.value(id);
}

QMenu *ToolBarView::menu(const QString &id) const
{
    return m_menus.value(id);
}

QToolBar *ToolBarView::bar(const QString &name) const
{
    return m_bars.value(name);
}

QMenuBar *ToolBarView::menuBar() const
{
    return m_menuBar;
}

void ToolBarView::setPicture(const QString &id, const QIcon &picture)
{
    // The picture is stored so refreshTool can reapply it after rebuilds; an action that already
    // exists takes it at once.
    m_pictures.insert(id, picture);
    if (QAction *action = m_actions.value(id))
        action->setIcon(picture);
}

void ToolBarView::setButtonsReachedByKeys(bool reached)
{
    m_buttonsReached = reached;
    // Button focus is set bar by bar; refresh then swaps icon texts between captions with and
    // without mnemonic marks.
    for (QToolBar *bar : std::as_const(m_bars))
        setButtonFocus(bar);
    refresh();
}

void ToolBarView::setButtonFocus(QToolBar *bar) const
{
    for (QAction *action : bar->actions()) {
        // Only tool buttons are affected; box widgets keep their own focus policy.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            button->setFocusPolicy(m_buttonsReached ? Qt::TabFocus : Qt::NoFocus);
    }
}

ToolPtr ToolBarView::tool(const QString &id) const
{
    // Returns null for an ID the model does not hold, and callers check for it.
    return m_model->Tools().Exists(id) ? m_model->Tools().Item(id) : nullptr;
}

void ToolBarView::rebuild()
{
    // Tools that left the model take their widgets along once control is back in the event
    // loop: the one being clicked may be among them.
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        const ToolPtr found = tool(it.key());
        // A tool that turned into a separator loses its action too, because separators get a fresh
        // QAction in each place from fill.
        if (!found || found->kind() == ToolKind::Separator) {
            it.value()->deleteLater();
            if (QMenu *menu = m_menus.take(it.key()))
                menu->deleteLater();
            it = m_actions.erase(it);
        } else {
            ++it;
        }
    }
    // Every action is made before any place is filled, so fill finds an action for each tool ID.
    for (const ToolPtr &tool : m_model->Tools()) {
        if (tool->kind() != ToolKind::Separator)
            updateAction(tool);
    }
    // Menus are filled in a second pass because a menu may list tools that come later in the
    // model.
    for (const ToolPtr &tool : m_model->Tools()) {
        if (QMenu *menu = m_menus.value(tool->id()))
            fill(menu, tool->Menu().Tools());
    }

    // Only the first menu-bar bar becomes the menu bar; any further one is built as a tool bar
    // below.
    bool menuBarTaken = false;
    QHash<QString, QToolBar *> bars;
    for (const auto &bar : m_model->Bars()) {
        if (bar->isMenuBar() && !menuBarTaken) {
            menuBarTaken = true;
            if (!m_menuBar)
                m_menuBar = m_window ? m_window->menuBar() : new QMenuBar(m_host);
            m_menuBar->setObjectName(bar->name());
            fill(m_menuBar, bar->Tools());
            continue;
        }
        // Taking each bar out of m_bars leaves behind only the bars the model no longer has, and
        // those are deleted after the loop.
        QToolBar *toolBar = m_bars.take(bar->name());
        if (!toolBar) {
            toolBar = new QToolBar(bar->name(), m_host);
            toolBar->setObjectName(bar->name());
            toolBar->setFloatable(false);
        }
        bars.insert(bar->name(), toolBar);
        fill(toolBar, bar->Tools());
    }
    for (QToolBar *gone : std::as_const(m_bars))
        gone->deleteLater();
    m_bars = bars;
    // A menu bar made by the view goes when the model has none, but a main window's own menu bar
    // is not deleted.
    if (!menuBarTaken && m_menuBar && !m_window)
        m_menuBar->deleteLater();

    // Bars are docked first; refresh then copies the tools' states into the actions.
    placeBars();
    refresh();
}

void ToolBarView::updateAction(const ToolPtr &tool)
{
    const QString &id = tool->id();
    QAction *action = m_actions.value(id);
    auto *box = dynamic_cast<BoxAction *>(action);
    // A box tool needs a BoxAction of the same kind, and any other tool must not have a BoxAction.
    // A tool that changed from TextBox to ComboBox gets a new action, since its widgets are made
    // per kind.
    const bool wrongSort = action && (isBox(tool->kind()) ? !box || box->kind() != tool->kind() : box != nullptr);
    if (wrongSort) {
        action->deleteLater();
        action = nullptr;
    }
    if (!action) {
        action = isBox(tool->kind()) ? new BoxAction(this, tool->kind(), id) : new QAction(m_host);
        action->setObjectName(id);
        // The ID is captured by value, so the click handler looks the tool up when the click
        // happens.
        connect(action, &QAction::triggered, this, [this, id] { onTriggered(id); });
        m_actions.insert(id, action);
    }
    // Disconnecting first keeps a single connection per tool, however many rebuilds run.
    disconnect(tool.get(), &Tool::changed, this, nullptr);
    connect(tool.get(), &Tool::changed, this, [this, id] { toolChanged(id); });

    QMenu *menu = m_menus.value(id);
    // The menu is made once and handed to the action, and it is removed again when the tool loses
    // its menu.
    if (tool->hasMenu() && !menu) {
        menu = new QMenu(m_host);
        menu->setObjectName(id);
        connect(menu, &QMenu::aboutToShow, this, [this, id] { Q_EMIT ToolDropDown(id); });
        m_menus.insert(id, menu);
        action->setMenu(menu);
    } else if (!tool->hasMenu() && menu) {
        action->setMenu(static_cast<QMenu *>(nullptr));
        m_menus.take(id)->deleteLater();
    }

    action->setCheckable(tool->kind() == ToolKind::StateButton);
    QActionGroup *group = nullptr;
    // Only state buttons with a non-empty group name join a group. Groups are shared by name and
    // kept for the view's lifetime.
    if (tool->kind() == ToolKind::StateButton && !tool->group().isEmpty()) {
        group = m_groups.value(tool->group());
        if (!group) {
            group = new QActionGroup(this);
            group->setObjectName(tool->group());
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
            m_groups.insert(tool->group(), group);
        }
    }
    // A null group takes the action out of any group it was in.
    if (action->actionGroup() != group)
        action->setActionGroup(group);
}

void ToolBarView::fill(QWidget *place, const Toolbar::ToolList &tools)
{
    // A place that shows these tools already stays as it is: filling it anew would make its
    // buttons anew.
    const QList<QAction *> shown = place->actions();
    // The comparison checks the count and then each position: a separator must face a separator
    // and a tool must face its own action.
    bool same = shown.size() == tools.Count();
    qsizetype index = 0;
    for (auto it = tools.begin(); same && it != tools.end(); ++it, ++index) {
        const ToolPtr &tool = *it;
        same = tool->kind() == ToolKind::Separator ? shown[index]->isSeparator()
                                                   : shown[index] == m_actions.value(tool->id());
    }
    if (same)
        return;

    // Every action is removed and re-added. This place's old separators are deleted, because each
    // place owns the separators made for it.
    for (QAction *action : shown)
        place->removeAction(action);
    for (QAction *separator : m_separators.take(place))
        separator->deleteLater();
    for (const ToolPtr &tool : tools) {
        if (tool->kind() == ToolKind::Separator) {
            // A separator action belongs to the view and is recorded per place, so a later fill
            // can delete it.
            auto *separator = new QAction(this);
            separator->setSeparator(true);
            m_separators[place].append(separator);
            place->addAction(separator);
            continue;
        }
        QAction *action = m_actions.value(tool->id());
        place->addAction(action);
        auto *toolBar = qobject_cast<QToolBar *>(place);
        // A drop-down button shows a split button with an arrow (MenuButtonPopup), while other
        // tools with a menu open it on click. The button exists only after addAction.
        if (toolBar && tool->hasMenu()) {
            if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action))) {
                button->setPopupMode(tool->kind() == ToolKind::DropDownButton ? QToolButton::MenuButtonPopup
                                                                              : QToolButton::InstantPopup);
            }
        }
    }
    if (auto *toolBar = qobject_cast<QToolBar *>(place))
        setButtonFocus(toolBar);
}

void ToolBarView::placeBars()
{
    // Without a main window, the host lays the bars out itself.
    if (!m_window)
        return;
    // Area by area, row by row from the window's edge; a row begins with a break.
    std::map<std::pair<int, qint32>, QList<QToolBar *>> rows;
    Placement placement;
    for (const auto &bar : m_model->Bars()) {
        if (QToolBar *toolBar = m_bars.value(bar->name())) {
            // The (area, row) key sorts rows by area and then by row number, and bars within a row
            // keep the model's order.
            rows[{static_cast<int>(bar->area()), bar->row()}].append(toolBar);
            toolBar->setHidden(!bar->visible());
        }
    }
    for (const auto &[key, toolBars] : rows) {
        for (QToolBar *toolBar : toolBars)
            placement.push_back({key.first, key.second, toolBar});
    }
    // Docking the bars again where they stand would only lay the window out again.
    if (placement == m_placement)
        return;
    m_placement = placement;
    // Every existing break is removed before the bars are docked again in order.
    for (QToolBar *toolBar : std::as_const(m_bars)) {
        if (m_window->toolBarBreak(toolBar))
            m_window->removeToolBarBreak(toolBar);
    }
    int previousArea = -1;
    for (const auto &[key, toolBars] : rows) {
        const Qt::ToolBarArea area = qtArea(static_cast<DockArea>(key.first));
        // A break goes before each row of an area except its first, and addToolBar moves a bar
        // that is already docked.
        if (key.first == previousArea)
            m_window->addToolBarBreak(area);
        previousArea = key.first;
        for (QToolBar *toolBar : toolBars)
            m_window->addToolBar(area, toolBar);
    }
}

void ToolBarView::refresh()
{
    // In a group, the tool checked since the last refresh wins over the one checked before.
    QList<ToolPtr> newlyChecked;
    for (const ToolPtr &tool : m_model->Tools()) {
        const QAction *action = m_actions.value(tool->id());
        // A tool the model has checked whose action is still unchecked is refreshed after all
        // other tools.
        if (action && action->actionGroup() && tool->checked() && !action->isChecked())
            newlyChecked.append(tool);
        else
            refreshTool(*tool);
    }
    // Refreshing these last lets Qt's exclusive group uncheck the older action. If tool A was
    // checked and the model now checks B as well, A is refreshed first, B's check then clears A's
    // action, and storeGroupChecks writes false to A.
    for (const ToolPtr &tool : newlyChecked)
        refreshTool(*tool);
    for (QActionGroup *group : std::as_const(m_groups))
        storeGroupChecks(group);
}

void ToolBarView::toolChanged(const QString &id)
{
    // Changes from tools no longer in the model are ignored.
    const ToolPtr changed = tool(id);
    if (!changed)
        return;
    refreshTool(*changed);
    QAction *action = m_actions.value(id);
    // Checking an action in a group makes Qt uncheck the others, so the whole group's state is
    // copied back to the model.
    if (action && action->actionGroup() && action->isChecked())
        storeGroupChecks(action->actionGroup());
}

void ToolBarView::storeGroupChecks(QActionGroup *group)
{
    // Each member's object name is its tool ID, as set in updateAction.
    for (QAction *member : group->actions()) {
        if (const ToolPtr other = tool(member->objectName()))
            other->setChecked(member->isChecked());
    }
}

void ToolBarView::refreshTool(const Tool &tool)
{
    QAction *action = m_actions.value(tool.id());
    if (!action)
        return;
    action->setText(tool.caption());
    // A button shows its caption's mnemonic where the keys reach it; elsewhere the marks go.
    action->setIconText(m_buttonsReached ? tool.caption() : plainCaption(tool.caption()));
    // Without a description, the tooltip shows the caption with its mnemonic marks removed.
    action->setToolTip(tool.description().isEmpty() ? plainCaption(tool.caption()) : tool.description());
    action->setStatusTip(tool.description());
    action->setEnabled(tool.enabled());
    action->setVisible(tool.visible());
    // Only state buttons are checkable.
    if (action->isCheckable())
        action->setChecked(tool.checked());
    action->setData(tool.tag());
    const QIcon picture = m_pictures.value(tool.id());
    // Comparing cache keys avoids resetting the same icon on every refresh, and a tool with no
    // stored picture gets an empty icon.
    if (action->icon().cacheKey() != picture.cacheKey())
        action->setIcon(picture);
    if (QMenu *menu = m_menus.value(tool.id()))
        menu->setTitle(tool.caption());
    // Box actions also push the tool's entries and text into each of their widgets.
    if (auto *box = dynamic_cast<BoxAction *>(action))
        box->sync(tool);
}

void ToolBarView::storeArrangement()
{
    // Without a main window, there is no docking to store.
    if (!m_window)
        return;
    // Rows are told apart by their distance from the area's edge; a window never laid out
    // keeps the rows it was given.
    const bool laidOut = m_window->isVisible();
    std::map<int, QList<std::pair<int, std::shared_ptr<Toolbar::Bar>>>> byArea;
    for (const auto &bar : m_model->Bars()) {
        QToolBar *toolBar = m_bars.value(bar->name());
        if (!toolBar)
            continue;
        // The area and the shown state are written even for a window that is not visible.
        const DockArea area = dockArea(m_window->toolBarArea(toolBar));
        bar->setArea(area);
        bar->setVisible(!toolBar->isHidden());
        if (laidOut)
            byArea[static_cast<int>(area)].append({distanceFromEdge(m_window, toolBar, area), bar});
    }
    for (auto &[area, bars] : byArea) {
        QList<int> distances;
        for (const auto &[distance, bar] : bars)
            distances.append(distance);
        // The sorted, distinct distances become row numbers, so distances 0, 0 and 30 give rows 0,
        // 0 and 1.
        std::sort(distances.begin(), distances.end());
        distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
        for (const auto &[distance, bar] : bars)
            bar->setRow(static_cast<qint32>(distances.indexOf(distance)));
    }
}

// A click on a tool that has left the model is dropped.
void ToolBarView::onTriggered(const QString &id)
{
    const ToolPtr clicked = tool(id);
    if (!clicked)
        return;
    QAction *action = m_actions.value(id);
    // The action's new check, and those of its group's other members, are stored in the model
    // before ToolClick is emitted.
    if (action->isCheckable()) {
        clicked->setChecked(action->isChecked());
        if (QActionGroup *group = action->actionGroup())
            storeGroupChecks(group);
    }
    Q_EMIT ToolClick(id);
}

} // namespace Widgets

#include "ToolBarView.moc"
