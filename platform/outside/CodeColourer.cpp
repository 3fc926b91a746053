/*
 * Colours VBScript or JScript source for display. Colour turns every line break into \n, then
 * feeds the text line by line to a Tokenizer and carries the LineState that each line leaves open
 * into the next, so a multi-line JScript comment or continued string keeps its colour. The
 * Tokenizer records runs at offsets in the whole text and merges neighbouring runs of the same
 * kind. colouredRuns keeps only the runs that are not plain, each with its colour. ParseCode turns
 * these runs into escaped HTML spans, and ColourLine tokenizes one line from a given state for
 * callers that colour line by line.
 */
#include "platform/outside/CodeColourer.h"

#include <QSet>
#include <QStringList>

namespace Brisvold {

namespace {

enum class Kind { Plain, Keyword, Comment, String, Number };

// The words are lower-case because word() lowers a VBScript word before the lookup, so VBScript
// keywords match in any case.
const QSet<QString> &vbKeywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word :
             {"and", "as", "byref", "byval", "call", "case", "class", "const", "dim", "do", "each", "else",
              "elseif", "empty", "end", "eqv", "erase", "error", "exit", "explicit", "false", "for", "function",
              "get", "goto", "if", "imp", "in", "is", "let", "loop", "me", "mod", "new", "next", "not",
              "nothing", "null", "on", "option", "or", "preserve", "private", "property", "public", "redim",
              "rem", "resume", "select", "set", "step", "sub", "then", "to", "true", "until", "wend", "while",
              "with", "xor"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// JScript words are looked up exactly as written, so these keywords match only in this case.
const QSet<QString> &jsKeywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word :
             {"break", "case", "catch", "continue", "default", "delete", "do", "else", "false", "finally", "for",
              "function", "if", "in", "instanceof", "new", "null", "return", "switch", "this", "throw", "true",
              "try", "typeof", "undefined", "var", "void", "while", "with"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// Plain gets 0, but colouredRuns drops plain runs before any colour is used.
quint32 colourOf(Kind kind)
{
    switch (kind) {
    case Kind::Keyword: return 0x0000ff;
    case Kind::Comment: return 0x008000;
    case Kind::String: return 0x800000;
    case Kind::Number: return 0x800080;
    case Kind::Plain: break;
    }
    return 0;
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isJScript(const QString &language)
{
    // Any other language name, including an empty one, is tokenized as VBScript.
    return language.compare(QLatin1String("JScript"), Qt::CaseInsensitive) == 0;
}

// Splits a script, line by line, into runs of one kind each. Only a JScript block comment and a
// JScript string continued by a backslash reach past the end of their line.
class Tokenizer {
public:
    struct Run {
        Kind kind;
        qsizetype start;
        qsizetype length;
    };

    explicit Tokenizer(bool jscript) : m_jscript(jscript) {}

    // One line without its break, at `offset` in the text, starting in `open`; returns what it
    // leaves open.
    LineState line(QStringView code, qsizetype offset, LineState open)
    {
        m_code = code;
        m_offset = offset;
        m_pos = 0;
        // m_open is set only when a comment or a string reaches the end of the line, so the line
        // returns Code unless its last token stays open.
        m_open = LineState::Code;
        switch (open) {
        case LineState::Comment:
            closeComment(0);
            push(Kind::Comment, 0);
            break;
        case LineState::DoubleQuoted:
        case LineState::SingleQuoted:
            // A continued string resumes without an opening quote, using the quote that the
            // carried state records.
            stringBody(open == LineState::DoubleQuoted ? QLatin1Char('"') : QLatin1Char('\''));
            push(Kind::String, 0);
            break;
        case LineState::Code:
            break;
        }
        while (m_pos < m_code.size())
            next();
        return m_open;
    }

    // The break after a line belongs to what the line left open.
    void lineBreak(qsizetype offset, LineState open)
    {
        m_offset = offset;
        // m_pos 1 with start 0 makes push add a one-character run for the \n at `offset`. A break
        // inside an open string is coloured as a string, and one inside an open comment as a
        // comment.
        m_pos = 1;
        push(open == LineState::Comment ? Kind::Comment : open == LineState::Code ? Kind::Plain : Kind::String, 0);
    }

    const QList<Run> &runs() const { return m_runs; }

private:
    void push(Kind kind, qsizetype start)
    {
        // An empty token adds no run.
        if (m_pos == start)
            return;
        // A token of the same kind as the last run extends that run to the token's end: "x"
        // followed by " " gives one Plain run. This works because every character, breaks
        // included, is pushed in order, so the runs are always contiguous.
        if (!m_runs.isEmpty() && m_runs.last().kind == kind)
            m_runs.last().length = m_offset + m_pos - m_runs.last().start;
        else
            m_runs.append({kind, m_offset + start, m_pos - start});
    }

    void closeComment(qsizetype from)
    {
        const qsizetype end = m_code.indexOf(u"*/", from);
        if (end < 0) {
            m_pos = m_code.size();
            // With no closing on this line, the comment takes the rest of the line and stays open
            // for the next.
            m_open = LineState::Comment;
        } else {
            m_pos = end + 2;
        }
    }

    void next()
    {
        const qsizetype start = m_pos;
        const QChar c = m_code[m_pos];
        const QChar following = m_pos + 1 < m_code.size() ? m_code[m_pos + 1] : QChar();
        // In VBScript a single quote starts a comment that runs to the end of the line; in JScript
        // it starts a string instead.
        if (!m_jscript && c == QLatin1Char('\'')) {
            m_pos = m_code.size();
            push(Kind::Comment, start);
        } else if (m_jscript && c == QLatin1Char('/') && following == QLatin1Char('/')) {
            m_pos = m_code.size();
            push(Kind::Comment, start);
        } else if (m_jscript && c == QLatin1Char('/') && following == QLatin1Char('*')) {
            closeComment(m_pos + 2);
            push(Kind::Comment, start);
        } else if (c == QLatin1Char('"') || (m_jscript && c == QLatin1Char('\''))) {
            ++m_pos;
            stringBody(c);
            push(Kind::String, start);
        } else if (c.isDigit()) {
            // After its first digit a number takes letters, digits and dots: "3.14x" is one Number
            // run, while "1.5e+3" splits at the plus.
            while (m_pos < m_code.size() && (m_code[m_pos].isLetterOrNumber() || m_code[m_pos] == QLatin1Char('.')))
                ++m_pos;
            push(Kind::Number, start);
        } else if (isWordStart(c)) {
            while (m_pos < m_code.size() && isWordPart(m_code[m_pos]))
                ++m_pos;
            word(start);
        } else {
            ++m_pos;
            push(Kind::Plain, start);
        }
    }

    // A string literal after its opening quote: VBScript doubles its quote inside, JScript
    // escapes with a backslash, and a backslash at the end of the line carries it on to the next.
    void stringBody(QChar quote)
    {
        // Without a closing quote the string runs to the end of the line. Only a JScript backslash
        // as the line's last character carries it on to the next line; in every other case m_open
        // stays Code.
        while (m_pos < m_code.size()) {
            const QChar c = m_code[m_pos++];
            if (m_jscript && c == QLatin1Char('\\')) {
                if (m_pos < m_code.size())
                    ++m_pos;
                else
                    m_open = quote == QLatin1Char('"') ? LineState::DoubleQuoted : LineState::SingleQuoted;
            } else if (c == quote) {
                // In VBScript a doubled quote stands for one quote inside the string, and the scan
                // goes on: "a""b" is one string run of six characters.
                if (m_jscript || m_pos >= m_code.size() || m_code[m_pos] != quote)
                    return;
                ++m_pos;
            }
        }
    }

    void word(qsizetype start)
    {
        const QString text = m_code.mid(start, m_pos - start).toString();
        if (m_jscript) {
            push(jsKeywords().contains(text) ? Kind::Keyword : Kind::Plain, start);
            return;
        }
        // VBScript words are lowered, so Rem, REM and rem all start a comment that takes the rest
        // of the line, the word included.
        const QString folded = text.toLower();
        if (folded == QLatin1String("rem")) {
            m_pos = m_code.size();
            push(Kind::Comment, start);
            return;
        }
        push(vbKeywords().contains(folded) ? Kind::Keyword : Kind::Plain, start);
    }

    bool m_jscript;
    QStringView m_code;
    // m_offset is the line's position in the whole text and m_pos is the position within the line;
    // push adds the two, so runs hold offsets in the whole text.
    qsizetype m_offset = 0;
    qsizetype m_pos = 0;
    LineState m_open = LineState::Code;
    QList<Run> m_runs;
};

QList<ColouredRun> colouredRuns(const QList<Tokenizer::Run> &runs)
{
    QList<ColouredRun> coloured;
    for (const auto &run : runs) {
        // Plain runs are left out, so the gaps between the listed runs are plain text.
        if (run.kind != Kind::Plain)
            coloured.append({run.start, run.length, colourOf(run.kind)});
    }
    return coloured;
}

} // namespace

QString Engine::ParseCode(const QString &code, const QString &language) const
{
    const Colouring colouring = Colour(code, language);
    // pre-wrap keeps the spaces and \n breaks of the normalised text as they are in the HTML.
    QString html = QStringLiteral("<html><body style=\"white-space:pre-wrap\">");
    qsizetype done = 0;
    const auto plainTo = [&](qsizetype end) {
        html += colouring.text.mid(done, end - done).toHtmlEscaped();
        done = end;
    };
    for (const ColouredRun &run : colouring.runs) {
        // Run offsets count in the normalised text, so the slices come from colouring.text and not
        // from code.
        plainTo(run.start);
        // The colour is written as six zero-padded hex digits: a colour of 255 becomes #0000ff.
        html += QStringLiteral("<span style=\"color:#%1\">%2</span>")
                    .arg(run.colour, 6, 16, QLatin1Char('0'))
                    .arg(colouring.text.mid(run.start, run.length).toHtmlEscaped());
        done = run.start + run.length;
    }
    plainTo(colouring.text.size());
    return html + QStringLiteral("</body></html>");
}

Colouring Engine::Colour(const QString &code, const QString &language) const
{
    Colouring colouring{code, {}};
    // CRLF is replaced before a lone CR so that one CRLF becomes one \n, not two; run offsets then
    // count each CRLF as one character.
    colouring.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    colouring.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Tokenizer tokenizer(isJScript(language));
    const QStringView text(colouring.text);
    LineState open = LineState::Code;
    // An empty text, or a text ending in \n, still gets one last (empty) line.
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        open = tokenizer.line(text.sliced(start, (end < 0 ? text.size() : end) - start), start, open);
        if (end < 0)
            break;
        // The break is tokenized after its line, with the state the line left open, so the break
        // of an open comment is coloured as comment.
        tokenizer.lineBreak(end, open);
        start = end + 1;
    }
    colouring.runs = colouredRuns(tokenizer.runs());
    return colouring;
}

LineColouring Engine::ColourLine(QStringView line, const QString &language, LineState start) const
{
    Tokenizer tokenizer(isJScript(language));
    // The runs' offsets count from the start of the line, no break run is added, and the returned
    // state is the one the next line should start with.
    const LineState next = tokenizer.line(line, 0, start);
    return {colouredRuns(tokenizer.runs()), next};
}

} // namespace Brisvold
