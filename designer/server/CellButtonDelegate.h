#pragma once

#include <QStyledItemDelegate>

namespace Halvane {

// Draws a small push button with a text at the right end of the cells that show text, and
// reports a click on it. The grid keeps no widget per row, so long lists stay cheap.
class CellButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellButtonDelegate(QString buttonText, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void buttonClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    // Where the button stands in a cell.
    QRect buttonRect(const QStyleOptionViewItem &option) const;
    static bool hasButton(const QModelIndex &index);

    QString m_text;
    QPersistentModelIndex m_pressed;
};

} // namespace Halvane
