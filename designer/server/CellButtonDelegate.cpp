/*
 * Paints a push button at the right end of each cell whose display text is not empty, and turns a
 * left click that presses and releases on that button into buttonClicked. paint and editorEvent
 * both use buttonRect, so the drawn face and the area that takes the click are the same rectangle.
 * sizeHint widens such a cell by about the button's width. m_pressed remembers the cell that was
 * pressed, so paint can draw its button sunken and the release can check that it ends on the same
 * cell.
 */
#include "designer/server/CellButtonDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace Halvane {

CellButtonDelegate::CellButtonDelegate(QString buttonText, QObject *parent)
    : QStyledItemDelegate(parent), m_text(std::move(buttonText))
{
}

bool CellButtonDelegate::hasButton(const QModelIndex &index)
{
    // A cell with no display text is painted and handled as a plain cell, with no button.
    return !index.data(Qt::DisplayRole).toString().isEmpty();
}

QRect CellButtonDelegate::buttonRect(const QStyleOptionViewItem &option) const
{
    const QRect &cell = option.rect;
    // The button is its text's width plus 12 pixels, but never wider than the cell: text 40 px
    // wide gives 52 in a 100 px cell, and 30 in a 30 px cell.
    const int width = qMin(cell.width(), option.fontMetrics.horizontalAdvance(m_text) + 12);
    // Right-aligned and inset by one pixel: with the cell's right edge at 99 and a width of 52, it
    // starts at x 48, is 51 wide and ends at 98.
    return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
}

void CellButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text = option;
    const QRect button = buttonRect(option);
    // The text is painted only to the left of the button, so the two never overlap.
    text.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);

    QStyleOptionButton face;
    face.rect = button;
    face.text = m_text;
    face.state = QStyle::State_Enabled | QStyle::State_Raised;
    // Drawn sunken while the mouse has pressed this cell's button and not yet released it.
    if (m_pressed == index)
        face.state |= QStyle::State_Sunken;
    // A disabled view shows a disabled button.
    if (!(option.state & QStyle::State_Enabled))
        face.state &= ~QStyle::State_Enabled;
    const QWidget *widget = option.widget;
    // Uses the view's own style where there is a view, so the button matches the grid.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &face, painter, widget);
}

QSize CellButtonDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (hasButton(index))
        size.rwidth() += option.fontMetrics.horizontalAdvance(m_text) + 14;
    return size;
}

bool CellButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (hasButton(index)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left mouse button counts, and only inside the same rectangle that paint draws.
        const bool onButton = mouse->button() == Qt::LeftButton
            && buttonRect(option).contains(mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            // A press anywhere else clears any earlier press; a press on the button returns true,
            // so the view goes no further with it.
            m_pressed = onButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
            return onButton;
        }
        // A click needs press and release on the same cell's button; any release clears the press.
        const bool clicked = onButton && m_pressed == index;
        m_pressed = QPersistentModelIndex();
        if (clicked) {
            emit buttonClicked(index);
            return true;
        }
    }
    // All other events, and any release that does not complete a click, take the default handling.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Halvane
