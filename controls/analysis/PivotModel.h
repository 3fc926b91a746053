#pragma once

#include "controls/analysis/PivotAggregator.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

namespace Pindrel {

// A field as the pivot shows it.
struct PivotFieldSettings {
    QString name;
    QString caption;
    // 0 not shown, 1 column, 2 row, 3 data, 4 page.
    qint32 orientation = 0;
    QString numberFormat;
    qint32 footerType = -1;
    QString footerCaption;
    qint32 sortOrder = 0;
    qint32 aggregate = -1;
};

// The cube as a grid of texts, laid out from grouped rows:
// - the top rows head the columns: one per column field (its values, each at the start of its
//   group), then one with the captions of the row fields and, over each data column, of its
//   data field; the left columns head the rows, one per row field;
// - row and column headings are the distinct values of their fields, sorted (NULL, numbers,
//   other values, texts; each field ascending, or descending by its sort order);
// - a cell is the data field's aggregate over the rows of its row and column headings that
//   pass the page filters;
// - a row or column field that is not the innermost and has footer type 1 Sum, 2 Average or
//   3 Count adds a line after each of its groups (labelled with its footer caption) with that
//   function of the group's cells; a data field's footer type adds the grand-total row and
//   column in the same way. Where lines cross, the grand total's function wins, then the row
//   field's, then the column field's;
// - numbers have the decimals of the data field's number format (two without one), no group
//   separators; an empty cell is an empty text.
class PivotModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum CellKind { Blank, FieldCaption, Heading, Data, Total };
    // The kind of a cell (CellKind), for its colours and font.
    static constexpr int KindRole = Qt::UserRole + 1;

    explicit PivotModel(QObject *parent = nullptr);
    ~PivotModel() override;

    // The settings of the fields that the data was grouped by, in the order page, row, column
    // fields (keys), and of the data fields, in the order of their sums.
    static QStringList keyFields(const QList<PivotFieldSettings> &fields);
    static QStringList dataFields(const QList<PivotFieldSettings> &fields);

    // Lays out `data`, which was read with keyFields(fields) and dataFields(fields); every page
    // filter shows all.
    void load(std::shared_ptr<const PivotAggregator> data, const QList<PivotFieldSettings> &fields);
    void clear();

    qsizetype pageCount() const { return static_cast<qsizetype>(m_pages.size()); }
    QString pageCaption(qsizetype page) const;
    // The page's values (id and text) in heading order.
    QList<QPair<quint32, QString>> pageChoices(qsizetype page) const;
    // -1 shows all ("(All)").
    void setPageFilter(qsizetype page, qint64 id);

    // The rows that head the columns and the columns that head the rows.
    int headingRows() const { return m_top; }
    int headingColumns() const { return m_left; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Line {
        enum Type { Leaf, Subtotal, GrandTotal };
        Type type = Leaf;
        // The field of a subtotal.
        qsizetype level = 0;
        // The leaves it covers.
        qsizetype first = 0;
        qsizetype last = 0;
    };
    struct Axis {
        std::vector<PivotFieldSettings> fields;
        // The key field of each field.
        std::vector<qsizetype> keys;
        std::vector<std::vector<quint32>> leaves;
        std::vector<Line> lines;
    };

    void rebuild();
    void arrange(Axis &axis, bool grandTotal) const;
    double summary(const Line &row, const Line &column, qsizetype data) const;
    QString headingText(const Axis &axis, const Line &line, qsizetype depth, CellKind &kind) const;
    QString number(double value, qsizetype data) const;
    qsizetype dataColumns() const;

    std::shared_ptr<const PivotAggregator> m_data;
    std::vector<PivotFieldSettings> m_pages;
    std::vector<qint64> m_pageFilter;
    std::vector<PivotFieldSettings> m_dataFields;
    std::vector<int> m_decimals;
    // The value id of each heading rank, per key field.
    std::vector<std::vector<quint32>> m_idOfRank;
    Axis m_rows;
    Axis m_columns;
    // The leaf cells (row leaf × column leaf × data field), NaN where empty.
    std::vector<double> m_leafValues;
    // Every cell of the body (row line × column line × data field).
    std::vector<double> m_values;
    int m_top = 1;
    int m_left = 1;
};

} // namespace Pindrel
