#pragma once

#include "platform/script/Ast.h"
#include "platform/script/ScriptObject.h"

#include <QHash>
#include <memory>

namespace Script {

class Module;

// One member of a script class: a variable, a Sub or Function, or a property with up to three
// accessors.
struct ClassMember {
    QString name;
    bool isPublic = true;
    qint32 field = -1;   // a variable: its slot in the instance
    std::shared_ptr<Procedure> method;
    std::shared_ptr<Procedure> get, let, set;
};

// A class as compiled: its members in the order written, with the Default member and the two
// events.
struct ClassDef {
    QString name;
    std::vector<ClassMember> members;
    QHash<QString, qint32> index;   // lower-case name → member
    QHash<QString, Variant> constants;
    std::vector<ArrayInit> fieldArrays;   // slot: the field
    qint32 fieldCount = 0;
    qint32 defaultMember = -1;
    std::shared_ptr<Procedure> initialize;
    std::shared_ptr<Procedure> terminate;
    Module *module = nullptr;   // null once the engine that compiled it is gone

    // The member of that name (the empty name: the Default member), or -1.
    qint32 find(const QString &name) const;
};

// An instance of a script class. Class_Terminate runs when its last reference goes: the fields
// move to a shell that the engine terminates at the next statement boundary, where running
// script code is safe (never inside the release itself).
class ClassInstance : public ScriptObject, public std::enable_shared_from_this<ClassInstance> {
public:
    explicit ClassInstance(std::shared_ptr<ClassDef> def);
    ~ClassInstance() override;

    QString typeName() const override { return m_def->name; }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool isCallable(const QString &name) const override;
    ClassInstance *classInstance() override { return this; }

    // A member reached from inside the class (Private ones too), or by a caller that holds a
    // reference to the instance until it returns.
    Variant invokeMember(Context &ctx, qint32 member, InvokeKind kind, std::span<Variant> args);

    const ClassDef &def() const { return *m_def; }
    std::vector<Variant> fields;

private:
    friend std::shared_ptr<ClassInstance> instantiate(Context &ctx, const std::shared_ptr<ClassDef> &def);
    friend void runTerminates(Context &ctx);
    std::shared_ptr<ClassDef> m_def;
    bool m_terminated = false;   // Class_Terminate has run or is queued, or Class_Initialize failed
};

// New: the fields set up, then Class_Initialize.
std::shared_ptr<ClassInstance> instantiate(Context &ctx, const std::shared_ptr<ClassDef> &def);

// Runs Class_Terminate of the instances released so far, in the order they went. Errors in them
// are dropped, as the language does; the run's guards still end the run.
void runTerminates(Context &ctx);

} // namespace Script
