/*
 * Groups the rows of a query in memory in one forward pass. Keys gives each distinct value of a
 * key field a dense id; read turns each row's key values into ids, finds or creates the group of
 * that id combination, and adds the data cells into the group's PivotSum slots. Groups are stored
 * flat: newGroup appends keyCount ids to m_groupKeys and dataCount sums to m_sums, so group g's
 * entries start at g times those counts. sortedIds and label then serve whatever draws the
 * headings.
 */
#include "controls/analysis/PivotAggregator.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/com/ComError.h"
#include "platform/com/Trail.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Pindrel {

namespace {

bool isNumberType(const QVariant &value)
{
    // Only integer and floating QVariant types count as numbers; a string holding digits does not.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The order of the kinds of values among headings.
int rankOfKind(const QVariant &value)
{
    // Ranks follow the heading order: NULL 0, numbers 1, any other non-text value 2, texts 3.
    if (!value.isValid())
        return 0;
    if (isNumberType(value))
        return 1;
    if (value.typeId() == QMetaType::QString)
        return 3;
    return 2;
}

bool lessValue(const QVariant &a, const QVariant &b)
{
    // A strict weak order for stable_sort, by kind first and then within the kind. Two qint64
    // compare exactly, so integers beyond a double's 53 bits keep their order; mixed numbers
    // compare as doubles. Other values use QVariant::compare and fall back to their strings when
    // it finds them equal or unordered. Texts compare by UTF-16 code units, so case matters. All
    // NULLs are equal.
    const int kindA = rankOfKind(a);
    const int kindB = rankOfKind(b);
    if (kindA != kindB)
        return kindA < kindB;
    switch (kindA) {
    case 1:
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong();
        return a.toDouble() < b.toDouble();
    case 2: {
        const QPartialOrdering order = QVariant::compare(a, b);
        if (order == QPartialOrdering::Less || order == QPartialOrdering::Greater)
            return order == QPartialOrdering::Less;
        return a.toString() < b.toString();
    }
    case 3:
        return a.toString() < b.toString();
    default:
        return false;
    }
}

} // namespace

void PivotSum::merge(const PivotSum &other)
{
    // The fresh PivotSum (sum 0, min infinity, max minus infinity, counts 0) leaves any sum
    // unchanged when merged, so merging into it copies the other.
    sum += other.sum;
    min = std::min(min, other.min);
    max = std::max(max, other.max);
    numbers += other.numbers;
    values += other.values;
}

double PivotSum::result(qint32 function) const
{
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    // A group holding the numbers 2 and 4 and one text gives Count 3, Sum 6, Average 3 (6 over the
    // 2 numbers), Max 4 and Min 2. Count needs a value; the others need a number, else NaN.
    switch (function) {
    case 1:
        return values > 0 ? static_cast<double>(values) : none;
    case 2:
        return numbers > 0 ? sum / static_cast<double>(numbers) : none;
    case 3:
        return numbers > 0 ? max : none;
    case 4:
        return numbers > 0 ? min : none;
    default:
        // Any code outside 1 to 4, -1 and 0 included, gives the sum.
        return numbers > 0 ? sum : none;
    }
}

// The distinct values of one key field and their ids. Texts are looked up by their bytes as
// the reader holds them; only a value met for the first time is copied.
class PivotAggregator::Keys {
public:
    // Each kind of cell has its own lookup table, but ids count up from 0 across all kinds in the
    // order values are first met, and each id indexes m_values.
    quint32 idOf(const ADODB::CellView &cell)
    {
        switch (cell.kind) {
        case ADODB::CellView::Null:
            // Every NULL shares one id, made at the first NULL met.
            if (m_null == none)
                m_null = add(QVariant());
            return m_null;
        case ADODB::CellView::Integer:
            return integerId(cell.integer);
        case ADODB::CellView::Real:
            return realId(cell.real);
        case ADODB::CellView::Text:
        // Blobs share the text table, so a blob and a text with the same bytes get one id, holding
        // the bytes decoded as UTF-8.
        case ADODB::CellView::Blob: {
            // fromRawData wraps the reader's bytes without copying, so a hit allocates nothing; on
            // a miss the stored key is a real copy, since a raw-data array only points into the
            // cell.
            const auto found = m_texts.constFind(QByteArray::fromRawData(cell.bytes, cell.size));
            if (found != m_texts.constEnd())
                return *found;
            const QByteArray bytes(cell.bytes, cell.size);
            const quint32 id = add(QString::fromUtf8(bytes));
            m_texts.insert(bytes, id);
            return id;
        }
        case ADODB::CellView::Other:
            break;
        }
        // A value the reader holds only as a QVariant. Numbers join the integer or real tables, so
        // the id of 5 does not depend on how the source typed it.
        const QVariant &value = *cell.other;
        if (isNumberType(value)) {
            if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                return realId(value.toDouble());
            return integerId(value.toLongLong());
        }
        // Strings and byte arrays go through the Text branch as UTF-8, sharing ids with text
        // cells; bytes outlives that call.
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toString().toUtf8();
            const ADODB::CellView text{ADODB::CellView::Text, 0, 0, bytes.constData(), bytes.size(), nullptr};
            return idOf(text);
        }
        // Any other type is keyed by its type name and string form joined by a newline, so a date
        // and a text of the same spelling get different ids, while two values of one type with the
        // same string form share one heading.
        const QString key = QString::fromLatin1(value.typeName()) + QLatin1Char('\n') + value.toString();
        const auto found = m_others.constFind(key);
        if (found != m_others.constEnd())
            return *found;
        const quint32 id = add(value);
        m_others.insert(key, id);
        return id;
    }

