/*
 * Exposes a shared ADODB::Connection to scripts through one static member table. Each row gives a
 * name, a minimum and maximum argument count, whether it is a method, a getter and an optional
 * setter. The first row, ConnectionString, is the default member. Every call goes through adoCall,
 * which shortens the error source to the raising object's name.
 */
#include "platform/ado/script/ConnectionObject.h"

#include "platform/ado/Recordset.h"
#include "platform/ado/script/AdoValues.h"
#include "platform/ado/script/RecordsetObject.h"
#include "platform/script/Coerce.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

const Script::MemberTable<ConnectionObject> &ConnectionObject::members()
{
    using Args = std::span<Variant>;
    using Self = ConnectionObject;
    static const Script::Member<Self> rows[] = {
        {u"ConnectionString", 0, 0, false, [](Self &c, Args) { return Variant(c.m_connection->ConnectionString()); },
         [](Self &c, Args, const Variant &v) { c.m_connection->setConnectionString(Script::toString(v)); }},
        {u"CursorLocation", 0, 0, false, [](Self &c, Args) { return Variant(c.m_connection->CursorLocation()); },
         [](Self &c, Args, const Variant &v) { c.m_connection->setCursorLocation(Script::toLong(v)); }},
        {u"State", 0, 0, false, [](Self &c, Args) { return Variant(c.m_connection->State()); }, nullptr},
        {u"Open", 0, 4, true,
         [](Self &c, Args a) {
             // Omitted or Empty text arguments pass as empty QStrings, and an omitted Options
             // passes as -1.
             c.m_connection->Open(textArg(a, 0), textArg(a, 1), textArg(a, 2), longArg(a, 3, -1));
             return Variant();
         },
         nullptr},
        // Execute(CommandText, [RecordsAffected], [Options]): the count is not reported.
        {u"Execute", 1, 3, true,
         [](Self &c, Args a) {
             // RecordsAffected (a[1]) is never read, and Options comes from a[2], -1 when omitted.
             // The resulting recordset is shared by the new RecordsetObject wrapping it.
             std::shared_ptr<ADODB::Recordset> recordset =
                 c.m_connection->Execute(Script::toString(a[0].deref()), longArg(a, 2, -1));
             return Variant(std::shared_ptr<Script::ScriptObject>(std::make_shared<RecordsetObject>(std::move(recordset))));
         },
         nullptr},
        {u"Close", 0, 0, true, [](Self &c, Args) { c.m_connection->Close(); return Variant(); }, nullptr},
    };
    // A function-local static, so the table is built once on the first call and serves every
    // instance.
    static const Script::MemberTable<Self> table(rows, Script::MemberTable<Self>::Default::FirstRow);
    return table;
}

bool ConnectionObject::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

Variant ConnectionObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    // A ComError whose source is "ADODB.Connection Connection.Open() " reaches the script with
    // source "ADODB.Connection".
    return adoCall([&] { return members().invoke(*this, name, kind, args); });
}

} // namespace AdoScript
