#include "platform/ado/script/ConnectionObject.h"

#include "platform/ado/Recordset.h"
#include "platform/ado/script/AdoValues.h"
#include "platform/ado/script/RecordsetObject.h"
#include "platform/script/Coerce.h"

namespace AdoScript {

using Script::InvokeKind;
using Script::Variant;

bool ConnectionObject::isCallable(const QString &name) const
{
    return is(name, u"Open") || is(name, u"Execute") || is(name, u"Close");
}

Variant ConnectionObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return adoCall([&]() -> Variant {
        const bool put = kind == InvokeKind::Let;
        if (name.isEmpty() || is(name, u"ConnectionString")) {
            if (put) {
                requireArgs(args, 1, 1, name);
                m_connection->setConnectionString(Script::toString(args[0].deref()));
                return {};
            }
            requireArgs(args, 0, 0, name);
            return Variant(m_connection->ConnectionString());
        }
        if (is(name, u"CursorLocation")) {
            if (put) {
                requireArgs(args, 1, 1, name);
                m_connection->setCursorLocation(Script::toLong(args[0].deref()));
                return {};
            }
            requireArgs(args, 0, 0, name);
            return Variant(m_connection->CursorLocation());
        }
        if (kind == InvokeKind::Let || kind == InvokeKind::Set)
            throw Script::runtimeError(Script::ErrNotSupported, name);
        if (is(name, u"State")) {
            requireArgs(args, 0, 0, name);
            return Variant(m_connection->State());
        }
        if (is(name, u"Open")) {
            requireArgs(args, 0, 4, name);
            m_connection->Open(textArg(args, 0), textArg(args, 1), textArg(args, 2), longArg(args, 3, -1));
            return {};
        }
        if (is(name, u"Execute")) {
            // Execute(CommandText, [RecordsAffected], [Options]): the count is not reported.
            requireArgs(args, 1, 3, name);
            std::shared_ptr<ADODB::Recordset> recordset =
                m_connection->Execute(Script::toString(args[0].deref()), longArg(args, 2, -1));
            return Variant(std::shared_ptr<Script::ScriptObject>(std::make_shared<RecordsetObject>(std::move(recordset))));
        }
        if (is(name, u"Close")) {
            requireArgs(args, 0, 0, name);
            m_connection->Close();
            return {};
        }
        throw Script::runtimeError(Script::ErrNotSupported, name);
    });
}

} // namespace AdoScript
