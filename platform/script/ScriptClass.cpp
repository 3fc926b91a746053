/*
 * Implements script class instances. find resolves member names, and invoke checks access and
 * dispatches through invokeMember to a field, a method or a property accessor. instantiate builds
 * an instance and runs Class_Initialize. Class_Terminate is deferred: the destructor moves the
 * fields to a shell queued on the module, and runTerminates later calls the event on each shell in
 * queue order. An instance whose class outlived its module neither queues nor can be invoked.
 */
#include "platform/script/ScriptClass.h"

#include "platform/script/Runtime.h"

#include <optional>

namespace Script {

qint32 ClassDef::find(const QString &name) const
{
    if (name.isEmpty())
        return defaultMember;
    // The size test skips the case-insensitive compare for most names; when two members match, the
    // first written wins.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name.size() == name.size() && name.compare(members[i].name, Qt::CaseInsensitive) == 0)
            return static_cast<qint32>(i);
    return -1;
}

ClassInstance::ClassInstance(std::shared_ptr<ClassDef> def) : m_def(std::move(def))
{
    fields.resize(static_cast<std::size_t>(m_def->fieldCount));
}

ClassInstance::~ClassInstance()
{
    // m_terminated is also set on every shell, so releasing a shell never queues it again.
    if (m_terminated || !m_def->terminate || !m_def->module)
        return;
    try {
        auto shell = std::make_shared<ClassInstance>(m_def);
        shell->fields = std::move(fields);
        shell->m_terminated = true;
        m_def->module->pendingTerminates.push_back(std::move(shell));
    } catch (const std::bad_alloc &) {   // no room left: the instance goes without its event
    }
}

bool ClassInstance::isCallable(const QString &name) const
{
    const qint32 i = m_def->find(name);
    return i >= 0 && m_def->members[static_cast<std::size_t>(i)].field < 0;
}

Variant ClassInstance::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    Module *module = m_def->module;
    if (!module)
        throw runtimeError(ErrNotSupported, name);
    const qint32 i = m_def->find(name);
    if (i < 0)
        throw runtimeError(ErrNotSupported, name.isEmpty() ? m_def->name : name);
    std::optional<Context> own;
    // A call from the host with no run going opens a run for this member only, closed when invoke
    // returns.
    if (!module->active)
        own.emplace(*module);
    Context &ctx = *module->active;
    if (!m_def->members[static_cast<std::size_t>(i)].isPublic && ctx.self != this)
        throw runtimeError(ErrNotSupported, name);
    // The caller may hold this instance only through a variable the member reassigns.
    const std::shared_ptr<ClassInstance> keep = shared_from_this();
    return invokeMember(ctx, i, kind, args);
}

Variant ClassInstance::invokeMember(Context &ctx, qint32 index, InvokeKind kind, std::span<Variant> args)
{
    const ClassMember &m = m_def->members[static_cast<std::size_t>(index)];
    const bool put = kind == InvokeKind::Let || kind == InvokeKind::Set;
    if (m.field >= 0) {
        Variant &field = fields[static_cast<std::size_t>(m.field)];
        if (!put) {
            if (!args.empty())
                throw runtimeError(ErrWrongArguments, m.name);
            return field;
        }
        // The value is the last argument and any before it are indices: obj.list(2) = 5 gives args
        // {2, 5}, so one index reaches the array element.
        const Variant &value = args.back().deref();
        if (args.size() == 1) {
            field = value;
        } else if (field.isArray()) {
            ArrayData &array = field.mutableArray();
            array.at(args.data(), args.size() - 1) = value;
        } else {
            throw runtimeError(ErrWrongArguments, m.name);
        }
        return {};
    }
    if (m.method) {
        if (put)
            throw runtimeError(ErrNotSupported, m.name);
        return callMethod(ctx, *m.method, *this, args);
    }
    // Every kind other than Let and Set uses the Get accessor.
    const Procedure *accessor = kind == InvokeKind::Let ? m.let.get() : kind == InvokeKind::Set ? m.set.get() : m.get.get();
    if (!accessor)
        throw runtimeError(ErrNotSupported, m.name);
    // A Get that only returns a field is answered without a call when it has no arguments and the
    // field holds no object.
    if (accessor->returnsField >= 0 && args.empty()) {
        // An object in the field goes through the call, which takes its default value.
        const Variant &value = fields[static_cast<std::size_t>(accessor->returnsField)];
        if (!value.isObject())
            return value;
    }
    return callMethod(ctx, *accessor, *this, args);
}

std::shared_ptr<ClassInstance> instantiate(Context &ctx, const std::shared_ptr<ClassDef> &def)
{
    auto instance = std::make_shared<ClassInstance>(def);
    // Fixed-size array fields are made here, before Class_Initialize can touch them.
    for (const ArrayInit &a : def->fieldArrays)
        instance->fields[static_cast<std::size_t>(a.slot)] = Variant(ArrayData::make(a.bounds, !a.dynamic));
    if (def->initialize) {
        try {
            callMethod(ctx, *def->initialize, *instance, {});
        } catch (...) {
            instance->m_terminated = true;   // never fully made: no Class_Terminate
            throw;
        }
    }
    return instance;
}

void runTerminates(Context &ctx)
{
    std::deque<std::shared_ptr<ClassInstance>> &queue = ctx.module.pendingTerminates;
    while (!queue.empty()) {
        // Popping before the call lets a Class_Terminate that releases more instances add to the
        // queue, which this loop also drains. The shell and its fields go at the end of each
        // iteration, which may queue more.
        const std::shared_ptr<ClassInstance> shell = std::move(queue.front());
        queue.pop_front();
        // Saved and restored around each call, so the interrupted statement keeps its own line and
        // On Error setting whatever the event did.
        const qint32 line = ctx.line;
        const bool resumeNext = ctx.resumeNext;
        try {
            // Only ComError is dropped; any other exception leaves the loop with the rest of the
            // queue still pending.
            callMethod(ctx, *shell->m_def->terminate, *shell, {});
        } catch (const Com::ComError &) {   // an error in Class_Terminate is not reported
        }
        ctx.line = line;
        ctx.resumeNext = resumeNext;
    }
}

} // namespace Script
