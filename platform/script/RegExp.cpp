/*
 * Implements the script RegExp object and its Matches, Match and SubMatches companions on PCRE2
 * with 16-bit code units. translatePattern rewrites the script pattern syntax into PCRE2 syntax.
 * RegExp::compiled caches the compiled pattern and recompiles only when the translated text or
 * IgnoreCase changes. matches runs the searches and records start and length for each group of
 * each match in a MatchResults, which a MatchCollection, its Match objects and their SubMatches
 * share through shared pointers. Script member access on each object goes through a static
 * MemberTable of getters, setters and methods.
 */
#include "platform/script/RegExp.h"

#include "platform/script/Coerce.h"
#include "platform/script/Runtime.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace Script {

namespace {

using Args = std::span<Variant>;

// `.`, `^` (multiline) and `$` (multiline) with the script dialect's four line terminators.
const QString AnyButLineEnd = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
// The lookbehind lets multiline ^ match just after any of the four terminators as well as at the
// start of the subject. BeforeLineEnd matches likewise before a terminator or at the very end.
const QString AfterLineEnd = QStringLiteral("(?:^|(?<=[\\n\\r\\x{2028}\\x{2029}]))");
const QString BeforeLineEnd = QStringLiteral("(?=[\\n\\r\\x{2028}\\x{2029}]|\\z)");

Variant str(QString text)
{
    return Variant(std::move(text));
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Checks the run's guards after each search: one search is bounded by the engine's own match
// limit, so a run of them ends at the run's deadline.
void checkRun()
{
    if (Context *ctx = Context::current())
        ctx->checkLimits();
}

// A search that needs more than the 32 KB the engine takes from the machine stack gets a stack
// of up to 512 KB, one per thread, made on first need; past that the search fails like one over
// the engine's match limit: as no match.
struct JitStack {
    pcre2_jit_stack_16 *stack = nullptr;
    // Holds this thread's JIT stack until the thread ends, when the destructor frees it.
    ~JitStack() { pcre2_jit_stack_free_16(stack); }
};
thread_local JitStack jitStack;

// Registered as the match context's JIT-stack callback, so each search uses the stack of the
// thread running it. While the callback returns null, PCRE2 uses its default stack on the machine
// stack.
pcre2_jit_stack_16 *currentJitStack(void *)
{
    return jitStack.stack;
}

// The index must lie in 0..count-1, so Item(3) on three matches raises invalid call.
qsizetype indexArg(const Variant &v, qsizetype count)
{
    const qint32 i = toLong(v);
    if (i < 0 || i >= count)
        throw runtimeError(ErrInvalidCall);
    return i;
}

} // namespace

QString translatePattern(const QString &pattern, bool multiline)
{
    QString out;
    out.reserve(pattern.size() + 16);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar next = pattern[i + 1];
            if (next == u'u' && i + 5 < pattern.size() && isHex(pattern[i + 2]) && isHex(pattern[i + 3])
                && isHex(pattern[i + 4]) && isHex(pattern[i + 5])) {
                out += QStringLiteral("\\x{") + pattern.mid(i + 2, 4) + u'}';
                i += 5;
            } else if (next == u'v') {
                out += QStringLiteral("\\x{0B}");
                ++i;
            } else {
                out += c;
                out += next;
                ++i;
            }
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            // Inside a class, [ is escaped so that PCRE2 never reads something like [:alpha:] as a
            // POSIX class.
            out += c == u'[' ? QStringLiteral("\\[") : QString(c);   // no POSIX classes here
            continue;
        }
        switch (c.unicode()) {
        case u'[':
            // [] matches nothing and [^] any character, where the engine would read on.
            if (QStringView(pattern).mid(i, 2) == u"[]") {
                out += QStringLiteral("(?!)");
                ++i;
            } else if (QStringView(pattern).mid(i, 3) == u"[^]") {
                out += QStringLiteral("[\\s\\S]");
                i += 2;
            } else {
                inClass = true;
                out += c;
            }
            break;
        case u'.': out += AnyButLineEnd; break;
        case u'^': out += multiline ? AfterLineEnd : QStringLiteral("^"); break;
        // Without Multiline, $ becomes \z, which matches only at the very end of the subject and
        // not before a trailing newline.
        case u'$': out += multiline ? BeforeLineEnd : QStringLiteral("\\z"); break;
        default: out += c; break;
        }
    }
    return out;
}

