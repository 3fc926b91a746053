/*
 * Lays out a PivotAggregator's groups as a table model. load splits the field settings by
 * orientation and gives each page, row and column field its key index, in the order keyFields
 * lists them: pages, rows, columns. rebuild, run by load and by each page filter change, keeps the
 * groups that pass the filters, turns each into a row leaf and a column leaf of sorted ranks,
 * merges their sums per cell, then arranges leaf, subtotal and grand total lines. data maps each
 * view cell onto the corner captions, the column headings, the row headings or the body values
 * rebuild computed.
 */
#include "controls/analysis/PivotModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Pindrel {

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

bool isFooter(qint32 type)
{
    // Footer codes 1 Sum, 2 Average and 3 Count give totals; -1, 0 and any other code give none.
    return type >= 1 && type <= 3;
}

// The decimals of a number format ("#0.00" gives 2); two without a format.
int decimalsOf(const QString &format)
{
    if (format.isEmpty())
        return 2;
    // Only the last point counts, and every 0 or # after it adds one decimal: "#,##0.0#" gives 2,
    // "0" gives 0.
    const qsizetype point = format.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int decimals = 0;
    for (qsizetype i = point + 1; i < format.size(); ++i)
        if (format.at(i) == QLatin1Char('0') || format.at(i) == QLatin1Char('#'))
            ++decimals;
    return decimals;
}

// The first field at which two leaves differ (their length when they do not).
qsizetype firstDifference(const std::vector<quint32> &a, const std::vector<quint32> &b)
{
    qsizetype level = 0;
    // Leaves of one axis all have the same length, so a's size alone bounds the loop.
    while (level < static_cast<qsizetype>(a.size()) && a[static_cast<std::size_t>(level)] == b[static_cast<std::size_t>(level)])
        ++level;
    return level;
}

} // namespace

PivotModel::PivotModel(QObject *parent) : QAbstractTableModel(parent) {}

PivotModel::~PivotModel() = default;

QStringList PivotModel::keyFields(const QList<PivotFieldSettings> &fields)
{
    QStringList names;
    // Pages first, then rows, then columns, each in the settings' order; load gives key indices in
    // this same order.
    for (const qint32 orientation : {4, 2, 1})
        for (const PivotFieldSettings &field : fields)
            if (field.orientation == orientation)
                names << field.name;
    return names;
}

QStringList PivotModel::dataFields(const QList<PivotFieldSettings> &fields)
{
    QStringList names;
    // Data fields in the settings' order, the same order load keeps in m_dataFields.
    for (const PivotFieldSettings &field : fields)
        if (field.orientation == 3)
            names << field.name;
    return names;
}

void PivotModel::load(std::shared_ptr<const PivotAggregator> data, const QList<PivotFieldSettings> &fields)
{
    m_data = std::move(data);
    m_pages.clear();
    m_rows = Axis();
    m_columns = Axis();
    m_dataFields.clear();
    m_decimals.clear();
    // Fields of orientation 0 or of any unknown code are left out of the layout.
    for (const PivotFieldSettings &field : fields) {
        switch (field.orientation) {
        case 4:
            m_pages.push_back(field);
            break;
        case 2:
            m_rows.fields.push_back(field);
            break;
        case 1:
            m_columns.fields.push_back(field);
            break;
        case 3:
            m_dataFields.push_back(field);
            m_decimals.push_back(decimalsOf(field.numberFormat));
            break;
        default:
            break;
        }
    }
    // Row field i is key pages + i and column field i is key pages + rows + i: one page, two rows
    // and one column give row keys 1 and 2 and column key 3.
    for (std::size_t i = 0; i < m_rows.fields.size(); ++i)
        m_rows.keys.push_back(static_cast<qsizetype>(m_pages.size() + i));
    for (std::size_t i = 0; i < m_columns.fields.size(); ++i)
        m_columns.keys.push_back(static_cast<qsizetype>(m_pages.size() + m_rows.fields.size() + i));
    // -1 in every page: nothing is filtered at first.
    m_pageFilter.assign(m_pages.size(), -1);
    rebuild();
}

