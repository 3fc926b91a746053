#include "platform/ado/script/FieldsObject.h"

#include "platform/ado/script/AdoValues.h"
#include "platform/ado/script/FieldObject.h"
#include "platform/script/Coerce.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

bool FieldsObject::isCallable(const QString &name) const
{
    return is(name, u"Item");
}

Variant FieldsObject::field(qint32 index) const
{
    const ADODB::Field &item = m_recordset->Fields().Item(index);
    return Variant(std::shared_ptr<Script::ScriptObject>(std::make_shared<FieldObject>(m_recordset, index, item.Name())));
}

bool FieldsObject::enumerate(std::vector<Variant> &items)
{
    items.clear();
    const qint32 count = m_recordset->Fields().Count();
    for (qint32 i = 0; i < count; ++i)
        items.push_back(field(i));
    return true;
}

Variant FieldsObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return adoCall([&]() -> Variant {
        if (kind == InvokeKind::Let || kind == InvokeKind::Set)
            throw Script::runtimeError(Script::ErrNotSupported, name);
        if (name.isEmpty() || is(name, u"Item")) {
            requireArgs(args, 1, 1, name);
            const Variant &key = args[0].deref();
            if (!key.isString())
                return field(Script::toLong(key));
            const ADODB::Fields &fields = m_recordset->Fields();
            const ADODB::Field &named = fields.Item(key.stringValue());
            qint32 index = 0;
            while (&fields.Item(index) != &named)
                ++index;
            return field(index);
        }
        if (is(name, u"Count")) {
            requireArgs(args, 0, 0, name);
            return Variant(m_recordset->Fields().Count());
        }
        throw Script::runtimeError(Script::ErrNotSupported, name);
    });
}

} // namespace AdoScript