    const QList<QVariant> &values() const { return m_values; }

private:
    static constexpr quint32 none = std::numeric_limits<quint32>::max();

    quint32 add(const QVariant &value)
    {
        // A value's id is its index in m_values.
        m_values.append(value);
        return static_cast<quint32>(m_values.size() - 1);
    }

    quint32 integerId(qint64 number)
    {
        const auto found = m_integers.constFind(number);
        if (found != m_integers.constEnd())
            return *found;
        const quint32 id = add(QVariant::fromValue(number));
        m_integers.insert(number, id);
        return id;
    }

    // A whole number held as a real is the same heading as the integer.
    quint32 realId(double number)
    {
        // Whole numbers below 9e15 in magnitude share the integer table, so 3.0 gets the same id
        // as the integer 3; the bound keeps the cast in range and below 2^53, where every whole
        // double is exact.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return integerId(static_cast<qint64>(number));
        const quint64 bits = std::bit_cast<quint64>(number == 0 ? 0.0 : number);
        // Other reals are keyed by their bit pattern, so a NaN of one pattern gets a single id
        // even though NaN never equals itself.
        const auto found = m_reals.constFind(bits);
        if (found != m_reals.constEnd())
            return *found;
        const quint32 id = add(QVariant(number));
        m_reals.insert(bits, id);
        return id;
    }

    // m_values is indexed by id; each hash maps one kind's key back to that id.
    QList<QVariant> m_values;
    quint32 m_null = none;
    QHash<qint64, quint32> m_integers;
    QHash<quint64, quint32> m_reals;
    QHash<QByteArray, quint32> m_texts;
    QHash<QString, quint32> m_others;
};

PivotAggregator::PivotAggregator() = default;
PivotAggregator::~PivotAggregator() = default;

