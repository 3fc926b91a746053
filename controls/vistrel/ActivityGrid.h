#pragma once

#include <QTableWidget>

namespace Wrenfal {

// The activities grid: it asks for the width that shows every column whole, the descriptions
// included, so that a job window opens wide enough for them; the description column then takes
// whatever width the window gives beyond the others.
class ActivityGrid : public QTableWidget {
public:
    ActivityGrid(int columns, int descriptionColumn, QWidget *parent);

    QSize sizeHint() const override;
};

} // namespace Wrenfal
