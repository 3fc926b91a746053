/*
 * Spreads one tool bar's actions over a column of QToolBars in a vertical layout, with the
 * original bar as row 0. A resize, a font change or a language change calls arrange. arrange
 * measures each action with widths, cuts the action list into groups at separators, packs whole
 * groups into rows that fit the width, and refills only the rows whose action lists differ. It
 * emits rowsChanged when any row changed. row makes extra rows on demand and never removes them;
 * an unused row is emptied and hidden, and rows() leaves it out. sizeHint asks for the width of
 * every action in one row.
 */
#include "platform/widgets/ToolBarRows.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace Widgets {

// The action list is copied once, when the bar is wrapped, and every later arrangement works from
// this copy.
ToolBarRows::ToolBarRows(QToolBar *bar, QWidget *parent) : QWidget(parent), m_bar(bar), m_actions(bar->actions())
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(bar);
    m_rows.append(bar);
}

QList<QToolBar *> ToolBarRows::rows() const
{
    QList<QToolBar *> shown;
    for (QToolBar *row : m_rows) {
        if (!row->actions().isEmpty())
            shown.append(row);
    }
    return shown;
}

QToolBar *ToolBarRows::row(qsizetype index)
{
    while (m_rows.size() <= index) {
        auto *next = new QToolBar(this);
        // A further row is named after the bar with its 1-based row number. For index 1 of a bar
        // named "edit", m_rows.size() is 1, so the name is "edit2".
        next->setObjectName(m_bar->objectName() + QString::number(m_rows.size() + 1));
        next->setMovable(m_bar->isMovable());
        next->setFloatable(false);
        m_layout->addWidget(next);
        m_rows.append(next);
    }
    QToolBar *row = m_rows.at(index);
    // The look is copied on every call, so rows follow any change to the bar's font, icon size,
    // button style or colours made since they were created.
    if (row != m_bar) {
        row->setFont(m_bar->font());
        row->setIconSize(m_bar->iconSize());
        row->setToolButtonStyle(m_bar->toolButtonStyle());
        row->setPalette(m_bar->palette());
        row->setAutoFillBackground(m_bar->autoFillBackground());
    }
    return row;
}

QList<int> ToolBarRows::widths(int &rowMargins) const
{
    const int spacing = qMax(0, m_bar->layout()->spacing());
    QList<int> widths;
    int used = 0;
    for (QAction *action : m_actions) {
        // A separator left out at the start of a row keeps the width it last had.
        int &width = m_widths[action];
        for (QToolBar *row : m_rows) {
            if (const QWidget *widget = row->widgetForAction(action)) {
                // The first row that has a widget for the action gives its width, and the stored
                // width is updated through the reference.
                width = widget->sizeHint().width() + spacing;
                break;
            }
        }
        widths.append(width);
    }
    for (QToolBar *row : m_rows) {
        if (row->actions().isEmpty())
            continue;
        int items = 0;
        for (QAction *action : row->actions())
            items += widths.at(m_actions.indexOf(action));
        // A row's margins are its size hint minus its items' widths; a hint of 300 with items of
        // 280 gives 20. The largest value over the non-empty rows is used for every row.
        used = qMax(used, row->sizeHint().width() - items);
    }
    rowMargins = used;
    return widths;
}

void ToolBarRows::arrange(int width)
{
    // m_arranging keeps arrange from being entered again while it refills rows. With no actions
    // there is nothing to place.
    if (m_arranging || m_actions.isEmpty())
        return;
    m_arranging = true;
    int margins = 0;
    const QList<int> cost = widths(margins);
    // Rows of whole groups: a group goes to the next row when it does not fit behind the last.
    QList<QList<QAction *>> wanted(1);
    int taken = margins;
    QList<QAction *> group;
    int groupWidth = 0;
    int separatorWidth = 0;
    // place appends the pending group to the current row, or opens a new row when the row already
    // holds something and the group would overflow. For example, with width 200, margins 10 and
    // groups of 120 and 90 (separator 8), 130 + 90 exceeds 200, so the separator is dropped and
    // the 82-wide group opens row 2. A first group wider than the width still stays on its row.
    const auto place = [&] {
        if (!wanted.last().isEmpty() && taken + groupWidth > width) {
            // The separator before the group is left out where the group starts a row.
            if (group.first()->isSeparator()) {
                group.removeFirst();
                groupWidth -= separatorWidth;
            }
            wanted.append(QList<QAction *>());
            taken = margins;
        }
        wanted.last().append(group);
        taken += groupWidth;
        group.clear();
        groupWidth = 0;
    };
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        QAction *action = m_actions.at(i);
        if (action->isSeparator()) {
            if (!group.isEmpty())
                place();
            // Remembers the width of the separator that opens the new group, so place can subtract
            // it if that group starts a row.
            separatorWidth = cost.at(i);
        }
        group.append(action);
        groupWidth += cost.at(i);
    }
    place();

    bool changed = false;
    // The loop runs to the larger of the two counts so that surplus rows get emptied;
    // wanted.value(i) is an empty list past its end.
    for (qsizetype i = 0; i < qMax(wanted.size(), m_rows.size()); ++i) {
        const QList<QAction *> actions = wanted.value(i);
        if (i < m_rows.size() && m_rows.at(i)->actions() == actions)
            continue;
        QToolBar *bar = row(i);
        changed = true;
        bar->clear();
        bar->addActions(actions);
        // An emptied row is hidden rather than deleted, so row indexes stay stable.
        bar->setVisible(!actions.isEmpty());
    }
    m_arranging = false;
    if (changed) {
        updateGeometry();
        Q_EMIT rowsChanged();
    }
}

QSize ToolBarRows::sizeHint() const
{
    int margins = 0;
    int width = 0;
    for (int cost : widths(margins))
        width += cost;
    QSize hint = QWidget::sizeHint();
    // The hint is the width of all tools in one row plus margins, and never narrower than the
    // bar's own minimum.
    hint.setWidth(qMax(m_bar->minimumSizeHint().width(), width + margins));
    return hint;
}

QSize ToolBarRows::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    // Lets the widget shrink to the bar's minimum width; whatever does not fit goes to further
    // rows.
    hint.setWidth(m_bar->minimumSizeHint().width());
    return hint;
}

void ToolBarRows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void ToolBarRows::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // New captions or a new font change the tools' widths.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange)
        arrange(width());
}

} // namespace Widgets
