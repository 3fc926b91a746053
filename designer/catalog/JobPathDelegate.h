#pragma once

#include <QStyledItemDelegate>

namespace Halvane {

// The path cells of the catalog window's jobs grid: the path, and a "..." button at the cell's
// right edge that reports its row when clicked. Drawn, not a widget per row, so that a grid of
// many references fills quickly.
class JobPathDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the button of a cell lies.
    static QRect buttonRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void ClickCellButton(int row);
};

} // namespace Halvane
