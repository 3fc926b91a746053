/*
 * Runs text compiled at run time for Execute, ExecuteGlobal and Eval, and makes the objects GetRef
 * returns. Each run goes under a Nested guard, which enforces the depth limit and restores the
 * running line afterwards. The text is compiled against the module and, in a procedure's scope,
 * against that procedure and its call's names. A CompileError is rethrown as a ComError, and the
 * compiled block's globals and arrays are installed before its code or expression runs.
 */
#include "platform/script/DynamicCode.h"

#include "platform/script/Compiler.h"
#include "platform/script/ProcessLimits.h"

namespace Script {

namespace {

// Code run by Execute or Eval nests like a call: it counts towards the depth limit, and an error
// in it is reported at the line that ran it.
class Nested {
public:
    explicit Nested(Context &ctx) : m_ctx(ctx), m_line(ctx.line)
    {
        // These are the same limits a procedure Frame checks: the module's maximum depth, and,
        // when a floor is set, the native stack position falling below it.
        if (ctx.depth >= ctx.module.maxDepth || (ctx.stackFloor && stackPosition() < ctx.stackFloor))
            throw ScriptAbort{ErrOutOfStack, errorText(ErrOutOfStack)};
        ++ctx.depth;
    }
    ~Nested()
    {
        --m_ctx.depth;
        // This also runs while an error unwinds, so the error is reported at the Execute or Eval
        // statement rather than at a line inside the compiled text.
        m_ctx.line = m_line;
    }
    Nested(const Nested &) = delete;
    Nested &operator=(const Nested &) = delete;

private:
    Context &m_ctx;
    qint32 m_line;
};

Com::ComError compileFailure(const CompileError &e)
{
    return Com::ComError(e.number, errorText(e.number), VBScriptCompileSource);
}

void installBlock(Context &ctx, const CompiledBlock &block)
{
    block.install(ctx.module);
    for (const ArrayInit &a : block.arrays)
        a.global->value = Variant(ArrayData::make(a.bounds, !a.dynamic));
}

// A procedure reached through GetRef; calling the object calls it.
class ProcedureReference : public ScriptObject {
public:
    explicit ProcedureReference(std::shared_ptr<Procedure> proc) : m_proc(std::move(proc)) {}
    QString typeName() const override { return QStringLiteral("Object"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override
    {
        Context *ctx = Context::current();
        // Only the unnamed default member can be read or called; a named member, a Let or Set, or
        // a call with no current context raises ErrNotSupported.
        if (!name.isEmpty() || kind == InvokeKind::Let || kind == InvokeKind::Set || !ctx)
            throw runtimeError(ErrNotSupported, name.isEmpty() ? m_proc->name : name);
        return callProcedure(*ctx, *m_proc, args);
    }
    bool isCallable(const QString &name) const override { return name.isEmpty(); }

private:
    std::shared_ptr<Procedure> m_proc;
};

} // namespace

void executeCode(Context &ctx, const QString &code, bool global)
{
    const Nested nested(ctx);
    const Procedure *const enclosing = global ? nullptr : ctx.proc;
    // Only a procedure that has a call-names slot hands its call's names to the compiler, so the
    // variables Execute declares there stay local to that call.
    CallNames *const call = enclosing && enclosing->callNamesSlot >= 0 ? &CallNames::in(ctx, *enclosing) : nullptr;
    std::unique_ptr<CompiledBlock> block;
    try {
        block = compileBlock(code, ctx.module, enclosing, call);
    } catch (const CompileError &e) {
        throw compileFailure(e);
    }
    installBlock(ctx, *block);
    if (global) {
        // Global code sees no locals: it runs as if called from the top, also for an Execute
        // inside it.
        struct Restore {
            Context &c;
            Variant *locals = c.locals;
            const Procedure *proc = c.proc;
            ~Restore()
            {
                c.locals = locals;
                c.proc = proc;
            }
        } restore{ctx};
        ctx.locals = nullptr;
        ctx.proc = nullptr;
        block->code.exec(ctx);
        return;
    }
    block->code.exec(ctx);
}

Variant evalCode(Context &ctx, const QString &expression)
{
    const Nested nested(ctx);
    std::unique_ptr<CompiledBlock> block;
    ExprPtr expr;
    try {
        CallNames *const call =
            ctx.proc && ctx.proc->callNamesSlot >= 0 ? CallNames::of(ctx.locals[ctx.proc->callNamesSlot]) : nullptr;
        expr = compileExpression(expression, ctx.module, ctx.proc, call, block);
    } catch (const CompileError &e) {
        throw compileFailure(e);
    }
    installBlock(ctx, *block);
    return expr->eval(ctx);
}

Variant procedureReference(Context &ctx, const QString &name)
{
    // Names are looked up in lowercase; an unknown name, or one that is not a procedure, raises an
    // invalid call error naming GetRef.
    const Global *g = ctx.module.lookup(name.toLower());
    if (!g || !g->proc)
        throw runtimeError(ErrInvalidCall, QStringLiteral("GetRef"));
    return Variant(std::shared_ptr<ScriptObject>(std::make_shared<ProcedureReference>(g->proc)));
}

} // namespace Script
