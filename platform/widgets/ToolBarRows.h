#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class QAction;
class QToolBar;
class QVBoxLayout;

namespace Widgets {

// Shows a tool bar in as many rows as its width needs: when the whole bar does not fit, its
// tools go on to further rows, breaking at separators, so no tool ends in the overflow menu
// while a group of tools fits a row. The first row is the bar itself; the further rows take
// its font, look and colours.
class ToolBarRows : public QWidget {
    Q_OBJECT
public:
    ToolBarRows(QToolBar *bar, QWidget *parent = nullptr);

    // The rows in use, the bar first.
    QList<QToolBar *> rows() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Tools went to other rows; a box that moved is a new widget there.
    void rowsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolBar *row(qsizetype index);
    // Each tool's width in a row, its spacing included, and a row's own margins.
    QList<int> widths(int &rowMargins) const;
    void arrange(int width);

    QToolBar *m_bar;
    QList<QAction *> m_actions;
    QList<QToolBar *> m_rows;
    mutable QHash<QAction *, int> m_widths;
    QVBoxLayout *m_layout;
    bool m_arranging = false;
};

} // namespace Widgets
