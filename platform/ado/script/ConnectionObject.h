#pragma once

#include "platform/ado/Connection.h"
#include "platform/script/MemberTable.h"

#include <memory>

namespace AdoScript {

// "ADODB.Connection" for scripts: ConnectionString (the default member), CursorLocation,
// State, Open, Execute, Close. Releasing the last reference closes the database.
class ConnectionObject : public Script::ScriptObject {
public:
    explicit ConnectionObject(std::shared_ptr<ADODB::Connection> connection)
        : m_connection(std::move(connection))
    {
    }

    QString typeName() const override { return QStringLiteral("Connection"); }
    Script::Variant invoke(const QString &name, Script::InvokeKind kind, std::span<Script::Variant> args) override;
    bool isCallable(const QString &name) const override;

    const std::shared_ptr<ADODB::Connection> &connection() const { return m_connection; }

private:
    static const Script::MemberTable<ConnectionObject> &members();

    std::shared_ptr<ADODB::Connection> m_connection;
};

} // namespace AdoScript
