#pragma once

#include "platform/script/MemberTable.h"

namespace Script {

// The Err object of VBScript: the last run-time error trapped by On Error Resume Next.
class ErrObject : public ScriptObject {
public:
    QString typeName() const override { return QStringLiteral("ErrObject"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool isCallable(const QString &name) const override;

    void set(qint32 number, const QString &description, const QString &source);
    void clear();

    qint32 number = 0;
    QString description;
    QString source;
    QString helpFile;
    qint32 helpContext = 0;

private:
    static const MemberTable<ErrObject> &members();
    [[noreturn]] static void raise(std::span<Variant> args);
};

} // namespace Script