// ---- RegExp

struct RegExp::Compiled {
    // Owns the PCRE2 pattern, match data and match context, which the destructor frees together.
    // Copying is deleted so that the handles are never freed twice.
    Compiled() = default;
    Compiled(const Compiled &) = delete;
    Compiled &operator=(const Compiled &) = delete;
    ~Compiled()
    {
        pcre2_match_context_free_16(context);
        pcre2_match_data_free_16(data);
        pcre2_code_free_16(code);
    }

    // One search from `offset`; a subject handed here has been checked as UTF-16 already.
    int search(const QString &subject, qsizetype offset, uint32_t options) const
    {
        // Offsets and lengths are in UTF-16 code units, the same as QString indexes. The first
        // time this thread runs out of JIT stack, a larger stack is made and the search is retried
        // once. Later failures are returned as they are.
        const auto text = reinterpret_cast<PCRE2_SPTR16>(subject.utf16());
        const auto length = static_cast<PCRE2_SIZE>(subject.size());
        options |= PCRE2_NO_UTF_CHECK;
        int result = pcre2_match_16(code, text, length, static_cast<PCRE2_SIZE>(offset), options, data, context);
        if (result == PCRE2_ERROR_JIT_STACKLIMIT && !jitStack.stack) {
            jitStack.stack = pcre2_jit_stack_create_16(32 * 1024, 512 * 1024, nullptr);
            result = pcre2_match_16(code, text, length, static_cast<PCRE2_SIZE>(offset), options, data, context);
        }
        return result;
    }

    // The translated pattern and the IgnoreCase setting this compilation came from. compiled()
    // compares them to decide whether to recompile.
    QString from;
    bool ignoreCase = false;
    pcre2_code_16 *code = nullptr;
    pcre2_match_data_16 *data = nullptr;
    pcre2_match_context_16 *context = nullptr;
    // The number of capture groups, not counting group 0.
    std::size_t groups = 0;
    // Set when the pattern's newline convention treats CR LF as one line end. matches then steps
    // over both characters after an empty match.
    bool crlfLineEnds = false;
};

RegExp::RegExp() = default;

RegExp::~RegExp() = default;

RegExp::Compiled &RegExp::compiled()
{
    // The pattern is translated on every call because Pattern or Multiline may have changed since
    // the last one. Multiline shows up in the translated text, so it needs no separate key. A
    // failed compile is cached with a null code, so the same bad pattern raises syntax error each
    // time without being compiled again.
    const QString translated = translatePattern(pattern, multiline);
    if (!m_compiled || translated != m_compiled->from || ignoreCase != m_compiled->ignoreCase) {
        auto made = std::make_unique<Compiled>();
        made->from = translated;
        made->ignoreCase = ignoreCase;
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        made->code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(translated.utf16()),
                                      static_cast<PCRE2_SIZE>(translated.size()),
                                      PCRE2_UTF | (ignoreCase ? PCRE2_CASELESS : 0u), &error, &errorOffset, nullptr);
        if (made->code) {
            // Without JIT (no executable memory) the engine's interpreter runs the same pattern.
            pcre2_jit_compile_16(made->code, PCRE2_JIT_COMPLETE);
            uint32_t captures = 0;
            pcre2_pattern_info_16(made->code, PCRE2_INFO_CAPTURECOUNT, &captures);
            made->groups = captures;
            uint32_t newline = 0;
            pcre2_pattern_info_16(made->code, PCRE2_INFO_NEWLINE, &newline);
            made->crlfLineEnds = newline == PCRE2_NEWLINE_CRLF || newline == PCRE2_NEWLINE_ANY
                                 || newline == PCRE2_NEWLINE_ANYCRLF;
            made->data = pcre2_match_data_create_from_pattern_16(made->code, nullptr);
            made->context = pcre2_match_context_create_16(nullptr);
            // made is not stored yet, so throwing here leaves the previous compilation in place
            // while unique_ptr frees the partial one.
            if (!made->data || !made->context)
                throw runtimeError(ErrOutOfMemory);
            // The callback is asked for its stack at each search rather than once here, so one
            // compiled pattern can serve any thread.
            pcre2_jit_stack_assign_16(made->context, currentJitStack, nullptr);
        }
        m_compiled = std::move(made);
    }
    if (!m_compiled->code)
        throw runtimeError(ErrRegExpSyntax);
    return *m_compiled;
}

