#include "platform/script/Coerce.h"
#include "platform/script/ErrObject.h"
#include "platform/script/ProcessLimits.h"
#include "platform/script/RegExp.h"
#include "platform/script/Runtime.h"
#include "platform/script/ScriptClass.h"
#include "platform/script/ScriptObject.h"

#include <array>

namespace Script {

namespace {

// An expression's value and its truth as a condition: a virtual call, except for the arithmetic
// and comparisons that calls, assignments and conditions run most, whose quick cases are inlined.
[[gnu::always_inline]] inline Variant evaluate(const Expr &e, Context &ctx);
[[gnu::always_inline]] inline bool condition(const Expr &e, Context &ctx);

// Evaluated arguments, on the C++ stack for the usual small counts.
class Args {
public:
    Args(Context &ctx, const ExprList &exprs) : Args(ctx, exprs, 0) {}
    // The arguments, then the value an assignment gives the member.
    Args(Context &ctx, const ExprList &exprs, Variant &&value) : Args(ctx, exprs, 1)
    {
        data()[m_size - 1] = std::move(value);
    }
    Variant *data() { return m_size > m_local.size() ? m_heap.data() : m_local.data(); }
    std::span<Variant> span() { return {data(), m_size}; }
    std::size_t size() const { return m_size; }

private:
    Args(Context &ctx, const ExprList &exprs, std::size_t extra)
    {
        m_size = exprs.size() + extra;
        if (m_size > m_local.size())
            m_heap.resize(m_size);
        Variant *out = data();
        for (std::size_t i = 0; i < exprs.size(); ++i)
            out[i] = exprs[i]->eval(ctx);
    }

    std::array<Variant, 6> m_local;
    std::vector<Variant> m_heap;
    std::size_t m_size = 0;
};

// The variable a CallName leads to now: the running call's own of that name, else the global.
Global &callCell(Context &ctx, const Binding &b)
{
    if (const CallNames *names = CallNames::of(ctx.locals[b.slot]))
        if (Global *own = names->lookup(b.key))
            return *own;
    return *b.global;
}

Variant &globalVariable(Global &g, const Binding &b)
{
    if (g.proc || g.isConst || g.isClass)
        throw runtimeError(ErrIllegalAssignment, b.name);
    g.declared = true;
    return g.value;
}

Variant &variableOf(Context &ctx, const Binding &b)
{
    switch (b.kind) {
    case Binding::Kind::Local: return ctx.locals[b.slot].deref();
    case Binding::Kind::Global: return globalVariable(*b.global, b);
    case Binding::Kind::CallName: return globalVariable(callCell(ctx, b), b);
    case Binding::Kind::Field: return ctx.self->fields[static_cast<std::size_t>(b.slot)];
    case Binding::Kind::Undefined: throw runtimeError(ErrVariableUndefined, b.name);
    default: throw runtimeError(ErrIllegalAssignment, b.name);
    }
}

// The same where statements run it most (a loop's counter, a text built up), a local reached
// inline. Only there: inlined into every caller it made the evaluator's hot paths larger, and
// method calls a half slower.
[[gnu::always_inline]] inline Variant &hotVariable(Context &ctx, const Binding &b)
{
    if (b.kind == Binding::Kind::Local)
        return ctx.locals[b.slot].deref();
    return variableOf(ctx, b);
}

// Runs the statements of a block; inlined where running the block is the whole work of a call
// or a statement (a procedure's body, a branch of an If): a script call costs fewer C++ calls.
[[gnu::always_inline]] inline Flow runBlock(Context &ctx, const Block &block)
{
    for (const StmtPtr &stmt : block.stmts) {
        ctx.line = stmt->line;
        try {
            const Flow flow = stmt->exec(ctx);
            if (!ctx.module.pendingTerminates.empty())
                runTerminates(ctx);
            if (flow != Flow::Normal)
                return flow;
        } catch (const Com::ComError &e) {
            // On Error Resume Next: the failed statement's error goes to Err and the block goes on.
            if (!ctx.resumeNext)
                throw;
            ctx.module.err->set(e.number(), e.description(), e.source());
        }
    }
    return Flow::Normal;
}

// The frame of a procedure call on the run-time stack: reserved before the arguments are
// evaluated (so that calls among them go above it), released whatever happens. Me is left as it
// is: only a method changes it, under a MeScope.
class Frame {
public:
    [[gnu::always_inline]] Frame(Context &ctx, const Procedure &proc)
        : m_ctx(ctx), m_base(ctx.top), m_locals(ctx.locals), m_proc(ctx.proc), m_resumeNext(ctx.resumeNext)
    {
        const qint32 size = proc.frameSize;
        if (ctx.depth >= ctx.module.maxDepth || ctx.end - m_base < size
            || (ctx.stackFloor && stackPosition() < ctx.stackFloor))
            throw ScriptAbort{ErrOutOfStack, errorText(ErrOutOfStack)};
        ctx.top = m_base + size;
        ++ctx.depth;
    }
    ~Frame()
    {
        // The frames of the calls it made are gone: the top is this frame's own end again.
        for (Variant *slot = m_base; slot != m_ctx.top; ++slot)
            slot->clear();
        m_ctx.top = m_base;
        --m_ctx.depth;
        m_ctx.locals = m_locals;
        m_ctx.resumeNext = m_resumeNext;
        m_ctx.proc = m_proc;
    }
    Variant *base() const { return m_base; }

