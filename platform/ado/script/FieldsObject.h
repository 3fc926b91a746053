#pragma once

#include "platform/ado/Recordset.h"
#include "platform/script/MemberTable.h"

#include <memory>

namespace AdoScript {

// The Fields collection of a recordset for scripts: Item (by index or name, the default
// member), Count, and For Each over its Field objects.
class FieldsObject : public Script::ScriptObject {
public:
    explicit FieldsObject(std::shared_ptr<ADODB::Recordset> recordset) : m_recordset(std::move(recordset)) {}

    QString typeName() const override { return QStringLiteral("Fields"); }
    Script::Variant invoke(const QString &name, Script::InvokeKind kind, std::span<Script::Variant> args) override;
    bool enumerate(std::vector<Script::Variant> &items) override;
    bool isCallable(const QString &name) const override;

private:
    static const Script::MemberTable<FieldsObject> &members();
    Script::Variant field(qint32 index) const;
    Script::Variant item(const Script::Variant &key) const;

    std::shared_ptr<ADODB::Recordset> m_recordset;
};

} // namespace AdoScript
