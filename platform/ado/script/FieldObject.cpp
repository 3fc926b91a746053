#include "platform/ado/script/FieldObject.h"

#include "platform/ado/script/AdoValues.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

Variant FieldObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return adoCall([&]() -> Variant {
        if (kind == InvokeKind::Let || kind == InvokeKind::Set)
            throw Script::runtimeError(Script::ErrNotSupported, name);
        requireArgs(args, 0, 0, name);
        if (name.isEmpty() || is(name, u"Value"))
            return toVariant(m_recordset->Fields().Item(m_index).Value());
        if (is(name, u"Name"))
            return Variant(m_name);
        throw Script::runtimeError(Script::ErrNotSupported, name);
    });
}

} // namespace AdoScript
