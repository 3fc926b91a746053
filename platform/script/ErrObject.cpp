#include "platform/script/ErrObject.h"

#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

namespace Script {

void ErrObject::set(qint32 n, const QString &d, const QString &s)
{
    number = n;
    description = d;
    source = s;
    helpFile.clear();
    helpContext = 0;
}

void ErrObject::clear()
{
    set(0, QString(), QString());
}

Variant ErrObject::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    const bool put = kind == InvokeKind::Let;
    auto is = [&](const char16_t *member) { return name.compare(QStringView(member), Qt::CaseInsensitive) == 0; };
    if (name.isEmpty() || is(u"Number")) {
        if (put) { number = toLong(args.back()); return {}; }
        return Variant(number);
    }
    if (is(u"Description")) {
        if (put) { description = toString(args.back()); return {}; }
        return Variant(description);
    }
    if (is(u"Source")) {
        if (put) { source = toString(args.back()); return {}; }
        return Variant(source);
    }
    if (is(u"HelpFile")) {
        if (put) { helpFile = toString(args.back()); return {}; }
        return Variant(helpFile);
    }
    if (is(u"HelpContext")) {
        if (put) { helpContext = toLong(args.back()); return {}; }
        return Variant(helpContext);
    }
    if (is(u"Clear") && !put) {
        clear();
        return {};
    }
    if (is(u"Raise") && !put) {
        if (args.empty() || args.size() > 5)
            throw runtimeError(ErrWrongArguments, QStringLiteral("Raise"));
        const qint32 n = toLong(args[0]);
        auto given = [&](std::size_t i) { return args.size() > i && !args[i].isMissing(); };
        const QString src = given(1) ? toString(args[1]) : VBScriptRuntimeSource;
        const QString desc = given(2) ? toString(args[2]) : errorText(n);
        Com::ComError error(n, desc, src, given(3) ? toString(args[3]) : QString(),
                            given(4) ? toLong(args[4]) : 0);
        throw error;
    }
    throw runtimeError(ErrNotSupported, name);
}

} // namespace Script