    // Enters the procedure with its arguments in place and runs it.
    [[gnu::always_inline]] Variant run(const Procedure &proc)
    {
        m_ctx.locals = m_base;
        m_ctx.resumeNext = false;
        m_ctx.proc = &proc;
        m_ctx.tick();
        for (const ArrayInit &a : proc.arrays)
            m_base[a.slot] = Variant(ArrayData::make(a.bounds, !a.dynamic));
        runBlock(m_ctx, proc.body);
        return std::move(m_base[0]);
    }

private:
    Context &m_ctx;
    Variant *m_base;
    Variant *m_locals;
    const Procedure *m_proc;
    bool m_resumeNext;
};

// Me of a method call, set for it and given back when it ends.
class MeScope {
public:
    MeScope(Context &ctx, ClassInstance &self) : m_ctx(ctx), m_previous(ctx.self) { ctx.self = &self; }
    ~MeScope() { m_ctx.self = m_previous; }
    MeScope(const MeScope &) = delete;
    MeScope &operator=(const MeScope &) = delete;

private:
    Context &m_ctx;
    ClassInstance *m_previous;
};

// Inlined into its callers: a script call then costs one C++ call less per level of recursion.
[[gnu::always_inline]] inline Variant callUser(Context &ctx, const Procedure &proc, const ExprList &args,
                                               const std::uint8_t *argIsName)
{
    if (args.size() != proc.byRef.size())
        throw runtimeError(ErrWrongArguments, proc.name);
    Frame frame(ctx, proc);
    Variant *base = frame.base();
    const ExprPtr *arg = args.data();
    const std::size_t count = args.size();
    // A new frame's slots are Empty (frames clear theirs when they end): arguments are built in place.
    for (std::size_t i = 0; i < count; ++i) {
        Variant *ref = argIsName && argIsName[i] && proc.byRef[i] ? arg[i]->reference(ctx) : nullptr;
        if (ref)
            new (&base[i + 1]) Variant(Variant::ref(ref));
        else
            new (&base[i + 1]) Variant(evaluate(*arg[i], ctx));
    }
    return frame.run(proc);
}

Variant invokeBuiltin(Context &ctx, const Binding &binding, std::span<Variant> args)
{
    try {
        return binding.builtin->fn(ctx, args);
    } catch (Com::ComError &e) {
        // The engine names the function in its own argument errors: "Type mismatch: 'CDbl'".
        if ((e.number() == ErrTypeMismatch || e.number() == ErrInvalidCall) && e.description() == errorText(e.number())
            && e.source() == VBScriptRuntimeSource)
            e.setDescription(e.description() + QStringLiteral(": '") + binding.name + u'\'');
        throw;
    }
}

Variant callBuiltin(Context &ctx, const Binding &binding, const ExprList &exprs)
{
    const Builtin &b = *binding.builtin;
    if (static_cast<qint32>(exprs.size()) < b.minArgs || static_cast<qint32>(exprs.size()) > b.maxArgs)
        throw runtimeError(ErrWrongArguments, binding.name);
    if (exprs.size() == 1) {
        Variant arg = exprs[0]->eval(ctx);
        return invokeBuiltin(ctx, binding, {&arg, 1});
    }
    Args args(ctx, exprs);
    return invokeBuiltin(ctx, binding, args.span());
}

// The argument of a call with one, Len(s), that can go in place: a local holding a text or a
// number, given to a function that only reads it. Null otherwise.
Variant *builtinArgInPlace(Context &ctx, const CallExpr &call)
{
    if (!call.binding.builtin->readsOnly || call.args.size() != 1 || !call.indexName
        || call.indexName->binding.kind != Binding::Kind::Local)
        return nullptr;
    Variant &v = ctx.locals[call.indexName->binding.slot].deref();
    return v.type() < Variant::Type::Object ? &v : nullptr;
}

Variant callBuiltinOnLocal(Context &ctx, const CallExpr &call)
{
    if (Variant *arg = builtinArgInPlace(ctx, call))
        return invokeBuiltin(ctx, call.binding, {arg, 1});
    return callBuiltin(ctx, call.binding, call.args);
}

// A member of the instance whose method is running, called by its bare name.
Variant callOwnMember(Context &ctx, const Binding &binding, InvokeKind kind, std::span<Variant> args)
{
    return ctx.self->invokeMember(ctx, binding.slot, kind, args);
}

} // namespace

Variant applyArgs(const Variant &value, std::span<Variant> args, const QString &name)
{
    const Variant &v = value.deref();
    if (v.isArray())
        return v.arrayValue()->at(args.data(), args.size());
    if (v.isObject()) {
        if (!v.objectValue())
            throw runtimeError(ErrObjectNotSet, name);
        return invokeMember(v, QString(), InvokeKind::Get, args);
    }
    if (args.empty())
        return v;
    throw runtimeError(ErrTypeMismatch, name);
}

Variant invokeMember(const Variant &object, const QString &name, InvokeKind kind, std::span<Variant> args)
{
    const Variant &o = object.deref();
    if (!o.isObject())
        throw runtimeError(ErrObjectRequired, name.isEmpty() ? QStringLiteral("[default]") : name);
    if (!o.objectValue())
        throw runtimeError(ErrObjectNotSet);
    ScriptObject &obj = *o.objectValue();
    if (args.empty() || kind != InvokeKind::Get)
        return obj.invoke(name, kind, args);
    try {
        return obj.invoke(name, kind, args);
    } catch (const Com::ComError &e) {
        // A property that takes no arguments may be indexed through what it gives: obj.Items(1).
        if (e.number() != ErrWrongArguments || name.isEmpty())
            throw;
    }
    const Variant member = obj.invoke(name, InvokeKind::Get, {});
    return applyArgs(member, args, name);
}

Variant callProcedure(Context &ctx, const Procedure &proc, std::span<const Variant> args)
{
    if (args.size() != proc.byRef.size())
        throw runtimeError(ErrWrongArguments, proc.name);
    Frame frame(ctx, proc);
    for (std::size_t i = 0; i < args.size(); ++i)
        frame.base()[i + 1] = args[i].deref();
    return frame.run(proc);
}

Variant callMethod(Context &ctx, const Procedure &proc, ClassInstance &self, std::span<const Variant> args)
{
    if (args.size() != proc.byRef.size())
        throw runtimeError(ErrWrongArguments, proc.name);
    const MeScope me(ctx, self);
    Frame frame(ctx, proc);
    for (std::size_t i = 0; i < args.size(); ++i)
        frame.base()[i + 1] = args[i].deref();
    return frame.run(proc);
}

Flow Block::exec(Context &ctx) const
{
    return runBlock(ctx, *this);
}

// ---- expressions

namespace {

[[gnu::always_inline]] inline Variant readGlobal(Context &ctx, const Global &g, const Binding &binding)
{
    if (g.proc)
        return callUser(ctx, *g.proc, {}, nullptr);
    if (g.isClass)
        throw runtimeError(ErrTypeMismatch, binding.name);
    return g.value;
}

Variant *globalReference(Global &g)
{
    if (g.proc || g.isConst || g.isClass)
        return nullptr;
    return &g.value;
}

[[gnu::always_inline]] inline Variant applyToGlobal(Context &ctx, const Global &g, const Binding &binding,
                                                    const ExprList &args, const std::vector<std::uint8_t> &argIsName)
{
    if (g.proc)
        return callUser(ctx, *g.proc, args, argIsName.data());
    if (g.isClass)
        throw runtimeError(ErrTypeMismatch, binding.name);
    if (!g.declared && g.value.isEmpty())
        throw runtimeError(ErrTypeMismatch, binding.name);
    Args a(ctx, args);
    return applyArgs(g.value, a.span(), binding.name);
}

// An operand that can be read without evaluating anything (a literal or a local), or null.
[[gnu::always_inline]] inline const Variant *inPlace(Context &ctx, const NameExpr *name, const Variant *constant)
{
    if (constant)
        return constant;
    if (name && name->binding.kind == Binding::Kind::Local)
        return &ctx.locals[name->binding.slot].deref();
    return nullptr;
}

} // namespace

Variant NameExpr::eval(Context &ctx) const
{
    switch (binding.kind) {
    case Binding::Kind::Local: return ctx.locals[binding.slot].deref();
    case Binding::Kind::Global: return readGlobal(ctx, *binding.global, binding);
    case Binding::Kind::CallName: return readGlobal(ctx, callCell(ctx, binding), binding);
    case Binding::Kind::Builtin: return callBuiltin(ctx, binding, {});
    case Binding::Kind::Literal: return binding.literal;
    case Binding::Kind::Field: return ctx.self->fields[static_cast<std::size_t>(binding.slot)];
    case Binding::Kind::Member: return callOwnMember(ctx, binding, InvokeKind::Get, {});
    case Binding::Kind::Undefined: throw runtimeError(ErrVariableUndefined, binding.name);
    default: throw runtimeError(ErrSubNotDefined, binding.name);
    }
}

Variant *NameExpr::reference(Context &ctx) const
{
    switch (binding.kind) {
    case Binding::Kind::Local: return &ctx.locals[binding.slot].deref();
    case Binding::Kind::Global: return globalReference(*binding.global);
    case Binding::Kind::CallName: return globalReference(callCell(ctx, binding));
    case Binding::Kind::Field: return &ctx.self->fields[static_cast<std::size_t>(binding.slot)];
    default: return nullptr;
    }
}

Variant CallExpr::eval(Context &ctx) const
{
    // A call of a procedure of the module, the common case, goes first.
    if (binding.kind == Binding::Kind::Global) [[likely]]
        return applyToGlobal(ctx, *binding.global, binding, args, argIsName);
    switch (binding.kind) {
    case Binding::Kind::Local: {
        if (args.size() == 1) {
            // An element of an array, read without gathering the arguments.
            const Variant *place = inPlace(ctx, indexName, indexConstant);
            Variant index = place ? *place : args[0]->eval(ctx);
            const Variant &v = ctx.locals[binding.slot].deref();
            if (v.isArray())
                return v.arrayValue()->at(index);
            return applyArgs(v, {&index, 1}, binding.name);
        }
        Args a(ctx, args);
        return applyArgs(ctx.locals[binding.slot], a.span(), binding.name);
    }
    case Binding::Kind::CallName: return applyToGlobal(ctx, callCell(ctx, binding), binding, args, argIsName);
    case Binding::Kind::Builtin: return callBuiltinOnLocal(ctx, *this);
    case Binding::Kind::Literal: {
        if (args.empty())
            return binding.literal;
        throw runtimeError(ErrTypeMismatch, binding.name);
    }
    case Binding::Kind::Field: {
        Args a(ctx, args);
        return applyArgs(ctx.self->fields[static_cast<std::size_t>(binding.slot)], a.span(), binding.name);
    }
    case Binding::Kind::Member: {
        Args a(ctx, args);
        return callOwnMember(ctx, binding, InvokeKind::Get, a.span());
    }
    case Binding::Kind::Undefined: throw runtimeError(ErrVariableUndefined, binding.name);
    default: throw runtimeError(ErrSubNotDefined, binding.name);
    }
}

namespace {

// A member of a script class instance of this engine, as one place in the code reaches it.
struct ClassSite {
    ClassInstance *instance = nullptr;   // null: the object goes the general way
    qint32 member = -1;
};

// What `name` reaches in `object` through the place's cache: the instance and its member when
// the object is an instance of a class of this engine and the member is public (or the call
// comes from inside the instance); else nothing, and the general way raises the errors.
[[gnu::always_inline]] inline ClassSite classSite(Context &ctx, const MemberCache &cache, const QString &name,
                                                  const Variant &object)
{
    const Variant &o = object.deref();
    ClassInstance *instance = o.isObject() && o.objectValue() ? o.objectValue()->classInstance() : nullptr;
    if (!instance)
        return {};
    const ClassDef &def = instance->def();
    if (def.module != &ctx.module)
        return {};
    if (cache.cls != &def) {
        cache.member = def.find(name);
        cache.cls = &def;
    }
    if (cache.member < 0 || !(def.members[static_cast<std::size_t>(cache.member)].isPublic || ctx.self == instance))
        return {};
    return {instance, cache.member};
}

// Reads `e` of the object, with its arguments evaluated: the rule of invokeMember, that
// arguments a member does not take apply to its value, holds here too.
Variant readMember(Context &ctx, const MemberExpr &e, const Variant &object, std::span<Variant> args)
{
    const ClassSite site = classSite(ctx, e.cache, e.name, object);
    if (!site.instance)
        return invokeMember(object, e.name, InvokeKind::Get, args);
    if (args.empty())
        return site.instance->invokeMember(ctx, site.member, InvokeKind::Get, {});
    try {
        return site.instance->invokeMember(ctx, site.member, InvokeKind::Get, args);
    } catch (const Com::ComError &error) {
        // As for other objects: a member without parameters is indexed through its value.
        if (error.number() != ErrWrongArguments)
            throw;
    }
    return applyArgs(site.instance->invokeMember(ctx, site.member, InvokeKind::Get, {}), args, e.name);
}

} // namespace

Variant MemberExpr::eval(Context &ctx) const
{
    if (targetName && targetName->binding.kind == Binding::Kind::Local) {
        // The object is read after the arguments, in place: no member can change the caller's
        // own local while it runs. A ByRef parameter may lead to a variable that the member
        // reassigns, so the object it holds is kept for the call.
        const auto read = [&](std::span<Variant> values) {
            const Variant &slot = ctx.locals[targetName->binding.slot];
            if (slot.type() != Variant::Type::Ref)
                return readMember(ctx, *this, slot, values);
            const Variant object = slot.deref();
            return readMember(ctx, *this, object, values);
        };
        if (args.empty())
            return read({});
        Args a(ctx, args);
        return read(a.span());
    }
    const Variant object = target->eval(ctx);
    if (args.empty())
        return readMember(ctx, *this, object, {});
    Args a(ctx, args);
    return readMember(ctx, *this, object, a.span());
}

Variant ApplyExpr::eval(Context &ctx) const
{
    const Variant value = target->eval(ctx);
    Args a(ctx, args);
    return applyArgs(value, a.span(), QString());
}

namespace {

// Integer and Long operands: the result stays Integer when both are and it fits.
Variant wholeResult(qint64 r, bool bothInteger)
{
    if (bothInteger && r >= -32768 && r <= 32767)
        return Variant::integer(static_cast<qint16>(r));
    if (r >= INT32_MIN && r <= INT32_MAX)
        return Variant(static_cast<qint32>(r));
    return Variant(static_cast<double>(r));
}

// The same for both operands together, which also reads a field of the instance in place: with
// nothing evaluated between the two reads, none can change the other.
[[gnu::always_inline]] inline const Variant *bothInPlace(Context &ctx, const NameExpr *name, const Variant *constant)
{
    if (const Variant *v = inPlace(ctx, name, constant))
        return v;
    if (name && name->binding.kind == Binding::Kind::Field)
        return &ctx.self->fields[static_cast<std::size_t>(name->binding.slot)];
    return nullptr;
}

// The element a(i) of a local array of one dimension, with the index read in place; null when
// it is anything else or out of bounds, and the general way reads it or raises the error.
[[gnu::always_inline]] inline const Variant *elementInPlace(Context &ctx, const CallExpr *e)
{
    if (!e || e->binding.kind != Binding::Kind::Local)
        return nullptr;
    const Variant &v = ctx.locals[e->binding.slot].deref();
    const Variant *index = inPlace(ctx, e->indexName, e->indexConstant);
    if (!v.isArray() || !index || !index->isIntegerOrLong())
        return nullptr;
    const ArrayData &array = *v.arrayValue();
    const qint32 i = index->longValue();
    if (array.upper.size() != 1 || i < 0 || i > array.upper[0])
        return nullptr;
    return &array.data[static_cast<std::size_t>(i)];
}

// An operand: read in place when it is a literal or a local, else evaluated straight into its
// own temporary.
class Operand {
public:
    [[gnu::always_inline]] Operand(Context &ctx, const Expr &e, const NameExpr *name, const Variant *constant)
        : m_place(inPlace(ctx, name, constant)), m_value(m_place ? Variant() : e.eval(ctx))
    {
    }
    const Variant &get() const { return m_place ? *m_place : m_value; }

private:
    const Variant *m_place;
    Variant m_value;
};

// The quick arithmetic of two Integer or Long values, exact in 64 bits; false for an operator
// that has none, and for Mod by zero, which the general way reports.
[[gnu::always_inline]] inline bool wholeStep(BinOp op, qint64 x, qint64 y, qint64 &r)
{
    switch (op) {
    case BinOp::Add: r = x + y; return true;
    case BinOp::Sub: r = x - y; return true;
    case BinOp::Mul: r = x * y; return true;
    case BinOp::Mod:
        if (y == 0)
            return false;
        r = x % y;
        return true;
    default: return false;
    }
}

// The same of two values; false also when either is not Integer or Long.
[[gnu::always_inline]] inline bool wholeArithmetic(BinOp op, const Variant &a, const Variant &b, qint64 &r)
{
    return a.isIntegerOrLong() && b.isIntegerOrLong() && wholeStep(op, a.longValue(), b.longValue(), r);
}

bool bothInteger(const Variant &a, const Variant &b)
{
    return a.type() == Variant::Type::Integer && b.type() == Variant::Type::Integer;
}

[[gnu::always_inline]] inline bool wholeComparison(CompareOp op, qint32 x, qint32 y)
{
    switch (op) {
    case CompareOp::Eq: return x == y;
    case CompareOp::Ne: return x != y;
    case CompareOp::Lt: return x < y;
    case CompareOp::Gt: return x > y;
    case CompareOp::Le: return x <= y;
    case CompareOp::Ge: return x >= y;
    }
    return false;
}

} // namespace

namespace {

// An Integer or Long value of quick arithmetic.
struct Whole {
    qint32 value;
    bool integer;
};

bool wholeOfBinary(Context &ctx, const BinaryExpr &e, Whole &out);

bool wholeOf(const Variant &v, Whole &out)
{
    if (!v.isIntegerOrLong())
        return false;
    out = {v.longValue(), v.type() == Variant::Type::Integer};
    return true;
}

// A function that only reads a local's plain value changes nothing: calling it is as good as a
// read, and calling it again on the general way gives the same.
bool wholeOfBuiltin(Context &ctx, const CallExpr &call, Whole &out)
{
    Variant *arg = builtinArgInPlace(ctx, call);
    return arg && wholeOf(invokeBuiltin(ctx, call.binding, {arg, 1}), out);
}

[[gnu::always_inline]] inline bool wholeOperand(Context &ctx, const QuickOperand &q, Whole &out)
{
    if (q.binary)
        return wholeOfBinary(ctx, *q.binary, out);
    if (q.element && q.element->binding.kind == Binding::Kind::Builtin)
        return wholeOfBuiltin(ctx, *q.element, out);
    const Variant *v = q.element ? elementInPlace(ctx, q.element) : bothInPlace(ctx, q.name, q.constant);
    return v && wholeOf(*v, out);
}

// The value of Integer and Long arithmetic whose operands are all read in place, with the types
// of the general rules; false when an operand is anything else or a step leaves Long: then
// nothing has been evaluated, and the general way starts afresh.
bool wholeOfBinary(Context &ctx, const BinaryExpr &e, Whole &out)
{
    if (!hasQuickArithmetic(e.op))
        return false;
    Whole a, b;
    qint64 r;
    if (!wholeOperand(ctx, e.quickLeft, a) || !wholeOperand(ctx, e.quickRight, b)
        || !wholeStep(e.op, a.value, b.value, r))
        return false;
    if (a.integer && b.integer && r >= -32768 && r <= 32767)
        out = {static_cast<qint32>(r), true};
    else if (r >= INT32_MIN && r <= INT32_MAX)
        out = {static_cast<qint32>(r), false};
    else
        return false;
    return true;
}

// The left operand of the usual a + 1, a(i) < b: a name or an element read in place.
[[gnu::always_inline]] inline const Variant *leftInPlace(Context &ctx, const NameExpr *name, const CallExpr *element)
{
    return element ? elementInPlace(ctx, element) : bothInPlace(ctx, name, nullptr);
}

// Operands that are plain values, the most common, are inlined; longer quick chains are tried
// first on the general way.
[[gnu::always_inline]] inline Variant binaryValue(const BinaryExpr &e, Context &ctx)
{
    const Variant *x = leftInPlace(ctx, e.leftName, e.quickLeft.element);
    const Variant *y = x ? bothInPlace(ctx, e.rightName, e.rightConstant) : nullptr;
    qint64 r;
    if (y && wholeArithmetic(e.op, *x, *y, r))
        return wholeResult(r, bothInteger(*x, *y));
    return e.evalOperands(ctx);
}

[[gnu::always_inline]] inline bool compareCondition(const CompareExpr &e, Context &ctx)
{
    const Variant *x = leftInPlace(ctx, e.leftName, e.quickLeft.element);
    const Variant *y = x ? bothInPlace(ctx, e.rightName, e.rightConstant) : nullptr;
    if (y && x->isWholeNumber() && y->isWholeNumber())
        return wholeComparison(e.op, x->longValue(), y->longValue());
    return e.conditionOfOperands(ctx);
}

[[gnu::always_inline]] inline Variant evaluate(const Expr &e, Context &ctx)
{
    if (e.form == Expr::Form::Binary)
        return binaryValue(static_cast<const BinaryExpr &>(e), ctx);
    return e.eval(ctx);
}

[[gnu::always_inline]] inline bool condition(const Expr &e, Context &ctx)
{
    if (e.form == Expr::Form::Compare)
        return compareCondition(static_cast<const CompareExpr &>(e), ctx);
    return e.evalCondition(ctx);
}

} // namespace

Variant BinaryExpr::eval(Context &ctx) const
{
    return binaryValue(*this, ctx);
}

namespace {

// The operator applied to evaluated operands by the general rules.
Variant generalArithmetic(Context &ctx, BinOp op, const Variant &a, const Variant &b)
{
    switch (op) {
    case BinOp::Add: return opAdd(a, b);
    case BinOp::Sub: return opSubtract(a, b);
    case BinOp::Mul: return opMultiply(a, b);
    case BinOp::Div: return opDivide(a, b);
    case BinOp::IntDiv: return opIntDivide(a, b);
    case BinOp::Mod: return opMod(a, b);
    case BinOp::Pow: return opPower(a, b);
    case BinOp::Concat:
        ctx.checkTextLength((a.isString() ? a.stringValue().size() : 0) + (b.isString() ? b.stringValue().size() : 0));
        return opConcat(a, b);
    case BinOp::And: return opAnd(a, b);
    case BinOp::Or: return opOr(a, b);
    case BinOp::Xor: return opXor(a, b);
    case BinOp::Eqv: return opEqv(a, b);
    case BinOp::Imp: return opImp(a, b);
    }
    return {};
}

// The same, in 64 bits when both operands are Integer or Long.
[[gnu::always_inline]] inline Variant arithmetic(Context &ctx, BinOp op, const Variant &a, const Variant &b)
{
    qint64 r;
    if (wholeArithmetic(op, a, b, r))
        return wholeResult(r, bothInteger(a, b));
    return generalArithmetic(ctx, op, a, b);
}

} // namespace

Variant BinaryExpr::evalOperands(Context &ctx) const
{
    if (Whole w; quickOperands && wholeOfBinary(ctx, *this, w))
        return w.integer ? Variant::integer(static_cast<qint16>(w.value)) : Variant(w.value);
    if (!leftName && !rightName && !rightConstant) {
        // Neither operand is read in place (f(a) + g(b)): both go straight into temporaries.
        const Variant a = evaluate(*left, ctx);
        const Variant b = evaluate(*right, ctx);
        return arithmetic(ctx, op, a, b);
    }
    const Operand lhs(ctx, *left, leftName, nullptr);
    const Operand rhs(ctx, *right, rightName, rightConstant);
    return arithmetic(ctx, op, lhs.get(), rhs.get());
}

bool Expr::evalCondition(Context &ctx) const
{
    const Variant c = eval(ctx);
    return c.type() == Variant::Type::Boolean ? c.boolValue() : isTrue(c);
}

bool CompareExpr::evalCondition(Context &ctx) const
{
    return compareCondition(*this, ctx);
}

bool CompareExpr::conditionOfOperands(Context &ctx) const
{
    if (Whole a, b; quickOperands && wholeOperand(ctx, quickLeft, a) && wholeOperand(ctx, quickRight, b))
        return wholeComparison(op, a.value, b.value);
    const Operand lhs(ctx, *left, leftName, nullptr);
    const Operand rhs(ctx, *right, rightName, rightConstant);
    const Variant &a = lhs.get();
    const Variant &b = rhs.get();
    if (a.isWholeNumber() && b.isWholeNumber())
        return wholeComparison(op, a.longValue(), b.longValue());
    const int c = compareValues(a, b, left->isHard(), right->isHard());
    if (c == CompareNull)
        return false;
    switch (op) {
    case CompareOp::Eq: return c == 0;
    case CompareOp::Ne: return c != 0;
    case CompareOp::Lt: return c < 0;
    case CompareOp::Gt: return c > 0;
    case CompareOp::Le: return c <= 0;
    case CompareOp::Ge: return c >= 0;
    }
    return false;
}

Variant CompareExpr::eval(Context &ctx) const
{
    const Operand lhs(ctx, *left, leftName, nullptr);
    const Operand rhs(ctx, *right, rightName, rightConstant);
    const Variant &a = lhs.get();
    const Variant &b = rhs.get();
    if (a.isWholeNumber() && b.isWholeNumber()) {
        const qint32 x = a.longValue();
        const qint32 y = b.longValue();
        switch (op) {
        case CompareOp::Eq: return Variant(x == y);
        case CompareOp::Ne: return Variant(x != y);
        case CompareOp::Lt: return Variant(x < y);
        case CompareOp::Gt: return Variant(x > y);
        case CompareOp::Le: return Variant(x <= y);
        case CompareOp::Ge: return Variant(x >= y);
        }
    }
    return opCompare(op, a, b, left->isHard(), right->isHard());
}

Variant IsExpr::eval(Context &ctx) const
{
    const Variant a = left->eval(ctx);
    const Variant b = right->eval(ctx);
    return Variant(opIs(a, b));
}

Variant UnaryExpr::eval(Context &ctx) const
{
    const Variant v = operand->eval(ctx);
    return negate ? opNegate(v) : opNot(v);
}

Variant NewExpr::eval(Context &ctx) const
{
    if (const Global *g = ctx.module.lookup(key); g && g->cls)
        return Variant(std::shared_ptr<ScriptObject>(instantiate(ctx, g->cls)));
    if (key == QLatin1String("regexp"))
        return Variant(std::shared_ptr<ScriptObject>(std::make_shared<RegExp>()));
    throw runtimeError(ErrClassNotDefined, name);
}

Variant MeExpr::eval(Context &ctx) const
{
    return Variant(std::shared_ptr<ScriptObject>(ctx.self->shared_from_this()));
}

// ---- statements

// The value a name holds when reading it runs nothing (no procedure call); null otherwise.
const Variant *plainValue(Context &ctx, const Binding &b)
{
    switch (b.kind) {
    case Binding::Kind::Local: return &ctx.locals[b.slot].deref();
    case Binding::Kind::Global: return b.global->proc ? nullptr : &b.global->value;
    case Binding::Kind::CallName: {
        Global &g = callCell(ctx, b);
        return g.proc ? nullptr : &g.value;
    }
    case Binding::Kind::Literal: return &b.literal;
    case Binding::Kind::Field: return &ctx.self->fields[static_cast<std::size_t>(b.slot)];
    default: return nullptr;
    }
}

bool AssignStmt::appendInPlace(Context &ctx, Variant &var) const
{
    if (appendPieces.size() == 1) {
        // The common s = s & x with x a text: no room for written-out pieces needed.
        const AppendPiece &piece = appendPieces.front();
        const Variant *value = piece.constant ? piece.constant : plainValue(ctx, piece.name->binding);
        if (value && value->isString()) {
            const QString &piece = value->stringValue();
            ctx.checkTextLength(var.stringValue().size() + piece.size());
            // One character, the usual way of building a text, is cheaper to add as a character.
            if (piece.size() == 1)
                var.stringRef().append(piece.front());
            else
                var.stringRef().append(piece);   // Qt copes with s.append(s)
            return true;
        }
    }
    // Texts are read where they are; only the other values are written out as text.
    std::array<const QString *, MaxAppendPieces> texts;
    std::array<QString, MaxAppendPieces> written;
    qint64 length = var.stringValue().size();
    for (std::size_t i = 0; i < appendPieces.size(); ++i) {
        const AppendPiece &piece = appendPieces[i];
        const Variant *value = piece.constant ? piece.constant : plainValue(ctx, piece.name->binding);
        if (!value)
            return false;
        switch (value->type()) {
        case Variant::Type::String:
            if (value == &var) {   // s = s & s: the text as it was before this statement
                written[i] = value->stringValue();
                texts[i] = &written[i];
            } else {
                texts[i] = &value->stringValue();
            }
            break;
        case Variant::Type::Empty:
        case Variant::Type::Null: texts[i] = &written[i]; break;
        case Variant::Type::Object:
        case Variant::Type::Array:
        case Variant::Type::Missing:
        case Variant::Type::Ref: return false;
        default:
            written[i] = toString(*value);
            texts[i] = &written[i];
            break;
        }
        length += texts[i]->size();
    }
    ctx.checkTextLength(length);
    QString &text = var.stringRef();
    for (std::size_t i = 0; i < appendPieces.size(); ++i)
        text.append(*texts[i]);
    return true;
}

Flow AssignStmt::exec(Context &ctx) const
{
    if (!appendPieces.empty() && target.binding.kind != Binding::Kind::Member) {
        Variant &var = hotVariable(ctx, target.binding);
        if (var.isString() && appendInPlace(ctx, var))
            return Flow::Normal;
    }
    if (!isSet && target.kind == Target::Kind::Name
        && (target.binding.kind == Binding::Kind::Local || target.binding.kind == Binding::Kind::Field)) {
        if (const Variant *place = inPlace(ctx, valueName, nullptr); place && !place->isObject()) {
            Variant &var = target.binding.kind == Binding::Kind::Local
                               ? ctx.locals[target.binding.slot].deref()
                               : ctx.self->fields[static_cast<std::size_t>(target.binding.slot)];
            var = *place;
            return Flow::Normal;
        }
        Variant v = evaluate(*value, ctx);
        if (v.isObject())
            v = defaultValue(v);
        if (target.binding.kind == Binding::Kind::Local)
            ctx.locals[target.binding.slot].deref() = std::move(v);
        else
            ctx.self->fields[static_cast<std::size_t>(target.binding.slot)] = std::move(v);
        return Flow::Normal;
    }
    return assign(ctx);
}

Flow AssignStmt::assign(Context &ctx) const
{
    Variant v = value->eval(ctx);
    if (isSet) {
        if (!v.isObject())
            throw runtimeError(ErrObjectRequired);
    } else if (v.isObject()) {
        v = defaultValue(v);
    }
    if (target.binding.kind == Binding::Kind::Member && target.kind != Target::Kind::Member) {
        // A property of the class assigned by its bare name.
        Args all(ctx, target.args, std::move(v));
        callOwnMember(ctx, target.binding, isSet ? InvokeKind::Set : InvokeKind::Let, all.span());
        return Flow::Normal;
    }
    switch (target.kind) {
    case Target::Kind::Name: variableOf(ctx, target.binding) = std::move(v); break;
    case Target::Kind::Index: {
        Variant &var = variableOf(ctx, target.binding);
        auto store = [&](std::span<Variant> indexes) {
            if (var.isArray()) {
                ArrayData &array = var.mutableArray();
                (indexes.size() == 1 ? array.at(indexes[0]) : array.at(indexes.data(), indexes.size())) = std::move(v);
            } else if (var.isObject()) {
                std::vector<Variant> all(indexes.begin(), indexes.end());
                all.push_back(std::move(v));
                invokeMember(var, QString(), isSet ? InvokeKind::Set : InvokeKind::Let, all);
            } else {
                throw runtimeError(ErrTypeMismatch, target.binding.name);
            }
        };
        if (target.args.size() == 1) {
            Variant index = target.args[0]->eval(ctx);
            store({&index, 1});
        } else {
            Args a(ctx, target.args);
            store(a.span());
        }
        break;
    }
    case Target::Kind::Member: {
        const Variant object = target.object->eval(ctx);
        Args all(ctx, target.args, std::move(v));
        const InvokeKind kind = isSet ? InvokeKind::Set : InvokeKind::Let;
        if (const ClassSite site = classSite(ctx, target.cache, target.member, object); site.instance)
            site.instance->invokeMember(ctx, site.member, kind, all.span());
        else
            invokeMember(object, target.member, kind, all.span());
        break;
    }
    }
    return Flow::Normal;
}

void CallStmt::setCall(ExprPtr e)
{
    call = std::move(e);
    member = dynamic_cast<const MemberExpr *>(call.get());
    name = dynamic_cast<const NameExpr *>(call.get());
}

Flow CallStmt::exec(Context &ctx) const
{
    if (member) {
        const Variant object = member->target->eval(ctx);
        Args a(ctx, member->args);
        if (const ClassSite site = classSite(ctx, member->cache, member->name, object); site.instance)
            site.instance->invokeMember(ctx, site.member, InvokeKind::Method, a.span());
        else
            invokeMember(object, member->name, InvokeKind::Method, a.span());
        return Flow::Normal;
    }
    if (name) {
        const Binding &b = name->binding;
        const Global *g = b.kind == Binding::Kind::Global     ? b.global
                          : b.kind == Binding::Kind::CallName ? &callCell(ctx, b)
                                                              : nullptr;
        if (g && !g->proc && !g->isClass) {
            if (g->value.isObject()) {
                invokeMember(g->value, QString(), InvokeKind::Method, {});
                return Flow::Normal;
            }
            throw runtimeError(ErrTypeMismatch, b.name);
        }
        if (b.kind == Binding::Kind::Local || b.kind == Binding::Kind::Field) {
            // A variable holding an object, called by itself: its default member (a GetRef).
            const Variant &value = *plainValue(ctx, b);
            if (value.isObject()) {
                invokeMember(value, QString(), InvokeKind::Method, {});
                return Flow::Normal;
            }
            throw runtimeError(ErrTypeMismatch, b.name);
        }
        if (b.kind == Binding::Kind::Literal)
            throw runtimeError(ErrTypeMismatch, b.name);
    }
    call->eval(ctx);
    return Flow::Normal;
}

Flow IfStmt::exec(Context &ctx) const
{
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (condition(*conditions[i], ctx))
            return runBlock(ctx, branches[i]);
    }
    return runBlock(ctx, elseBranch);
}

