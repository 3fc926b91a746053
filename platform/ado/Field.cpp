/*
 * Converts Qt driver values into the kinds of value a field gives, and reads a field's value from
 * its recordset. fieldValue maps a NULL to the nullptr-holding Null. It gives integers as a 32-bit
 * Long or a Double and turns dates and times into QDateTime. Field::Value asks the recordset for
 * its column index.
 */
#include "platform/ado/Field.h"

#include "platform/ado/Recordset.h"

#include <QDateTime>

#include <limits>

namespace ADODB {

QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

bool isNullValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}

QVariant longOrDouble(qint64 number)
{
    // Example: 2147483648 is outside the qint32 range, so it becomes the Double 2147483648.0.
    if (number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
        return QVariant(static_cast<qint32>(number));
    return QVariant(static_cast<double>(number));
}

QVariant fieldValue(const QVariant &value)
{
    if (value.isNull())
        return nullValue();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::QString:
    case QMetaType::QDateTime:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return longOrDouble(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // Read unsigned, so values above the qint64 range do not wrap negative, and compared only
        // against the qint32 maximum.
        const qulonglong number = value.toULongLong();
        return number <= static_cast<qulonglong>(std::numeric_limits<qint32>::max())
                   ? QVariant(static_cast<qint32>(number))
                   : QVariant(static_cast<double>(number));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDate:
        // A date becomes midnight of that day. A time is placed on 1899-12-30, the zero day of OLE
        // Automation dates.
        return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        return QVariant(QDateTime(QDate(1899, 12, 30), value.toTime()));
    default:
        return QVariant(value.toString());
    }
}

QVariant Field::Value() const
{
    return m_recordset->value(m_index);
}

} // namespace ADODB
