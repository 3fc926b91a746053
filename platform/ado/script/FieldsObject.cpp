/*
 * Script Fields collection over a shared recordset. Every lookup ends in field(), whether it goes
 * by position, by name or by enumeration. field() wraps a new FieldObject that shares the
 * recordset and stores the column's name as it was at that moment.
 */
#include "platform/ado/script/FieldsObject.h"

#include "platform/ado/script/AdoValues.h"
#include "platform/ado/script/FieldObject.h"
#include "platform/script/Coerce.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

Variant FieldsObject::field(qint32 index) const
{
    const ADODB::Field &item = m_recordset->Fields().Item(index);
    return Variant(std::shared_ptr<Script::ScriptObject>(std::make_shared<FieldObject>(m_recordset, index, item.Name())));
}

bool FieldsObject::enumerate(std::vector<Variant> &items)
{
    // The list is cleared first and then gets one Field per column in index order. With no columns
    // it stays empty.
    items.clear();
    const qint32 count = m_recordset->Fields().Count();
    for (qint32 i = 0; i < count; ++i)
        items.push_back(field(i));
    return true;
}

Variant FieldsObject::item(const Variant &value) const
{
    const Variant &key = value.deref();
    // A key that is not a string is taken as a position through Script::toLong.
    if (!key.isString())
        return field(Script::toLong(key));
    const ADODB::Fields &fields = m_recordset->Fields();
    const ADODB::Field &named = fields.Item(key.stringValue());
    qint32 index = 0;
    // Fields.Item(name) yields a reference, so the position is found by comparing addresses from 0
    // upward. A name matching the third column stops the loop at 2.
    while (&fields.Item(index) != &named)
        ++index;
    return field(index);
}

const Script::MemberTable<FieldsObject> &FieldsObject::members()
{
    using Args = std::span<Variant>;
    using Self = FieldsObject;
    static const Script::Member<Self> rows[] = {
        {u"Item", 1, 1, true, [](Self &f, Args a) { return f.item(a[0]); }, nullptr},
        {u"Count", 0, 0, false, [](Self &f, Args) { return Variant(f.m_recordset->Fields().Count()); }, nullptr},
    };
    static const Script::MemberTable<Self> table(rows, Script::MemberTable<Self>::Default::FirstRow);
    return table;
}

bool FieldsObject::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

Variant FieldsObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return adoCall([&] { return members().invoke(*this, name, kind, args); });
}

} // namespace AdoScript