void PivotModel::clear()
{
    // With no aggregator rebuild leaves one blank corner cell and no lines.
    load(nullptr, {});
}

QString PivotModel::pageCaption(qsizetype page) const
{
    return m_pages[static_cast<std::size_t>(page)].caption;
}

QList<QPair<quint32, QString>> PivotModel::pageChoices(qsizetype page) const
{
    QList<QPair<quint32, QString>> choices;
    if (!m_data)
        return choices;
    // A page field's key index is its page index, since pages come first among the keys.
    QList<quint32> ids = m_data->sortedIds(page);
    if (m_pages[static_cast<std::size_t>(page)].sortOrder == 1)
        std::reverse(ids.begin(), ids.end());
    for (const quint32 id : std::as_const(ids))
        choices.append({id, PivotAggregator::label(m_data->values(page).at(id))});
    return choices;
}

void PivotModel::setPageFilter(qsizetype page, qint64 id)
{
    // A negative id lets every value of that page pass; any other id keeps only groups whose page
    // key is that id.
    m_pageFilter[static_cast<std::size_t>(page)] = id;
    rebuild();
}

void PivotModel::rebuild()
{
    beginResetModel();
    for (Axis *axis : {&m_rows, &m_columns}) {
        axis->leaves.clear();
        axis->lines.clear();
    }
    m_leafValues.clear();
    m_values.clear();
    const qsizetype dataCount = static_cast<qsizetype>(m_dataFields.size());
    // Heading rows: one per column field plus the data caption row. Heading columns: one per row
    // field, but at least one, so the corner and the row totals have a place.
    m_top = static_cast<int>(m_columns.fields.size()) + 1;
    m_left = std::max(1, static_cast<int>(m_rows.fields.size()));
    if (!m_data) {
        endResetModel();
        return;
    }

    // Headings are ordered by the rank of each value; a leaf is its fields' ranks.
    std::vector<std::vector<quint32>> rankOf(static_cast<std::size_t>(m_data->keyCount()));
    m_idOfRank.assign(rankOf.size(), {});
    // Finds a key's field settings from its index by the pages, rows, columns order set by load.
    const auto sortOrderOf = [&](qsizetype key) {
        if (key < pageCount())
            return m_pages[static_cast<std::size_t>(key)].sortOrder;
        key -= pageCount();
        if (key < static_cast<qsizetype>(m_rows.fields.size()))
            return m_rows.fields[static_cast<std::size_t>(key)].sortOrder;
        return m_columns.fields[static_cast<std::size_t>(key) - m_rows.fields.size()].sortOrder;
    };
    for (qsizetype key = 0; key < m_data->keyCount(); ++key) {
        const QList<quint32> sorted = m_data->sortedIds(key);
        std::vector<quint32> &ranks = rankOf[static_cast<std::size_t>(key)];
        ranks.resize(static_cast<std::size_t>(sorted.size()));
        // rankOf maps an id to its display place and m_idOfRank maps it back. With sorted ids 4,
        // 0, 2 the ascending ranks are 0, 1, 2 and the descending ones 2, 1, 0.
        const bool descending = sortOrderOf(key) == 1;
        for (qsizetype i = 0; i < sorted.size(); ++i)
            ranks[sorted[i]] = static_cast<quint32>(descending ? sorted.size() - 1 - i : i);
        std::vector<quint32> &ids = m_idOfRank[static_cast<std::size_t>(key)];
        ids.resize(ranks.size());
        for (std::size_t id = 0; id < ranks.size(); ++id)
            ids[ranks[id]] = static_cast<quint32>(id);
    }
    const auto passes = [&](qsizetype group) {
        for (std::size_t page = 0; page < m_pageFilter.size(); ++page)
            if (m_pageFilter[page] >= 0 && m_data->key(group, static_cast<qsizetype>(page)) != m_pageFilter[page])
                return false;
        return true;
    };
    // A leaf is the group's ranks on the axis' keys, so ordering leaves orders headings; an axis
    // without fields has one empty leaf for every group.
    const auto leafOf = [&](const Axis &axis, qsizetype group) {
        std::vector<quint32> leaf;
        for (const qsizetype key : axis.keys)
            leaf.push_back(rankOf[static_cast<std::size_t>(key)][m_data->key(group, key)]);
        return leaf;
    };

    // std::map orders leaves lexicographically, so leaf order is heading order with the first
    // field outermost; the mapped indices are filled in next.
    std::map<std::vector<quint32>, qsizetype> rowLeaves;
    std::map<std::vector<quint32>, qsizetype> columnLeaves;
    for (qsizetype group = 0; group < m_data->groupCount(); ++group) {
        if (!passes(group))
            continue;
        rowLeaves.emplace(leafOf(m_rows, group), 0);
        columnLeaves.emplace(leafOf(m_columns, group), 0);
    }
    for (auto [leaves, axis] : {std::pair{&rowLeaves, &m_rows}, std::pair{&columnLeaves, &m_columns}}) {
        for (auto &[leaf, index] : *leaves) {
            index = static_cast<qsizetype>(axis->leaves.size());
            axis->leaves.push_back(leaf);
        }
    }

    const std::size_t columnLeafCount = m_columns.leaves.size();
    // Cells go by row leaf, then column leaf, then data field. Groups differing only in page
    // values land in the same cell, so their sums merge.
    std::vector<PivotSum> sums(m_rows.leaves.size() * columnLeafCount * m_dataFields.size());
    for (qsizetype group = 0; group < m_data->groupCount(); ++group) {
        if (!passes(group))
            continue;
        const auto row = static_cast<std::size_t>(rowLeaves.at(leafOf(m_rows, group)));
        const auto column = static_cast<std::size_t>(columnLeaves.at(leafOf(m_columns, group)));
        for (qsizetype data = 0; data < dataCount; ++data)
            sums[(row * columnLeafCount + column) * m_dataFields.size() + static_cast<std::size_t>(data)].merge(
                m_data->sum(group, data));
    }
    m_leafValues.resize(sums.size());
    // With no data fields there are no cells, so the modulo never runs on zero.
    for (std::size_t cell = 0; cell < sums.size(); ++cell)
        m_leafValues[cell] = sums[cell].result(m_dataFields[cell % m_dataFields.size()].aggregate);

    // Both axes get a grand total line when any data field has a footer.
    bool grandTotal = false;
    for (const PivotFieldSettings &field : m_dataFields)
        grandTotal = grandTotal || isFooter(field.footerType);
    arrange(m_rows, grandTotal);
    arrange(m_columns, grandTotal);
    // m_values holds each row line, column line and data field in this nesting, the order data
    // reads it in.
    for (const Line &row : m_rows.lines)
        for (const Line &column : m_columns.lines)
            for (qsizetype data = 0; data < dataCount; ++data)
                m_values.push_back(summary(row, column, data));
    endResetModel();
}

