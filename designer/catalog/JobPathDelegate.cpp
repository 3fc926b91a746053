/*
 * Draws each path cell as its text plus a push button and turns left clicks on the button into a
 * ClickCellButton signal carrying the row.
 */
#include "designer/catalog/JobPathDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace Halvane {

QRect JobPathDelegate::buttonRect(const QRect &cell)
{
    // The button is a square as tall as the cell: a cell with left 0, width 100 and height 20 has
    // right() 99, so the button spans x 80 to 99.
    const int side = cell.height();
    return QRect(cell.right() - side + 1, cell.top(), side, side);
}

void JobPathDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    // The text ends one pixel before the button, at x 79 in that example, so it never runs under
    // the button.
    text.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);

    QStyleOptionButton button;
    // The button is inset by one pixel on every side and is drawn enabled only when the cell
    // itself is enabled.
    button.rect = buttonRect(option.rect).adjusted(1, 1, -1, -1);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Raised | (option.state & QStyle::State_Enabled);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool JobPathDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the button emits the row and consumes the event; every
        // other event goes to the base delegate.
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT ClickCellButton(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Halvane
