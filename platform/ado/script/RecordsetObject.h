#pragma once

#include "platform/ado/Recordset.h"
#include "platform/script/MemberTable.h"

#include <memory>

namespace AdoScript {

// "ADODB.Recordset" for scripts: Open, Close, State, EOF, BOF, MoveNext, MoveFirst,
// RecordCount, CursorLocation, ActiveConnection and Fields, the default member, so that
// rs("name") and rs(0) read a field.
class RecordsetObject : public Script::ScriptObject {
public:
    explicit RecordsetObject(std::shared_ptr<ADODB::Recordset> recordset) : m_recordset(std::move(recordset)) {}

    QString typeName() const override { return QStringLiteral("Recordset"); }
    Script::Variant invoke(const QString &name, Script::InvokeKind kind, std::span<Script::Variant> args) override;
    bool isCallable(const QString &name) const override;

private:
    static const Script::MemberTable<RecordsetObject> &members();
    void open(std::span<Script::Variant> args);

    std::shared_ptr<ADODB::Recordset> m_recordset;
};

} // namespace AdoScript