// Searches from offset 0 and, when `all` is set, resumes after each match. Each match appends
// groups + 1 (start, length) pairs to results.offsets, with -1 and 0 for a group that took no
// part.
MatchResults RegExp::matches(const QString &text, bool all)
{
    const Compiled &re = compiled();
    MatchResults results;
    results.subject = text;
    results.groups = re.groups;
    // A text that is no valid UTF-16 (a lone surrogate) matches nothing; a valid one is checked
    // once here rather than by each search.
    if (!QStringView(text).isValidUtf16()) {
        checkRun();
        return results;
    }
    const PCRE2_SIZE *found = pcre2_get_ovector_pointer_16(re.data);
    const qsizetype size = text.size();
    qsizetype offset = 0;
    bool previousWasEmpty = false;
    std::size_t count = 0;
    for (;;) {
        int result;
        if (!previousWasEmpty) {
            result = re.search(text, offset, 0);
        } else {
            // After an empty match: first a non-empty one at the same place, else one character on
            // (a surrogate pair, or CR LF where the pattern's lines end so, counting as one).
            result = re.search(text, offset, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
            // Take a* over "bc": it matches empty at 0, and the anchored non-empty retry fails.
            // The offset moves to 1, where the normal search matches empty again, and then to 2.
            // At 3 the loop ends, giving three empty matches.
            if (result == PCRE2_ERROR_NOMATCH) {
                ++offset;
                if (offset < size
                    && ((re.crlfLineEnds && text[offset - 1] == u'\r' && text[offset] == u'\n')
                        || text[offset].isLowSurrogate()))
                    ++offset;
                // offset may equal size, so an empty match at the very end is still found.
                if (offset > size)
                    break;
                result = re.search(text, offset, 0);
            }
        }
        // No match, or the engine's match or stack limit reached: the search ends here.
        if (result <= 0)
            break;
        for (std::size_t g = 0; g <= results.groups; ++g) {
            // result is one more than the highest group that was set, so any group at or past it
            // is treated as unset.
            const bool took = g < static_cast<std::size_t>(result) && found[2 * g] != PCRE2_UNSET;
            results.offsets.push_back(took ? static_cast<qsizetype>(found[2 * g]) : -1);
            results.offsets.push_back(took ? static_cast<qsizetype>(found[2 * g + 1] - found[2 * g]) : 0);
        }
        if (!all)
            break;
        offset = static_cast<qsizetype>(found[1]);
        previousWasEmpty = found[0] == found[1];
        // The run's limits are checked only every 16 matches, which keeps the cost low on long
        // global searches.
        if ((++count & 15) == 0)
            checkRun();
    }
    checkRun();
    return results;
}

bool RegExp::test(const QString &text)
{
    const Compiled &re = compiled();
    // Searches once from the start, whatever Global says. A subject that is not valid UTF-16 gives
    // False without searching.
    const bool found = QStringView(text).isValidUtf16() && re.search(text, 0, 0) > 0;
    checkRun();
    return found;
}

Variant RegExp::execute(const QString &text)
{
    // The results are moved into a shared object, so the collection and each Match it hands out
    // see the same subject and offsets.
    auto results = std::make_shared<MatchResults>(matches(text, global));
    return Variant(std::shared_ptr<ScriptObject>(std::make_shared<MatchCollection>(std::move(results))));
}

// Builds the output from the text between matches plus the expanded replacement. $$ gives $, $&
// the match, $` the text before it, $' the text after it, and $1 to $99 a group. An unset group
// adds nothing, and $ followed by anything else is copied as it is.
QString RegExp::replace(const QString &text, const QString &replacement)
{
    const MatchResults found = matches(text, global);
    QString out;
    qsizetype last = 0;
    for (std::size_t match = 0; match < found.count(); ++match) {
        const qsizetype start = found.start(match);
        const qsizetype length = found.length(match);
        out += QStringView(text).mid(last, start - last);
        for (qsizetype i = 0; i < replacement.size(); ++i) {
            const QChar c = replacement[i];
            if (c != u'$' || i + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            const QChar next = replacement[i + 1];
            if (next == u'$') {
                out += u'$';
                ++i;
            } else if (next == u'&') {
                out += QStringView(text).mid(start, length);
                ++i;
            } else if (next == u'`') {
                out += QStringView(text).left(start);
                ++i;
            } else if (next == u'\'') {
                out += QStringView(text).mid(start + length);
                ++i;
            } else if (next.isDigit() && next != u'0') {
                // $n, or $nn when there are that many groups.
                std::size_t group = static_cast<std::size_t>(next.digitValue());
                qsizetype used = 2;
                // With 3 groups, "$12" reads as group 1 followed by a literal "2", because 12
                // exceeds the group count. With 12 or more groups it is group 12.
                if (i + 2 < replacement.size() && replacement[i + 2].isDigit()) {
                    const std::size_t two = group * 10 + static_cast<std::size_t>(replacement[i + 2].digitValue());
                    if (two <= found.groups) {
                        group = two;
                        used = 3;
                    }
                }
                // $5 with only 3 groups adds just the $ here, and the 5 is copied on the next
                // pass, so the text stays "$5".
                if (group > found.groups) {
                    out += c;
                    continue;
                }
                if (found.start(match, group) >= 0)
                    out += QStringView(text).mid(found.start(match, group), found.length(match, group));
                i += used - 1;
            } else {
                out += c;
            }
        }
        // last moves past the match, so the text after the final match is added after the loop.
        last = start + length;
    }
    out += QStringView(text).mid(last);
    return out;
}

const MemberTable<RegExp> &RegExp::members()
{
    // Each row gives a member name, its minimum and maximum argument counts, a flag that is true
    // for the three methods and false for the four properties, a getter or method, and a setter
    // for the writable properties.
    static const Member<RegExp> rows[] = {
        {u"Pattern", 0, 0, false, [](RegExp &r, Args) { return str(r.pattern); },
         [](RegExp &r, Args, const Variant &v) { r.pattern = toString(v); }},
        {u"Global", 0, 0, false, [](RegExp &r, Args) { return Variant(r.global); },
         [](RegExp &r, Args, const Variant &v) { r.global = toBool(v); }},
        {u"IgnoreCase", 0, 0, false, [](RegExp &r, Args) { return Variant(r.ignoreCase); },
         [](RegExp &r, Args, const Variant &v) { r.ignoreCase = toBool(v); }},
        {u"Multiline", 0, 0, false, [](RegExp &r, Args) { return Variant(r.multiline); },
         [](RegExp &r, Args, const Variant &v) { r.multiline = toBool(v); }},
        {u"Test", 1, 1, true, [](RegExp &r, Args a) { return Variant(r.test(toString(a[0]))); }, nullptr},
        {u"Execute", 1, 1, true, [](RegExp &r, Args a) { return r.execute(toString(a[0])); }, nullptr},
        {u"Replace", 2, 2, true,
         [](RegExp &r, Args a) { return str(r.replace(toString(a[0]), toString(a[1]))); }, nullptr},
    };
    static const MemberTable<RegExp> table(rows, MemberTable<RegExp>::Default::None);
    return table;
}

Variant RegExp::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return members().invoke(*this, name, kind, args);
}

bool RegExp::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

// ---- Matches

Variant MatchCollection::item(qsizetype index) const
{
    // Each call makes a new Match over the same shared results, so two calls to Item(0) return
    // distinct objects that Is treats as different.
    return Variant(std::shared_ptr<ScriptObject>(std::make_shared<Match>(m_results, static_cast<std::size_t>(index))));
}

const MemberTable<MatchCollection> &MatchCollection::members()
{
    static const Member<MatchCollection> rows[] = {
        {u"Item", 1, 1, true, [](MatchCollection &m, Args a) { return m.item(indexArg(a[0], m.count())); }, nullptr},
        {u"Count", 0, 0, false, [](MatchCollection &m, Args) { return Variant(static_cast<qint32>(m.count())); },
         nullptr},
    };
    static const MemberTable<MatchCollection> table(rows, MemberTable<MatchCollection>::Default::FirstRow);
    return table;
}

Variant MatchCollection::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return members().invoke(*this, name, kind, args);
}

