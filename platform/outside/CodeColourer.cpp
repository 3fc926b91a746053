#include "platform/outside/CodeColourer.h"

#include <QSet>
#include <QStringList>

namespace Brisvold {

namespace {

enum class Kind { Plain, Keyword, Comment, String, Number };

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

// Splits the script into runs of one kind each.
class Tokenizer {
public:
    struct Run {
        Kind kind;
        qsizetype start;
        qsizetype length;
    };

    Tokenizer(const QString &code, bool jscript) : m_code(code), m_jscript(jscript) {}

    QList<Run> runs()
    {
        while (m_pos < m_code.size())
            next();
        return m_runs;
    }

private:
    void push(Kind kind, qsizetype start)
    {
        if (!m_runs.isEmpty() && m_runs.last().kind == kind)
            m_runs.last().length = m_pos - m_runs.last().start;
        else
            m_runs.append({kind, start, m_pos - start});
    }

    void toLineEnd()
    {
        while (m_pos < m_code.size() && m_code[m_pos] != QLatin1Char('\n'))
            ++m_pos;
    }

    void next()
    {
        const qsizetype start = m_pos;
        const QChar c = m_code[m_pos];
        const QChar following = m_pos + 1 < m_code.size() ? m_code[m_pos + 1] : QChar();
        if (!m_jscript && c == QLatin1Char('\'')) {
            toLineEnd();
            push(Kind::Comment, start);
        } else if (m_jscript && c == QLatin1Char('/') && following == QLatin1Char('/')) {
            toLineEnd();
            push(Kind::Comment, start);
        } else if (m_jscript && c == QLatin1Char('/') && following == QLatin1Char('*')) {
            const qsizetype end = m_code.indexOf(QStringLiteral("*/"), m_pos + 2);
            m_pos = end < 0 ? m_code.size() : end + 2;
            push(Kind::Comment, start);
        } else if (c == QLatin1Char('"') || (m_jscript && c == QLatin1Char('\''))) {
            string(c);
            push(Kind::String, start);
        } else if (c.isDigit()) {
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

    // A string literal: VBScript doubles its quote inside, JScript escapes with a backslash;
    // neither runs past the end of its line.
    void string(QChar quote)
    {
        ++m_pos;
        while (m_pos < m_code.size() && m_code[m_pos] != QLatin1Char('\n')) {
            const QChar c = m_code[m_pos++];
            if (m_jscript && c == QLatin1Char('\\') && m_pos < m_code.size()) {
                ++m_pos;
            } else if (c == quote) {
                if (m_jscript || m_pos >= m_code.size() || m_code[m_pos] != quote)
                    return;
                ++m_pos;
            }
        }
    }

    void word(qsizetype start)
    {
        const QString text = m_code.mid(start, m_pos - start);
        if (m_jscript) {
            push(jsKeywords().contains(text) ? Kind::Keyword : Kind::Plain, start);
            return;
        }
        const QString folded = text.toLower();
        if (folded == QLatin1String("rem")) {
            toLineEnd();
            push(Kind::Comment, start);
            return;
        }
        push(vbKeywords().contains(folded) ? Kind::Keyword : Kind::Plain, start);
    }

    const QString &m_code;
    bool m_jscript;
    qsizetype m_pos = 0;
    QList<Run> m_runs;
};

} // namespace

QString Engine::ParseCode(const QString &code, const QString &language) const
{
    const Colouring colouring = Colour(code, language);
    QString html = QStringLiteral("<html><body style=\"white-space:pre-wrap\">");
    qsizetype done = 0;
    const auto plainTo = [&](qsizetype end) {
        html += colouring.text.mid(done, end - done).toHtmlEscaped();
        done = end;
    };
    for (const ColouredRun &run : colouring.runs) {
        plainTo(run.start);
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
    colouring.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    colouring.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool jscript = language.compare(QLatin1String("JScript"), Qt::CaseInsensitive) == 0;
    for (const auto &run : Tokenizer(colouring.text, jscript).runs()) {
        if (run.kind != Kind::Plain)
            colouring.runs.append({run.start, run.length, colourOf(run.kind)});
    }
    return colouring;
}

} // namespace Brisvold