namespace {

Flow loopFlow(Flow flow, bool &stop, Flow exitKind)
{
    if (flow == Flow::Normal)
        return flow;
    stop = true;
    return flow == exitKind ? Flow::Normal : flow;
}

} // namespace

Flow ForStmt::exec(Context &ctx) const
{
    const Variant start = from->eval(ctx).deref();
    const Variant limit = to->eval(ctx).deref();
    const Variant stride = step ? step->eval(ctx).deref() : Variant::integer(1);
    if (start.isNull() || limit.isNull() || stride.isNull())
        throw runtimeError(ErrInvalidNull);
    bool stop = false;
    if (start.isIntegral() && limit.isIntegral() && stride.isIntegral()) {
        const bool narrow = start.type() <= Variant::Type::Integer && limit.type() <= Variant::Type::Integer
                            && stride.type() <= Variant::Type::Integer;
        const qint64 last = toLong(limit);
        const qint64 inc = toLong(stride);
        qint64 i = toLong(start);
        while (inc >= 0 ? i <= last : i >= last) {
            Variant &var = hotVariable(ctx, counter);
            if (narrow && i >= -32768 && i <= 32767)
                var = Variant::integer(static_cast<qint16>(i));
            else if (i >= INT32_MIN && i <= INT32_MAX)
                var.setLong(static_cast<qint32>(i));
            else
                var.setDouble(static_cast<double>(i));
            const Flow flow = loopFlow(runBlock(ctx, body), stop, Flow::ExitFor);
            if (stop)
                return flow;
            ctx.tick();
            const Variant &now = hotVariable(ctx, counter);
            i = (now.type() == Variant::Type::Long || now.type() == Variant::Type::Integer ? now.longValue()
                                                                                            : qint64(toDouble(now)))
                + inc;
        }
        // The counter ends one step past the limit.
        Variant &var = hotVariable(ctx, counter);
        if (narrow && i >= -32768 && i <= 32767)
            var = Variant::integer(static_cast<qint16>(i));
        else if (i >= INT32_MIN && i <= INT32_MAX)
            var.setLong(static_cast<qint32>(i));
        else
            var.setDouble(static_cast<double>(i));
        return Flow::Normal;
    }
    const double last = toDouble(limit);
    const double inc = toDouble(stride);
    Variant current = start.isString() ? Variant(toDouble(start)) : start;
    for (;;) {
        hotVariable(ctx, counter) = current;
        const double i = toDouble(current);
        if (inc >= 0 ? i > last : i < last)
            break;
        const Flow flow = loopFlow(body.exec(ctx), stop, Flow::ExitFor);
        if (stop)
            return flow;
        ctx.tick();
        current = opAdd(hotVariable(ctx, counter), stride);
    }
    return Flow::Normal;
}