bool MatchCollection::enumerate(std::vector<Variant> &items)
{
    // Adds one new Match per result, in match order, and always succeeds.
    items.reserve(m_results->count());
    for (qsizetype i = 0; i < count(); ++i)
        items.push_back(item(i));
    return true;
}

bool MatchCollection::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

// ---- Match

Variant Match::group(std::size_t index) const
{
    // SubMatches are numbered from 0, while group 0 in the results is the whole match, so the
    // index is shifted by one. A group that took no part gives a default Variant.
    const qsizetype start = m_results->start(m_index, index + 1);
    if (start < 0)
        return Variant();
    return str(m_results->subject.mid(start, m_results->length(m_index, index + 1)));
}

const MemberTable<Match> &Match::members()
{
    static const Member<Match> rows[] = {
        {u"Value", 0, 0, false, [](Match &m, Args) { return str(m.value()); }, nullptr},
        {u"FirstIndex", 0, 0, false, [](Match &m, Args) { return Variant(static_cast<qint32>(m.firstIndex())); },
         nullptr},
        {u"Length", 0, 0, false, [](Match &m, Args) { return Variant(static_cast<qint32>(m.length())); },
         nullptr},
        {u"SubMatches", 0, 0, false,
         [](Match &m, Args) {
             // The Match is copied into a shared object so that SubMatches stays valid after the
             // script drops this Match. The copy still shares the same results.
             const std::shared_ptr<const Match> self(std::make_shared<Match>(m));
             return Variant(std::shared_ptr<ScriptObject>(std::make_shared<SubMatches>(self)));
         },
         nullptr},
    };
    static const MemberTable<Match> table(rows, MemberTable<Match>::Default::FirstRow);
    return table;
}

