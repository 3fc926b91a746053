#include "platform/script/RegExp.h"

#include "platform/script/Coerce.h"
#include "platform/script/Runtime.h"

namespace Script {

namespace {

using Args = std::span<Variant>;

// `.`, `^` (multiline) and `$` (multiline) with the script dialect's four line terminators.
const QString AnyButLineEnd = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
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
        case u'$': out += multiline ? BeforeLineEnd : QStringLiteral("\\z"); break;
        default: out += c; break;
        }
    }
    return out;
}

// ---- RegExp

const QRegularExpression &RegExp::compiled()
{
    const QRegularExpression::PatternOptions options =
        ignoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption;
    const QString translated = translatePattern(pattern, multiline);
    if (!m_haveCompiled || translated != m_compiledFrom || options != m_compiledOptions) {
        m_compiled = QRegularExpression(translated, options);
        m_compiledFrom = translated;
        m_compiledOptions = options;
        m_haveCompiled = true;
    }
    if (!m_compiled.isValid())
        throw runtimeError(ErrRegExpSyntax);
    return m_compiled;
}

MatchResults RegExp::matches(const QString &text, bool all)
{
    const QRegularExpression &re = compiled();
    MatchResults results;
    results.subject = text;
    results.groups = static_cast<std::size_t>(re.captureCount());
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    std::size_t found = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        for (int g = 0; g <= static_cast<int>(results.groups); ++g) {
            results.offsets.push_back(m.capturedStart(g));
            results.offsets.push_back(m.capturedLength(g));
        }
        if (!all)
            break;
        if ((++found & 15) == 0)
            checkRun();
    }
    checkRun();
    return results;
}

bool RegExp::test(const QString &text)
{
    const bool found = compiled().match(text).hasMatch();
    checkRun();
    return found;
}

Variant RegExp::execute(const QString &text)
{
    auto results = std::make_shared<MatchResults>(matches(text, global));
    return Variant(std::shared_ptr<ScriptObject>(std::make_shared<MatchCollection>(std::move(results))));
}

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
                if (i + 2 < replacement.size() && replacement[i + 2].isDigit()) {
                    const std::size_t two = group * 10 + static_cast<std::size_t>(replacement[i + 2].digitValue());
                    if (two <= found.groups) {
                        group = two;
                        used = 3;
                    }
                }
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
        last = start + length;
    }
    out += QStringView(text).mid(last);
    return out;
}

const MemberTable<RegExp> &RegExp::members()
{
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
    for (std::size_t i = 0; i < m_match->groupCount(); ++i)
        items.push_back(m_match->group(i));
    return true;
}

bool SubMatches::isCallable(const QString &name) const
{
    return members().isCallable(name);
}

} // namespace Script