Flow ForEachStmt::exec(Context &ctx) const
{
    const Variant source = collection->eval(ctx).deref();
    std::vector<Variant> items;
    if (source.isArray()) {
        items = source.arrayValue()->data;
    } else if (source.isObject() && source.objectValue()) {
        if (!source.objectValue()->enumerate(items))
            throw runtimeError(ErrNotCollection);
    } else {
        throw runtimeError(source.isObject() ? ErrObjectNotSet : ErrNotCollection);
    }
    bool stop = false;
    for (Variant &item : items) {
        hotVariable(ctx, element) = std::move(item);
        const Flow flow = loopFlow(body.exec(ctx), stop, Flow::ExitFor);
        if (stop)
            return flow;
        ctx.tick();
    }
    return Flow::Normal;
}

Flow DoStmt::exec(Context &ctx) const
{
    bool stop = false;
    for (;;) {
        if (condition && testFirst) {
            const bool c = Script::condition(*condition, ctx);
            if (until ? c : !c)
                break;
        }
        const Flow flow = loopFlow(body.exec(ctx), stop, isWhileWend ? Flow::Normal : Flow::ExitDo);
        if (stop)
            return flow;
        if (condition && !testFirst) {
            const bool c = Script::condition(*condition, ctx);
            if (until ? c : !c)
                break;
        }
        ctx.tick();
    }
    return Flow::Normal;
}

