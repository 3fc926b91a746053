/*
 * Implements the Err object. set and clear fill or reset its fields. A static member table exposes
 * the five properties for reading and writing, and Clear and Raise as methods; invoke and
 * isCallable hand every request to that table. Raise never returns: it throws a ComError built
 * from its arguments.
 */
#include "platform/script/ErrObject.h"

#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

namespace Script {

void ErrObject::set(qint32 n, const QString &d, const QString &s)
{
    number = n;
    description = d;
    source = s;
    // The help fields are reset on every set, so a newly trapped error never carries the help of
    // an earlier one.
    helpFile.clear();
    helpContext = 0;
}

void ErrObject::clear()
{
    set(0, QString(), QString());
}

void ErrObject::raise(std::span<Variant> args)
{
    // An argument counts only when it is passed and not left Missing, as in Err.Raise n, , "text".
    auto given = [&](std::size_t i) { return args.size() > i && !args[i].isMissing(); };
    // The table row gives Raise at least one argument, so args[0] exists.
    const qint32 n = toLong(args[0]);
    const QString src = given(1) ? toString(args[1]) : VBScriptRuntimeSource;
    // With no description given, the engine's own text for that number is used.
    const QString desc = given(2) ? toString(args[2]) : errorText(n);
    throw Com::ComError(n, desc, src, given(3) ? toString(args[3]) : QString(), given(4) ? toLong(args[4]) : 0);
}

const MemberTable<ErrObject> &ErrObject::members()
{
    using Args = std::span<Variant>;
    static const Member<ErrObject> rows[] = {
        {u"Number", 0, 0, false, [](ErrObject &e, Args) { return Variant(e.number); },
         [](ErrObject &e, Args, const Variant &v) { e.number = toLong(v); }},
        {u"Description", 0, 0, false, [](ErrObject &e, Args) { return Variant(e.description); },
         [](ErrObject &e, Args, const Variant &v) { e.description = toString(v); }},
        {u"Source", 0, 0, false, [](ErrObject &e, Args) { return Variant(e.source); },
         [](ErrObject &e, Args, const Variant &v) { e.source = toString(v); }},
        {u"HelpFile", 0, 0, false, [](ErrObject &e, Args) { return Variant(e.helpFile); },
         [](ErrObject &e, Args, const Variant &v) { e.helpFile = toString(v); }},
        {u"HelpContext", 0, 0, false, [](ErrObject &e, Args) { return Variant(e.helpContext); },
         [](ErrObject &e, Args, const Variant &v) { e.helpContext = toLong(v); }},
        {u"Clear", 0, 0, true, [](ErrObject &e, Args) { e.clear(); return Variant(); }, nullptr},
        {u"Raise", 1, 5, true, [](ErrObject &, Args a) -> Variant { raise(a); }, nullptr},
    };
    // Default::FirstRow makes Number, the first row, the default member.
    static const MemberTable<ErrObject> table(rows, MemberTable<ErrObject>::Default::FirstRow);
    return table;
}

bool ErrObject::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

Variant ErrObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return members().invoke(*this, name, kind, args);
}

} // namespace Script
