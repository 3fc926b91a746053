/*
 * Exposes a shared ADODB::Recordset to scripts through a static member table. Its first row,
 * Fields, is the default member. Open takes either a Connection script object or a connection
 * string. ActiveConnection converts between script Connection objects and the recordset's
 * connection in both directions. Every member call passes through adoCall.
 */
#include "platform/ado/script/RecordsetObject.h"

#include "platform/ado/script/AdoValues.h"
#include "platform/ado/script/ConnectionObject.h"
#include "platform/ado/script/FieldsObject.h"
#include "platform/script/Coerce.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

namespace {

// A non-object, or an object variant holding no object, gives nullptr. An object that is not a
// ConnectionObject raises a type mismatch naming ActiveConnection.
std::shared_ptr<ADODB::Connection> connectionOf(const Variant &value)
{
    const Variant &v = value.deref();
    if (!v.isObject())
        return nullptr;
    if (!v.objectValue())
        return nullptr;
    const auto *object = dynamic_cast<const ConnectionObject *>(v.objectValue().get());
    if (!object)
        throw Script::runtimeError(Script::ErrTypeMismatch, QStringLiteral("ActiveConnection"));
    return object->connection();
}

} // namespace

void RecordsetObject::open(std::span<Variant> args)
{
    // Open([Source], [ActiveConnection], [CursorType], [LockType], [Options]); the connection is a
    // Connection object or a connection string, for which the recordset opens its own.
    std::shared_ptr<ADODB::Connection> connection;
    // Left omitted or Empty, the connection stays null. An object goes through connectionOf, and
    // anything else is a connection string.
    if (given(args, 1)) {
        if (args[1].deref().isObject()) {
            connection = connectionOf(args[1]);
        } else {
            connection = std::make_shared<ADODB::Connection>();
            // The new connection takes the recordset's CursorLocation before it opens, and a bad
            // string raises here, before the recordset's Open runs.
            connection->setCursorLocation(m_recordset->CursorLocation());
            connection->Open(Script::toString(args[1].deref()));
        }
    }
    // Source is empty when omitted, and CursorType, LockType and Options default to -1.
    m_recordset->Open(textArg(args, 0), std::move(connection), longArg(args, 2, -1), longArg(args, 3, -1),
                      longArg(args, 4, -1));
}

const Script::MemberTable<RecordsetObject> &RecordsetObject::members()
{
    using Args = std::span<Variant>;
    using Self = RecordsetObject;
    static const Script::Member<Self> rows[] = {
        // The default member: rs("name") and rs(0) read a field.
        {u"Fields", 0, 1, false,
         [](Self &r, Args a) {
             // With arguments, the call goes to this temporary's default member (Item), so
             // rs("name") yields a Field object. Without arguments, the temporary is moved into a
             // shared FieldsObject and returned.
             FieldsObject fields(r.m_recordset);
             if (!a.empty())
                 return fields.invoke(QString(), InvokeKind::Get, a);
             return Variant(std::shared_ptr<Script::ScriptObject>(std::make_shared<FieldsObject>(std::move(fields))));
         },
         nullptr},
        {u"CursorLocation", 0, 0, false, [](Self &r, Args) { return Variant(r.m_recordset->CursorLocation()); },
         [](Self &r, Args, const Variant &v) { r.m_recordset->setCursorLocation(Script::toLong(v)); }},
        {u"ActiveConnection", 0, 0, false,
         [](Self &r, Args) {
             // Each read with a connection builds a new ConnectionObject over the same connection,
             // so two reads give two script objects.
             if (!r.m_recordset->ActiveConnection())
                 return Variant::nothing();
             return Variant(std::shared_ptr<Script::ScriptObject>(
                 std::make_shared<ConnectionObject>(r.m_recordset->ActiveConnection())));
         },
         [](Self &r, Args, const Variant &v) { r.m_recordset->setActiveConnection(connectionOf(v)); }},
        {u"Open", 0, 5, true, [](Self &r, Args a) { r.open(a); return Variant(); }, nullptr},
        {u"EOF", 0, 0, false, [](Self &r, Args) { return Variant(r.m_recordset->Eof()); }, nullptr},
        {u"BOF", 0, 0, false, [](Self &r, Args) { return Variant(r.m_recordset->Bof()); }, nullptr},
        {u"MoveNext", 0, 0, true, [](Self &r, Args) { r.m_recordset->MoveNext(); return Variant(); }, nullptr},
        {u"MoveFirst", 0, 0, true, [](Self &r, Args) { r.m_recordset->MoveFirst(); return Variant(); }, nullptr},
        {u"RecordCount", 0, 0, false, [](Self &r, Args) { return Variant(r.m_recordset->RecordCount()); }, nullptr},
        {u"State", 0, 0, false, [](Self &r, Args) { return Variant(r.m_recordset->State()); }, nullptr},
        {u"Close", 0, 0, true, [](Self &r, Args) { r.m_recordset->Close(); return Variant(); }, nullptr},
    };
    static const Script::MemberTable<Self> table(rows, Script::MemberTable<Self>::Default::FirstRow);
    return table;
}

bool RecordsetObject::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

Variant RecordsetObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return adoCall([&] { return members().invoke(*this, name, kind, args); });
}

} // namespace AdoScript
