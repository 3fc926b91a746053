#include "platform/ado/Field.h"

#include "platform/ado/Recordset.h"

namespace ADODB {

QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

bool isNullValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}

QVariant Field::Value() const
{
    return m_recordset->value(m_index);
}

} // namespace ADODB
