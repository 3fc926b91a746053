#include "platform/script/Runtime.h"

#include "platform/script/ErrObject.h"
#include "platform/script/ProcessLimits.h"

namespace Script {

Module::Module() : err(std::make_shared<ErrObject>()) {}

Module::~Module() = default;

Global *Module::define(const QString &key, const QString &name)
{
    m_globals.emplace_back();
    Global *g = &m_globals.back();
    g->name = name;
    m_names.insert(key, g);
    return g;
}

Global *Module::hidden()
{
    m_globals.emplace_back();
    Global *g = &m_globals.back();
    g->declared = true;
    return g;
}

Context::Context(Module &m) : module(m)
{
    if (m.stack.empty())
        m.stack.resize(64 * 1024);
    top = m.stack.data();
    end = top + m.stack.size();
    const auto now = std::chrono::steady_clock::now();
    deadline = now + m.timeLimit;
    nextMemoryCheck = now;
    stackFloor = Script::stackFloor(2 * 1024 * 1024);
    if (m.memoryLimit > 0)
        memoryBaseline = residentBytes();
}

void Context::checkLimits()
{
    // Reading the resident set costs a system call: once per MemoryTick is enough.
    constexpr std::chrono::milliseconds MemoryTick{10};
    const auto now = std::chrono::steady_clock::now();
    if (now > deadline)
        throw ScriptAbort{ErrTimedOut, errorText(ErrTimedOut)};
    if (module.memoryLimit > 0 && now >= nextMemoryCheck) {
        nextMemoryCheck = now + MemoryTick;
        if (residentBytes() - memoryBaseline > module.memoryLimit)
            throw ScriptAbort{ErrOutOfMemory, errorText(ErrOutOfMemory)};
    }
}

} // namespace Script
