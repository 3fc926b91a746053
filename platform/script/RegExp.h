#pragma once

#include "platform/script/MemberTable.h"

#include <memory>
#include <vector>

namespace Script {

// The matches of one Execute; the searched text is shared, Match objects are made on demand.
// Each match takes a start and a length for itself and for each group (start -1: the group took
// no part), in one flat array.
struct MatchResults {
    QString subject;
    std::size_t groups = 0;
    std::vector<qsizetype> offsets;

    std::size_t count() const { return offsets.size() / (2 * (groups + 1)); }
    qsizetype start(std::size_t match, std::size_t group = 0) const { return offsets[(match * (groups + 1) + group) * 2]; }
    qsizetype length(std::size_t match, std::size_t group = 0) const
    {
        return offsets[(match * (groups + 1) + group) * 2 + 1];
    }
};

// The language's regular expression object (New RegExp): Pattern, Global, IgnoreCase,
// Multiline; Test, Execute, Replace. The pattern's dialect is translated to the engine's where
// they differ; long searches tick the run's guards between matches.
class RegExp : public ScriptObject {
public:
    RegExp();
    ~RegExp() override;
    RegExp(const RegExp &) = delete;
    RegExp &operator=(const RegExp &) = delete;

    QString typeName() const override { return QStringLiteral("IRegExp2"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool isCallable(const QString &name) const override;

    bool test(const QString &text);
    Variant execute(const QString &text);
    QString replace(const QString &text, const QString &replacement);

    QString pattern;
    bool global = false;
    bool ignoreCase = false;
    bool multiline = false;

private:
    // The engine's compiled pattern with the match data and settings its searches reuse.
    struct Compiled;

    static const MemberTable<RegExp> &members();
    // The pattern compiled for the current Pattern, IgnoreCase and Multiline; compiled again
    // only when one of them changed.
    Compiled &compiled();
    // Every match (or the first, when not Global), with the run's guards checked in between.
    MatchResults matches(const QString &text, bool all);

    std::unique_ptr<Compiled> m_compiled;
};

// The Matches collection: Count, Item (default), For Each.
class MatchCollection : public ScriptObject {
public:
    explicit MatchCollection(std::shared_ptr<const MatchResults> results) : m_results(std::move(results)) {}
    QString typeName() const override { return QStringLiteral("IMatchCollection2"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool enumerate(std::vector<Variant> &items) override;
    bool isCallable(const QString &name) const override;

    qsizetype count() const { return static_cast<qsizetype>(m_results->count()); }
    Variant item(qsizetype index) const;

private:
    static const MemberTable<MatchCollection> &members();
    std::shared_ptr<const MatchResults> m_results;
};

// One Match: Value (default), FirstIndex, Length, SubMatches.
class Match : public ScriptObject {
public:
    Match(std::shared_ptr<const MatchResults> results, std::size_t index)
        : m_results(std::move(results)), m_index(index)
    {
    }
    QString typeName() const override { return QStringLiteral("IMatch2"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool isCallable(const QString &name) const override;

    qsizetype firstIndex() const { return m_results->start(m_index); }
    qsizetype length() const { return m_results->length(m_index); }
    QString value() const { return m_results->subject.mid(firstIndex(), length()); }
    std::size_t groupCount() const { return m_results->groups; }
    // A group's text (from 0); Empty when the group took no part in the match.
    Variant group(std::size_t index) const;

private:
    static const MemberTable<Match> &members();
    std::shared_ptr<const MatchResults> m_results;
    std::size_t m_index;
};

// The SubMatches of one Match: Count, Item (default), For Each.
class SubMatches : public ScriptObject {
public:
    explicit SubMatches(std::shared_ptr<const Match> match) : m_match(std::move(match)) {}
    QString typeName() const override { return QStringLiteral("ISubMatches"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool enumerate(std::vector<Variant> &items) override;
    bool isCallable(const QString &name) const override;

    const Match &match() const { return *m_match; }

private:
    static const MemberTable<SubMatches> &members();
    std::shared_ptr<const Match> m_match;
};

// A pattern of the script dialect in the engine's: `.`, `^` and `$` keep their script meaning,
// \uXXXX and \v are spelled the engine's way.
QString translatePattern(const QString &pattern, bool multiline);

} // namespace Script