Flow SelectStmt::exec(Context &ctx) const
{
    const Variant value = subject->eval(ctx);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const ExprPtr &e : cases[i]) {
            const Variant candidate = e->eval(ctx);
            if (compareValues(value, candidate, subject->isHard(), e->isHard()) == 0)
                return branches[i].exec(ctx);
        }
    }
    return hasElse ? elseBranch.exec(ctx) : Flow::Normal;
}

Flow WithStmt::exec(Context &ctx) const
{
    variableOf(ctx, holder) = object->eval(ctx);
    struct Clear {
        Context &c;
        const Binding &h;
        ~Clear() { variableOf(c, h) = Variant(); }
    } clear{ctx, holder};
    return body.exec(ctx);
}

Flow OnErrorStmt::exec(Context &ctx) const
{
    ctx.resumeNext = resumeNext;
    ctx.module.err->clear();
    return Flow::Normal;
}

Flow ReDimStmt::exec(Context &ctx) const
{
    for (std::size_t v = 0; v < variables.size(); ++v) {
        std::vector<qint32> upper;
        qint64 elements = 1;
        for (const ExprPtr &e : bounds[v]) {
            upper.push_back(toLong(e->eval(ctx)));
            elements = std::min<qint64>(elements * std::max<qint64>(upper.back() + 1, 0), qint64(1) << 31);
            ctx.checkBytes(elements * qint64(sizeof(Variant)));
        }
        Variant &var = variableOf(ctx, variables[v]);
        if (var.isArray() && (var.arrayValue()->fixed || var.arrayValue()->locks > 0))
            throw runtimeError(ErrArrayFixed);
        auto fresh = ArrayData::make(upper, false);
        if (preserve && var.isArray()) {
            const ArrayData &old = *var.arrayValue();
            if (!old.upper.empty()) {
                if (old.upper.size() != upper.size()
                    || !std::equal(upper.begin(), upper.end() - 1, old.upper.begin()))
                    throw runtimeError(ErrSubscript);
                const std::size_t n = std::min(old.data.size(), fresh->data.size());
                std::copy(old.data.begin(), old.data.begin() + static_cast<std::ptrdiff_t>(n), fresh->data.begin());
            }
        }
        var = Variant(std::move(fresh));
    }
    return Flow::Normal;
}

Flow EraseStmt::exec(Context &ctx) const
{
    Variant &var = variableOf(ctx, variable);
    if (!var.isArray())
        throw runtimeError(ErrTypeMismatch, QStringLiteral("Erase"));
    if (var.arrayValue()->fixed) {
        for (Variant &item : var.mutableArray().data)
            item = Variant();
    } else {
        var = Variant(ArrayData::make({}, false));
    }
    return Flow::Normal;
}

} // namespace Script