void PivotModel::arrange(Axis &axis, bool grandTotal) const
{
    // Emits a Leaf line per leaf and, after the last leaf of a run sharing the first level+1
    // fields, a Subtotal line for each closing level whose field has a footer, innermost first;
    // start remembers where each run began. The innermost field never gets a subtotal. With leaves
    // (0,0), (0,1), (1,0), level 0 closes after (0,1) over leaves 0 to 1, and after (1,0) over
    // leaf 2.
    const auto count = static_cast<qsizetype>(axis.leaves.size());
    const auto levels = static_cast<qsizetype>(axis.fields.size());
    std::vector<qsizetype> start(axis.fields.size(), 0);
    for (qsizetype leaf = 0; leaf < count; ++leaf) {
        const std::vector<quint32> &current = axis.leaves[static_cast<std::size_t>(leaf)];
        const qsizetype changed = leaf == 0 ? 0 : firstDifference(axis.leaves[static_cast<std::size_t>(leaf - 1)], current);
        for (qsizetype level = changed; level < levels; ++level)
            start[static_cast<std::size_t>(level)] = leaf;
        axis.lines.push_back({Line::Leaf, 0, leaf, leaf});
        const qsizetype ends = leaf + 1 == count ? 0 : firstDifference(current, axis.leaves[static_cast<std::size_t>(leaf + 1)]);
        for (qsizetype level = levels - 2; level >= ends && level >= 0; --level)
            if (isFooter(axis.fields[static_cast<std::size_t>(level)].footerType))
                axis.lines.push_back({Line::Subtotal, level, start[static_cast<std::size_t>(level)], leaf});
    }
    if (grandTotal && count > 0)
        axis.lines.push_back({Line::GrandTotal, 0, 0, count - 1});
}

