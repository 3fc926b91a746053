/*
 * Script view of one column. Value looks up the column at m_index in the recordset's Fields on
 * every read, so it follows the current record. Name returns the name captured when the object was
 * made.
 */
#include "platform/ado/script/FieldObject.h"

#include "platform/ado/script/AdoValues.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

const Script::MemberTable<FieldObject> &FieldObject::members()
{
    using Args = std::span<Variant>;
    using Self = FieldObject;
    static const Script::Member<Self> rows[] = {
        {u"Value", 0, 0, false,
         [](Self &f, Args) { return toVariant(f.m_recordset->Fields().Item(f.m_index).Value()); }, nullptr},
        {u"Name", 0, 0, false, [](Self &f, Args) { return Variant(f.m_name); }, nullptr},
    };
    static const Script::MemberTable<Self> table(rows, Script::MemberTable<Self>::Default::FirstRow);
    return table;
}

Variant FieldObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return adoCall([&] { return members().invoke(*this, name, kind, args); });
}

} // namespace AdoScript