void PivotAggregator::read(const QString &connectionString, const QString &recordSource,
                           const QStringList &keyFields, const QStringList &dataFields, qint32 rowLimit)
{
    // Each call starts over: keys, groups and sums are cleared and one Keys is made per key field.
    // All columns are resolved by name before any row is read, so a missing column raises before
    // any grouping.
    Com::trail(u" PivotAggregator.read() ", [&] {
        m_keys.clear();
        m_groupKeys.clear();
        m_sums.clear();
        m_groupCount = 0;
        m_dataCount = dataFields.size();
        for (qsizetype k = 0; k < keyFields.size(); ++k)
            m_keys.push_back(std::make_unique<Keys>());

        auto connection = std::make_shared<ADODB::Connection>();
        connection->Open(connectionString);
        ADODB::Recordset rows;
        rows.Open(recordSource, connection);
        const ADODB::Fields &fields = rows.Fields();
        const auto columnOf = [&](const QString &name) {
            // The first column whose name matches exactly, case included; no match raises
            // adErrItemNotFound naming the field.
            for (qint32 column = 0; column < fields.Count(); ++column)
                if (fields.Item(column).Name() == name)
                    return column;
            throw Com::ComError(ADODB::adErrItemNotFound,
                                QStringLiteral("The query gives no column \"%1\".").arg(name), QString());
        };
        std::vector<qint32> keyColumns;
        for (const QString &name : keyFields)
            keyColumns.push_back(columnOf(name));
        std::vector<qint32> dataColumns;
        for (const QString &name : dataFields)
            dataColumns.push_back(columnOf(name));

        // A group is found level by level: the first key's id, then (group so far, next id).
        const std::size_t keyCount = keyColumns.size();
        // One hash per step between consecutive keys: with three keys levels[0] maps (first id,
        // second id) to an intermediate number and levels[1] maps (that number, third id) to the
        // group. Intermediate numbers are the hash's size at insertion, so they are unique within
        // their level.
        std::vector<QHash<quint64, quint32>> levels(keyCount > 1 ? keyCount - 1 : 0);
        std::vector<quint32> ids(keyCount);
        // The final group of each first-level id when there is only one key.
        QHash<quint32, quint32> single;
        const auto groupOf = [&]() -> quint32 {
            if (keyCount == 0) {
                // Without key fields every row falls into group 0, made at the first row.
                if (m_groupCount == 0)
                    newGroup(ids);
                return 0;
            }
            quint32 group = ids[0];
            QHash<quint32, quint32> *last = keyCount == 1 ? &single : nullptr;
            if (last) {
                const auto found = last->constFind(group);
                if (found != last->constEnd())
                    return *found;
                const quint32 made = newGroup(ids);
                last->insert(group, made);
                return made;
            }
            for (std::size_t level = 0; level + 1 < keyCount; ++level) {
                QHash<quint64, quint32> &next = levels[level];
                // The group so far fills the high 32 bits and the next id the low 32, so each pair
                // is one distinct key: group 2 and id 5 give 0x0000000200000005.
                const quint64 pair = (static_cast<quint64>(group) << 32) | ids[level + 1];
                const auto found = next.constFind(pair);
                if (found != next.constEnd()) {
                    group = *found;
                    continue;
                }
                // Only the last step makes a real group (with two keys, level 0 is last); newGroup
                // records the full ids of the current row.
                group = level + 2 == keyCount ? newGroup(ids) : static_cast<quint32>(next.size());
                next.insert(pair, group);
            }
            return group;
        };

        qint64 count = 0;
        // A row limit of 0 or below reads every row.
        while (!rows.Eof() && (rowLimit <= 0 || count < rowLimit)) {
            for (std::size_t k = 0; k < keyCount; ++k)
                ids[k] = m_keys[k]->idOf(rows.cell(keyColumns[k]));
            const quint32 group = groupOf();
            // The pointer is taken only after groupOf, because newGroup resizes m_sums and can
            // move its storage.
            PivotSum *sums = m_sums.data() + static_cast<std::size_t>(group) * dataColumns.size();
            for (std::size_t d = 0; d < dataColumns.size(); ++d) {
                const ADODB::CellView cell = rows.cell(dataColumns[d]);
                // Integers and reals add as numbers, NULLs are skipped entirely, texts and blobs
                // count only as values, and an Other cell counts as a number when its QVariant
                // type is numeric.
                switch (cell.kind) {
                case ADODB::CellView::Integer:
                    sums[d].addNumber(static_cast<double>(cell.integer));
                    break;
                case ADODB::CellView::Real:
                    sums[d].addNumber(cell.real);
                    break;
                case ADODB::CellView::Null:
                    break;
                case ADODB::CellView::Other:
                    if (isNumberType(*cell.other)) {
                        sums[d].addNumber(cell.other->toDouble());
                        break;
                    }
                    sums[d].addOther();
                    break;
                default:
                    sums[d].addOther();
                }
            }
            ++count;
            rows.MoveNext();
        }
        rows.Close();
        connection->Close();
    });
}

quint32 PivotAggregator::newGroup(const std::vector<quint32> &ids)
{
    // The new group's number is the old count: the third group made is 2.
    m_groupKeys.insert(m_groupKeys.end(), ids.begin(), ids.end());
    m_sums.resize(m_sums.size() + static_cast<std::size_t>(m_dataCount));
    return static_cast<quint32>(m_groupCount++);
}

const QList<QVariant> &PivotAggregator::values(qsizetype keyField) const
{
    return m_keys[static_cast<std::size_t>(keyField)]->values();
}

QList<quint32> PivotAggregator::sortedIds(qsizetype keyField) const
{
    // Ids 0 to n-1 sorted by their values; stable_sort keeps values that compare equal, such as
    // other values with equal text, in order of first appearance.
    const QList<QVariant> &all = values(keyField);
    QList<quint32> ids(all.size());
    for (qsizetype id = 0; id < ids.size(); ++id)
        ids[id] = static_cast<quint32>(id);
    std::stable_sort(ids.begin(), ids.end(), [&](quint32 a, quint32 b) { return lessValue(all[a], all[b]); });
    return ids;
}

QString PivotAggregator::label(const QVariant &value)
{
    // NULL shows as empty text; doubles use up to 15 significant digits, so 0.1 shows as 0.1 and
    // not a long expansion.
    if (!value.isValid())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace Pindrel
