/*
 * Compiles VBScript blocks into one shared module and runs them through guarded(), which turns
 * every exception of a run into the host's six error fields. AddCode compiles a block, installs
 * it, keeps it and runs its global statements. CheckSyntax compiles into a scratch module and
 * keeps nothing. run finds a procedure by its lowercased name and calls it under the same guard.
 * The guard settings only update the module.
 */
#include "platform/script/VBScriptEngine.h"

#include "platform/script/Compiler.h"
#include "platform/script/ScriptClass.h"

#include <new>
#include <tuple>

namespace Script {

QString sourceLine(const QString &code, qint32 line)
{
    qsizetype start = 0;
    for (qint32 l = 1; l < line; ++l) {
        qsizetype p = start;
        while (p < code.size() && code[p] != u'\r' && code[p] != u'\n')
            ++p;
        if (p >= code.size())
            return QString();
        // A CRLF pair is skipped as one break, so it is not counted as two lines.
        start = p + (code[p] == u'\r' && p + 1 < code.size() && code[p + 1] == u'\n' ? 2 : 1);
    }
    qsizetype end = start;
    while (end < code.size() && code[end] != u'\r' && code[end] != u'\n')
        ++end;
    return code.mid(start, end - start);
}

namespace {

// The fields follow ScriptError's order: the error number, its text, column and line, the source
// line the parser stopped on, and the compile source.
ScriptError compileFailure(const CompileError &e, const QString &code)
{
    return {e.number, errorText(e.number), e.column, e.line, sourceLine(code, e.line), VBScriptCompileSource};
}

// Runs `body` with a fresh context, turning every failure into the host's error fields.
template <class Body>
bool guarded(Module &module, ScriptError &error, Body body)
{
    // Each call gets its own Context, and the handlers read ctx.line from it to report the line
    // the run had reached.
    Context ctx(module);
    try {
        body(ctx);
        runTerminates(ctx);   // the objects the run's frames held
        return true;
    } catch (const Com::ComError &e) {
        // Run-time errors always report column 0. An object's own source is kept, and errors
        // raised without one are reported as VBScript's.
        error = {e.number(), e.description(), 0, ctx.line, QString(),
                 e.source().isEmpty() ? VBScriptRuntimeSource : e.source()};
    } catch (const ScriptAbort &e) {
        error = {e.number, e.description, 0, ctx.line, QString(), VBScriptRuntimeSource};
    } catch (const std::bad_alloc &) {
        error = {ErrOutOfMemory, errorText(ErrOutOfMemory), 0, ctx.line, QString(), VBScriptRuntimeSource};
    }
    // A failed run still ends its objects; past the deadline their events cannot run.
    try {
        runTerminates(ctx);
    } catch (const ScriptAbort &) {
        // If the deadline or memory runs out again during the cleanup, the remaining pending
        // objects are dropped without their events.
        module.pendingTerminates.clear();
    } catch (const std::bad_alloc &) {
        module.pendingTerminates.clear();
    }
    return false;
}

} // namespace

VBScriptEngine::VBScriptEngine() = default;
VBScriptEngine::~VBScriptEngine() = default;

bool VBScriptEngine::addCode(const QString &code, ScriptError &error)
{
    std::unique_ptr<CompiledBlock> block;
    try {
        block = compileBlock(code, m_module);
    } catch (const CompileError &e) {
        error = compileFailure(e, code);
        return false;
    }
    // The block is installed before its statements run and stays in m_blocks even when the run
    // fails, so its procedures remain callable.
    block->install(m_module);
    const CompiledBlock &installed = *block;
    m_blocks.push_back(std::move(block));
    return guarded(m_module, error, [&](Context &ctx) {
        // Arrays declared with bounds are created anew for this run, as fixed unless they were
        // declared dynamic.
        for (const ArrayInit &a : installed.arrays)
            a.global->value = Variant(ArrayData::make(a.bounds, !a.dynamic));
        installed.code.exec(ctx);
    });
}

bool VBScriptEngine::checkSyntax(const QString &code, ScriptError &error)
{
    // Compiling into a local module leaves m_module and the installed blocks untouched.
    Module scratch;
    try {
        std::ignore = compileBlock(code, scratch);   // compiled only: nothing is kept
        return true;
    } catch (const CompileError &e) {
        error = compileFailure(e, code);
        return false;
    }
}

bool VBScriptEngine::run(const QString &name, std::span<const Variant> args, Variant &result, ScriptError &error)
{
    // The name is lowercased, so the lookup ignores case. A global that is no procedure gives
    // error 35 just as a missing name does.
    const Global *g = m_module.lookup(name.toLower());
    if (!g || !g->proc) {
        error = {ErrSubNotDefined, errorText(ErrSubNotDefined) + QStringLiteral(": '") + name + u'\'', 0, 0,
                 QString(), VBScriptRuntimeSource};
        return false;
    }
    // The copied shared_ptr keeps the procedure alive for the whole call.
    const std::shared_ptr<Procedure> proc = g->proc;
    return guarded(m_module, error, [&](Context &ctx) { result = callProcedure(ctx, *proc, args); });
}

void VBScriptEngine::setTimeLimit(std::chrono::milliseconds limit)
{
    // These setters only store the values on the module, where later runs find them.
    m_module.timeLimit = limit;
}

void VBScriptEngine::setMaxDepth(qint32 depth)
{
    m_module.maxDepth = depth;
}

void VBScriptEngine::setMemoryLimit(qint64 bytes)
{
    m_module.memoryLimit = bytes;
}

void VBScriptEngine::setServices(const HostServices &services)
{
    m_module.services = services;
}

} // namespace Script
