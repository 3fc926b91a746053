#include "platform/script/Runtime.h"

#include "platform/script/ErrObject.h"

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
    deadline = std::chrono::steady_clock::now() + m.timeLimit;
}

void Context::checkDeadline() const
{
    if (std::chrono::steady_clock::now() > deadline)
        throw ScriptAbort{ErrTimedOut, errorText(ErrTimedOut)};
}

} // namespace Script
