#pragma once

#include "platform/ado/Recordset.h"
#include "platform/script/MemberTable.h"

#include <memory>

namespace AdoScript {

// One column of a recordset for scripts: Name, and Value (the default member), which follows
// the current record. It keeps the recordset alive as long as the script holds it.
class FieldObject : public Script::ScriptObject {
public:
    FieldObject(std::shared_ptr<ADODB::Recordset> recordset, qint32 index, QString name)
        : m_recordset(std::move(recordset)), m_index(index), m_name(std::move(name))
    {
    }

    QString typeName() const override { return QStringLiteral("Field"); }
    Script::Variant invoke(const QString &name, Script::InvokeKind kind, std::span<Script::Variant> args) override;

private:
    static const Script::MemberTable<FieldObject> &members();

    std::shared_ptr<ADODB::Recordset> m_recordset;
    qint32 m_index;
    QString m_name;
};

} // namespace AdoScript
