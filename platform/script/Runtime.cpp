/*
 * Keeps a module's global cells and the guard state of each run. Module and CallNames own cells
 * that compiled code points into, and Context links each run into both the module's and the
 * thread's chain of active runs. Contexts must end in reverse order of creation, since each
 * destructor restores the run it interrupted.
 */
#include "platform/script/Runtime.h"

#include "platform/script/ErrObject.h"
#include "platform/script/ProcessLimits.h"
#include "platform/script/ScriptClass.h"

namespace Script {

Module::Module() : err(std::make_shared<ErrObject>()) {}

// Clearing the globals inside a live Context lets released instances queue their shells for
// runTerminates to run. Anything still queued after an abort is dropped. Nulling each class's
// module stops later releases from queuing and makes invoke fail.
Module::~Module()
{
    // The instances still held are released now, while their Class_Terminate can still run.
    {
        Context ctx(*this);
        for (Global &g : m_globals)
            g.value.clear();
        try {
            runTerminates(ctx);
        } catch (...) {   // a runaway Class_Terminate ends with the module
        }
    }
    pendingTerminates.clear();
    for (const std::shared_ptr<ClassDef> &def : classes)
        def->module = nullptr;
}

Global *Module::define(const QString &key, const QString &name)
{
    // A deque keeps earlier cells in place on emplace_back, so the pointers in m_names and in
    // compiled code stay valid; a repeated key maps to the new cell.
    m_globals.emplace_back();
    Global *g = &m_globals.back();
    g->name = name;
    m_names.insert(key, g);
    return g;
}

CallNames &CallNames::in(Context &ctx, const Procedure &proc)
{
    Variant &slot = ctx.locals[proc.callNamesSlot];
    // The slot stays Empty until this call's first declaration; later calls return the same object
    // until the frame goes.
    if (!slot.isObject())
        slot = Variant(std::shared_ptr<ScriptObject>(std::make_shared<CallNames>()));
    return *of(slot);
}

Variant CallNames::invoke(const QString &name, InvokeKind, std::span<Variant>)
{
    // Every member access fails with 438, so the object does nothing even if it reaches a value.
    throw runtimeError(ErrNotSupported, name);
}

Global *CallNames::define(const QString &key, const QString &name)
{
    Global &cell = m_cells.emplace_back();
    cell.name = name;
    cell.declared = true;
    m_names.insert(key, &cell);
    return &cell;
}

Global *Module::hidden()
{
    m_globals.emplace_back();
    Global *g = &m_globals.back();
    g->declared = true;
    return g;
}

namespace {

thread_local Context *currentContext = nullptr;

} // namespace

Context::Context(Module &m) : module(m)
{
    if (m.stack.empty())
        m.stack.resize(64 * 1024);
    // A run started inside another continues on the same stack, above the interrupted frames.
    top = m.active ? m.active->top : m.stack.data();
    end = top + m.stack.size();
    const auto now = std::chrono::steady_clock::now();
    deadline = now + m.timeLimit;
    nextMemoryCheck = now;
    stackFloor = Script::stackFloor(2 * 1024 * 1024);
    // The baseline is read only when a limit applies.
    if (m.memoryLimit > 0)
        memoryBaseline = residentBytes();
    previous = m.active;
    m.active = this;
    outerContext = currentContext;
    currentContext = this;
}

Context::~Context()
{
    module.active = previous;
    currentContext = outerContext;
}

Context *Context::current()
{
    return currentContext;
}

void Context::checkLimits()
{
    // Reading the resident set costs a system call: once per MemoryTick is enough.
    constexpr std::chrono::milliseconds MemoryTick{10};
    const auto now = std::chrono::steady_clock::now();
    if (now > deadline)
        throw ScriptAbort{ErrTimedOut, errorText(ErrTimedOut)};
    // Since tick calls checkLimits once per 1024 ticks, the resident set is read at most once per
    // 10 ms however fast the loop runs.
    if (module.memoryLimit > 0 && now >= nextMemoryCheck) {
        nextMemoryCheck = now + MemoryTick;
        if (residentBytes() - memoryBaseline > module.memoryLimit)
            throw ScriptAbort{ErrOutOfMemory, errorText(ErrOutOfMemory)};
    }
}

} // namespace Script
