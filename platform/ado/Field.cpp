#include "platform/ado/Field.h"

#include "platform/ado/Recordset.h"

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
    if (number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
        return QVariant(static_cast<qint32>(number));
    return QVariant(static_cast<double>(number));
}

QVariant Field::Value() const
{
    return m_recordset->value(m_index);
}

} // namespace ADODB