double PivotModel::summary(const Line &row, const Line &column, qsizetype data) const
{
    // Any line pair but two leaves totals the leaf values in its rectangle: a grand total on
    // either axis uses the data field's footer, otherwise a row subtotal uses its row field's and
    // a column subtotal its column field's. Totals combine cell results, not rows. NaN cells are
    // skipped: 3, NaN, 5 give Sum 8, Average 4, Count 2.
    const std::size_t columnLeafCount = m_columns.leaves.size();
    const std::size_t dataCount = m_dataFields.size();
    const auto leafValue = [&](qsizetype r, qsizetype c) {
        return m_leafValues[(static_cast<std::size_t>(r) * columnLeafCount + static_cast<std::size_t>(c)) * dataCount
                            + static_cast<std::size_t>(data)];
    };
    if (row.type == Line::Leaf && column.type == Line::Leaf)
        return leafValue(row.first, column.first);
    qint32 function = 0;
    if (row.type == Line::GrandTotal || column.type == Line::GrandTotal)
        function = m_dataFields[static_cast<std::size_t>(data)].footerType;
    else if (row.type == Line::Subtotal)
        function = m_rows.fields[static_cast<std::size_t>(row.level)].footerType;
    else
        function = m_columns.fields[static_cast<std::size_t>(column.level)].footerType;
    if (!isFooter(function))
        return none;
    double sum = 0;
    qint64 cells = 0;
    for (qsizetype r = row.first; r <= row.last; ++r) {
        for (qsizetype c = column.first; c <= column.last; ++c) {
            const double value = leafValue(r, c);
            if (std::isnan(value))
                continue;
            sum += value;
            ++cells;
        }
    }
    // Count is given even when it is zero; Sum and Average of no cells are NaN and show empty.
    if (function == 3)
        return static_cast<double>(cells);
    if (cells == 0)
        return none;
    return function == 2 ? sum / static_cast<double>(cells) : sum;
}

QString PivotModel::headingText(const Axis &axis, const Line &line, qsizetype depth, CellKind &kind) const
{
    // Subtotals show their footer caption only at their own level. A leaf shows its value only
    // where a new run starts at that depth, so repeated outer values print once: after (A,x), the
    // line (A,y) shows y but not A.
    kind = line.type == Line::Leaf ? Heading : Total;
    if (line.type == Line::Subtotal)
        return depth == line.level ? axis.fields[static_cast<std::size_t>(depth)].footerCaption : QString();
    if (line.type == Line::GrandTotal || depth >= static_cast<qsizetype>(axis.fields.size()))
        return QString();
    const std::vector<quint32> &leaf = axis.leaves[static_cast<std::size_t>(line.first)];
    if (line.first > 0 && firstDifference(axis.leaves[static_cast<std::size_t>(line.first - 1)], leaf) > depth)
        return QString();
    const qsizetype key = axis.keys[static_cast<std::size_t>(depth)];
    // The leaf holds ranks; m_idOfRank turns the rank back into the value's id.
    const quint32 id = m_idOfRank[static_cast<std::size_t>(key)][leaf[static_cast<std::size_t>(depth)]];
    return PivotAggregator::label(m_data->values(key).at(id));
}

