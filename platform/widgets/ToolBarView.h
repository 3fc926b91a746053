#pragma once

#include "platform/toolbar/ToolBar.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <tuple>
#include <vector>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace Widgets {

// Shows a tool-bar model (Toolbar::ToolBar) in Qt widgets and reports what the user does with it.
//
// Each tool is one QAction, a child of the host named after the tool's ID, standing in every
// place (bar or menu) that lists the tool, so a change of the tool reaches every place. A menu
// tool and a drop-down button carry a QMenu of their tools; state buttons of one group are
// exclusive. A box with a list is a QComboBox and a text box a QLineEdit in each place, both
// named after the tool's ID as well.
//
// The model holds the tools' state, and the view follows every change a tool tells of
// (Tool::changed). What the user changes (a check, the text of a box) is written to the model
// before the view reports it. A tool keeps its QAction for as long as the model has a tool of that
// ID and kind, also across rebuilds, so whatever is bound to an action stays bound.
class ToolBarView : public QObject {
    Q_OBJECT
public:
    // Renders into a main window: the model's menu bar becomes the window's menu bar and every
    // other bar a QToolBar docked where the bar's area and row say.
    ToolBarView(std::shared_ptr<Toolbar::ToolBar> model, QMainWindow *window);
    // Renders for any other widget: the bars are made (bar(), menuBar()) and the host lays
    // them out itself.
    ToolBarView(std::shared_ptr<Toolbar::ToolBar> model, QWidget *host);
    ~ToolBarView() override;

    const std::shared_ptr<Toolbar::ToolBar> &model() const { return m_model; }

    // The action of a tool; nothing for an unknown ID or a separator.
    QAction *action(const QString &id) const;
    // The menu of a menu tool or drop-down button (also for showing it as a pop-up menu).
    QMenu *menu(const QString &id) const;
    // The tool bar showing a bar of the model; nothing for the menu bar or an unknown name.
    QToolBar *bar(const QString &name) const;
    // The menu bar showing the model's menu bar; nothing when the model has none.
    QMenuBar *menuBar() const;

    // The buttons of the bars take the focus from Tab and show their captions' mnemonics, for a
    // window whose tools stand in no menu; off by default, where the menus carry the mnemonics.
    void setButtonsReachedByKeys(bool reached);

    // The picture of a tool, kept by ID across rebuilds.
    void setPicture(const QString &id, const QIcon &picture);

    // Brings the widgets up to the model after tools or bars were added, removed or replaced
    // (a layout was loaded); safe inside a handler of the view's own signals.
    void rebuild();
    // Brings every place up to the model's tool states at once; the view also follows each
    // tool's own changes as the tool tells of them.
    void refresh();
    // Writes where the user moved the tool bars (area, row, shown) back to the model's bars.
    void storeArrangement();

Q_SIGNALS:
    // A button, state button or drop-down button was clicked; a state button's new state is
    // already in the model.
    void ToolClick(const QString &id);
    // The list of a box with a list closed, or Enter was pressed in it.
    void ComboCloseUp(const QString &id);
    // An entry of a box with a list was chosen; its text is already in the model.
    void CtlClick(const QString &id);
    // The arrow of a drop-down button (or a menu tool) opened its list.
    void ToolDropDown(const QString &id);
    // A character was typed into a text box (Enter is 13); a receiver that sets keyCode to 0
    // swallows the key, one that sets another code types that character instead.
    void ToolKeyPress(const QString &id, int &keyCode);

private:
    class BoxAction;
    friend class BoxAction;

    Toolbar::ToolPtr tool(const QString &id) const;
    // The action of the tool, made when the tool has none or one of another sort.
    void updateAction(const Toolbar::ToolPtr &tool);
    void fill(QWidget *place, const Toolbar::ToolList &tools);
    void placeBars();
    void onTriggered(const QString &id);
    void toolChanged(const QString &id);
    void refreshTool(const Toolbar::Tool &tool);
    // The focus of the bar's buttons as setButtonsReachedByKeys says.
    void setButtonFocus(QToolBar *bar) const;
    // The checks of a group's actions (Qt keeps the group exclusive) go back to their tools.
    void storeGroupChecks(QActionGroup *group);

    std::shared_ptr<Toolbar::ToolBar> m_model;
    QWidget *m_host;
    QMainWindow *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QActionGroup *> m_groups;
    QHash<QString, QToolBar *> m_bars;
    QHash<QString, QIcon> m_pictures;
    // The separators made for each place.
    QHash<QWidget *, QList<QAction *>> m_separators;
    QPointer<QMenuBar> m_menuBar;
    // Where placeBars docked the bars last: area, row and bar, in docking order.
    using Placement = std::vector<std::tuple<int, qint32, QToolBar *>>;
    Placement m_placement;
    bool m_buttonsReached = false;
};

} // namespace Widgets
