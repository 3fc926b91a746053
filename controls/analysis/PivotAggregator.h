#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <memory>
#include <vector>

namespace Pindrel {

// What the rows of one group give for one data field. Only numbers are added up; NULL and
// text are left out of sums, averages, maxima and minima, and Count counts every value that is
// not NULL.
struct PivotSum {
    double sum = 0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    qint64 numbers = 0;
    qint64 values = 0;

    void addNumber(double number)
    {
        sum += number;
        min = number < min ? number : min;
        max = number > max ? number : max;
        ++numbers;
        ++values;
    }
    void addOther() { ++values; }
    void merge(const PivotSum &other);
    // -1 (the default, Sum), 0 Sum, 1 Count, 2 Average, 3 Max, 4 Min; NaN when there is
    // nothing to give (no row, or no number where a number is needed).
    double result(qint32 function) const;
};

// The rows of a query grouped in memory, in one forward pass: each distinct combination of the
// key fields' values is a group, and each group holds a PivotSum per data field. Fields are
// found by the names of the query's columns (the first column of a name); nothing is ever built
// into SQL from them. A key value has a number (its id) per key field, in order of appearance.
class PivotAggregator {
public:
    PivotAggregator();
    ~PivotAggregator();
    PivotAggregator(const PivotAggregator &) = delete;
    PivotAggregator &operator=(const PivotAggregator &) = delete;

    // Opens the connection string, runs the record source forward only and groups its rows
    // (at most `rowLimit` rows when it is above 0). A column that the result lacks raises 3265
    // naming it; errors of the data source pass on, never quoting the connection string.
    void read(const QString &connectionString, const QString &recordSource, const QStringList &keyFields,
              const QStringList &dataFields, qint32 rowLimit = 0);

    qsizetype keyCount() const { return static_cast<qsizetype>(m_keys.size()); }
    qsizetype dataCount() const { return m_dataCount; }
    qsizetype groupCount() const { return m_groupCount; }
    quint32 key(qsizetype group, qsizetype keyField) const
    {
        return m_groupKeys[static_cast<std::size_t>(group * keyCount() + keyField)];
    }
    const PivotSum &sum(qsizetype group, qsizetype dataField) const
    {
        return m_sums[static_cast<std::size_t>(group * m_dataCount + dataField)];
    }
    // The distinct values of a key field by id: NULL (an invalid QVariant), a number (qint64 or
    // double), a text, or another value as the data source gave it.
    const QList<QVariant> &values(qsizetype keyField) const;
    // The ids of a key field in ascending order of their values: NULL, numbers, other values,
    // texts.
    QList<quint32> sortedIds(qsizetype keyField) const;
    // A value as a heading shows it.
    static QString label(const QVariant &value);

private:
    class Keys;

    // A new group of those key ids, its sums empty.
    quint32 newGroup(const std::vector<quint32> &ids);

    std::vector<std::unique_ptr<Keys>> m_keys;
    qsizetype m_dataCount = 0;
    qsizetype m_groupCount = 0;
    std::vector<quint32> m_groupKeys;
    std::vector<PivotSum> m_sums;
};

} // namespace Pindrel
