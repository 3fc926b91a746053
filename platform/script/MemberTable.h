#pragma once

#include "platform/script/ScriptErrors.h"
#include "platform/script/ScriptObject.h"

#include <QStringView>
#include <span>

namespace Script {

// One member of a script object. A read or a call gets the member's own arguments; Let and Set
// get them and the value assigned. A member without a reader (or without a writer) cannot be
// read (or assigned): 438, as for a name the object does not have.
template <class Object>
struct Member {
    const char16_t *name;
    qint8 minArgs;
    qint8 maxArgs;
    bool callable;   // a method, or a member with arguments: JScript hands it out as a function
    Variant (*get)(Object &self, std::span<Variant> args);
    void (*put)(Object &self, std::span<Variant> args, const Variant &value);
};

// The members of one kind of script object. Names compare without regard to case; when the
// table has a default member, it is the first row and the empty name reaches it.
template <class Object>
class MemberTable {
public:
    enum class Default : bool { None, FirstRow };

    template <std::size_t N>
    constexpr MemberTable(const Member<Object> (&rows)[N], Default defaultMember)
        : m_rows(rows), m_default(defaultMember)
    {
    }

    const Member<Object> *find(const QString &name) const
    {
        if (name.isEmpty())
            return m_default == Default::FirstRow ? &m_rows.front() : nullptr;
        for (const Member<Object> &member : m_rows) {
            const QStringView candidate(member.name);
            if (candidate.size() == name.size() && name.compare(candidate, Qt::CaseInsensitive) == 0)
                return &member;
        }
        return nullptr;
    }

    bool isCallable(const QString &name) const
    {
        const Member<Object> *member = find(name);
        return member && member->callable;
    }

    // Finds the member, checks its argument count (450) and runs it.
    Variant invoke(Object &self, const QString &name, InvokeKind kind, std::span<Variant> args) const
    {
        const Member<Object> *member = find(name);
        const bool put = kind == InvokeKind::Let || kind == InvokeKind::Set;
        if (!member || (put ? !member->put : !member->get))
            throw runtimeError(ErrNotSupported, name);
        if (put && args.empty())
            throw runtimeError(ErrWrongArguments, name);
        const std::span<Variant> own = put ? args.first(args.size() - 1) : args;
        if (own.size() < static_cast<std::size_t>(member->minArgs) || own.size() > static_cast<std::size_t>(member->maxArgs))
            throw runtimeError(ErrWrongArguments, name);
        if (!put)
            return member->get(self, own);
        member->put(self, own, args.back().deref());
        return {};
    }

private:
    std::span<const Member<Object>> m_rows;
    Default m_default;
};

} // namespace Script