Variant Match::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return members().invoke(*this, name, kind, args);
}

bool Match::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

// ---- SubMatches

const MemberTable<SubMatches> &SubMatches::members()
{
    static const Member<SubMatches> rows[] = {
        {u"Item", 1, 1, true,
         [](SubMatches &s, Args a) {
             // The index must lie in 0..groupCount-1, the range for which group shifts to a real
             // capture group.
             const auto count = static_cast<qsizetype>(s.match().groupCount());
             return s.match().group(static_cast<std::size_t>(indexArg(a[0], count)));
         },
         nullptr},
        {u"Count", 0, 0, false,
         [](SubMatches &s, Args) { return Variant(static_cast<qint32>(s.match().groupCount())); }, nullptr},
    };
    static const MemberTable<SubMatches> table(rows, MemberTable<SubMatches>::Default::FirstRow);
    return table;
}

Variant SubMatches::invoke(const QString &name, InvokeKind kind, std::span<Variant> args)
{
    return members().invoke(*this, name, kind, args);
}

bool SubMatches::enumerate(std::vector<Variant> &items)
{
    // Adds each group's text in order, with a default Variant for an unset group.
    for (std::size_t i = 0; i < m_match->groupCount(); ++i)
        items.push_back(m_match->group(i));
    return true;
}

bool SubMatches::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

} // namespace Script
