/*
 * Sets up the activities grid's columns and the width it asks for: the description column
 * stretches into any spare width, and every other column fits its contents.
 */
#include "controls/vistrel/ActivityGrid.h"

#include <QHeaderView>
#include <QScrollBar>

namespace Wrenfal {

ActivityGrid::ActivityGrid(int columns, int descriptionColumn, QWidget *parent) : QTableWidget(0, columns, parent)
{
    for (int column = 0; column < columns; ++column)
        horizontalHeader()->setSectionResizeMode(column, column == descriptionColumn ? QHeaderView::Stretch
                                                                                    : QHeaderView::ResizeToContents);
}

QSize ActivityGrid::sizeHint() const
{
    // Starts from both frame edges and room for a vertical scroll bar, then adds each column's
    // header width or content width, whichever is wider.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < columnCount(); ++column)
        width += qMax(horizontalHeader()->sectionSizeHint(column), sizeHintForColumn(column));
    return {width, QTableWidget::sizeHint().height()};
}

} // namespace Wrenfal
