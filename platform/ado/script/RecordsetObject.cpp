#include "platform/ado/script/RecordsetObject.h"

#include "platform/ado/script/AdoValues.h"
#include "platform/ado/script/ConnectionObject.h"
#include "platform/ado/script/FieldsObject.h"
#include "platform/script/Coerce.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

namespace {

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

bool RecordsetObject::isCallable(const QString &name) const
{
    return is(name, u"Open") || is(name, u"Close") || is(name, u"MoveNext") || is(name, u"MoveFirst");
}

void RecordsetObject::open(std::span<Variant> args)
{
    // Open([Source], [ActiveConnection], [CursorType], [LockType], [Options]); the connection is a
    // Connection object or a connection string, for which the recordset opens its own.
    requireArgs(args, 0, 5, QStringLiteral("Open"));
    std::shared_ptr<ADODB::Connection> connection;
    if (given(args, 1)) {
        if (args[1].deref().isObject()) {
            connection = connectionOf(args[1]);
        } else {
            connection = std::make_shared<ADODB::Connection>();
            connection->setCursorLocation(m_recordset->CursorLocation());
            connection->Open(Script::toString(args[1].deref()));
        }
    }
    m_recordset->Open(textArg(args, 0), std::move(connection), longArg(args, 2, -1), longArg(args, 3, -1),
                      longArg(args, 4, -1));
}

Variant RecordsetObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return adoCall([&]() -> Variant {
        const bool put = kind == InvokeKind::Let || kind == InvokeKind::Set;
        if (is(name, u"CursorLocation")) {
            if (put) {
                requireArgs(args, 1, 1, name);
                m_recordset->setCursorLocation(Script::toLong(args[0].deref()));
                return {};
            }
            requireArgs(args, 0, 0, name);
            return Variant(m_recordset->CursorLocation());
        }
        if (is(name, u"ActiveConnection")) {
            if (put) {
                requireArgs(args, 1, 1, name);
                m_recordset->setActiveConnection(connectionOf(args[0]));
                return {};
            }
            requireArgs(args, 0, 0, name);
            if (!m_recordset->ActiveConnection())
                return Variant::nothing();
            return Variant(std::shared_ptr<Script::ScriptObject>(
                std::make_shared<ConnectionObject>(m_recordset->ActiveConnection())));
        }
        if (put)
            throw Script::runtimeError(Script::ErrNotSupported, name);
        if (name.isEmpty() || is(name, u"Fields")) {
            FieldsObject fields(m_recordset);
            if (!args.empty())
                return fields.invoke(QString(), InvokeKind::Get, args);
            return Variant(std::shared_ptr<Script::ScriptObject>(std::make_shared<FieldsObject>(std::move(fields))));
        }
        if (is(name, u"Open")) {
            open(args);
            return {};
        }
        requireArgs(args, 0, 0, name);
        if (is(name, u"EOF"))
            return Variant(m_recordset->Eof());
        if (is(name, u"BOF"))
            return Variant(m_recordset->Bof());
        if (is(name, u"MoveNext")) {
            m_recordset->MoveNext();
            return {};
        }
        if (is(name, u"MoveFirst")) {
            m_recordset->MoveFirst();
            return {};
        }
        if (is(name, u"RecordCount"))
            return Variant(m_recordset->RecordCount());
        if (is(name, u"State"))
            return Variant(m_recordset->State());
        if (is(name, u"Close")) {
            m_recordset->Close();
            return {};
        }
        throw Script::runtimeError(Script::ErrNotSupported, name);
    });
}

} // namespace AdoScript