QString PivotModel::number(double value, qsizetype data) const
{
    if (std::isnan(value))
        return QString();
    // With 2 decimals, -0.004 is below 0.005 and shows as 0.00.
    const int decimals = m_decimals[static_cast<std::size_t>(data)];
    // No "-0.00" for a value that rounds to zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    return QString::number(value, 'f', decimals);
}

qsizetype PivotModel::dataColumns() const
{
    // At least one view column per column line, so a layout without data fields still has body
    // cells.
    return std::max<qsizetype>(1, static_cast<qsizetype>(m_dataFields.size()));
}

int PivotModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_top + static_cast<int>(m_rows.lines.size());
}

int PivotModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_left + static_cast<int>(m_columns.lines.size() * static_cast<std::size_t>(dataColumns()));
}

QVariant PivotModel::data(const QModelIndex &index, int role) const
{
    // Only the display, kind and alignment roles are answered; any other gives an empty QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != KindRole && role != Qt::TextAlignmentRole))
        return {};
    const int row = index.row();
    const int column = index.column();
    const auto columnFields = static_cast<int>(m_columns.fields.size());
    const auto rowFields = static_cast<int>(m_rows.fields.size());
    CellKind kind = Blank;
    QString text;
    // The corner shows the column field captions down its rightmost column and the row field
    // captions along the data caption row.
    if (row < m_top && column < m_left) {
        if (row < columnFields && column == m_left - 1) {
            kind = FieldCaption;
            text = m_columns.fields[static_cast<std::size_t>(row)].caption;
        } else if (row == columnFields && column < rowFields) {
            kind = FieldCaption;
            text = m_rows.fields[static_cast<std::size_t>(column)].caption;
        }
    } else if (row < m_top) {
        const auto body = static_cast<qsizetype>(column - m_left);
        const Line &line = m_columns.lines[static_cast<std::size_t>(body / dataColumns())];
        const qsizetype data = body % dataColumns();
        if (row == columnFields) {
            kind = FieldCaption;
            text = m_dataFields.empty() ? QString() : m_dataFields[static_cast<std::size_t>(data)].caption;
        } else if (line.type == Line::GrandTotal) {
            kind = Total;
            // A column grand total shows its data field's footer caption in the top row only.
            if (row == 0)
                text = m_dataFields[static_cast<std::size_t>(data)].footerCaption;
        } else if (data == 0) {
            // Value headings go above the first data field's column only; the other data columns
            // get the kind without text.
            text = headingText(m_columns, line, row, kind);
        } else {
            kind = line.type == Line::Leaf ? Heading : Total;
        }
    } else if (column < m_left) {
        const Line &line = m_rows.lines[static_cast<std::size_t>(row - m_top)];
        if (line.type == Line::GrandTotal) {
            kind = Total;
            // A row grand total shows, in the first column, the caption of the first data field
            // that has a footer.
            if (column == 0) {
                for (const PivotFieldSettings &field : m_dataFields) {
                    if (isFooter(field.footerType)) {
                        text = field.footerCaption;
                        break;
                    }
                }
            }
        } else {
            text = headingText(m_rows, line, column, kind);
        }
    } else {
        const auto rowLine = static_cast<std::size_t>(row - m_top);
        const auto body = static_cast<std::size_t>(column - m_left);
        // Body cells index m_values by row line, then column line times data fields plus the body
        // column, as rebuild filled it.
        const std::size_t cell = rowLine * m_columns.lines.size() * static_cast<std::size_t>(dataColumns()) + body;
        const bool leaf = m_rows.lines[rowLine].type == Line::Leaf
                          && m_columns.lines[body / static_cast<std::size_t>(dataColumns())].type == Line::Leaf;
        kind = leaf ? Data : Total;
        if (!m_dataFields.empty())
            text = number(m_values[cell], static_cast<qsizetype>(body % static_cast<std::size_t>(dataColumns())));
        // Body cells answer alignment at once, right-aligned; every other cell gives no alignment.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    if (role == KindRole)
        return kind;
    if (role == Qt::TextAlignmentRole)
        return {};
    return text;
}

} // namespace Pindrel
