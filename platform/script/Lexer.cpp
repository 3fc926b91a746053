/*
 * Turns VBScript source into a flat token vector ending in one Eof token, in a single
 * left-to-right pass of Lexer::run. Each token records its 1-based line, its 0-based column from
 * m_lineStart and whether blanks came before it. Line ends become Newline tokens, while comments
 * and "_" continuations leave none. Identifiers are matched against the keyword table without
 * regard to case, and number, string and date literals arrive with their Variant already built.
 * Any lexical error throws CompileError at once from fail, so no partial vector is returned.
 */
#include "platform/script/Lexer.h"

#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

#include "platform/com/Convert.h"

#include <QHash>

namespace Script {

namespace {

// Keys are lower case and run looks up the lowered identifier, so "DIM" and "Dim" both give
// Kw::Dim; words absent here, "rem" among them, stay Kw::None.
const QHash<QString, Kw> &keywords()
{
    static const QHash<QString, Kw> table = {
        {QStringLiteral("and"), Kw::And}, {QStringLiteral("byref"), Kw::ByRef},
        {QStringLiteral("byval"), Kw::ByVal}, {QStringLiteral("call"), Kw::Call},
        {QStringLiteral("case"), Kw::Case}, {QStringLiteral("class"), Kw::Class},
        {QStringLiteral("const"), Kw::Const}, {QStringLiteral("default"), Kw::Default},
        {QStringLiteral("dim"), Kw::Dim}, {QStringLiteral("do"), Kw::Do},
        {QStringLiteral("each"), Kw::Each}, {QStringLiteral("else"), Kw::Else},
        {QStringLiteral("elseif"), Kw::ElseIf}, {QStringLiteral("empty"), Kw::Empty},
        {QStringLiteral("end"), Kw::End}, {QStringLiteral("eqv"), Kw::Eqv},
        {QStringLiteral("erase"), Kw::Erase}, {QStringLiteral("error"), Kw::Error},
        {QStringLiteral("exit"), Kw::Exit}, {QStringLiteral("explicit"), Kw::Explicit},
        {QStringLiteral("false"), Kw::False}, {QStringLiteral("for"), Kw::For},
        {QStringLiteral("function"), Kw::Function}, {QStringLiteral("get"), Kw::Get},
        {QStringLiteral("goto"), Kw::GoTo}, {QStringLiteral("if"), Kw::If},
        {QStringLiteral("imp"), Kw::Imp}, {QStringLiteral("in"), Kw::In},
        {QStringLiteral("is"), Kw::Is}, {QStringLiteral("let"), Kw::Let},
        {QStringLiteral("loop"), Kw::Loop}, {QStringLiteral("me"), Kw::Me},
        {QStringLiteral("mod"), Kw::Mod}, {QStringLiteral("new"), Kw::New},
        {QStringLiteral("next"), Kw::Next}, {QStringLiteral("not"), Kw::Not},
        {QStringLiteral("nothing"), Kw::Nothing}, {QStringLiteral("null"), Kw::Null},
        {QStringLiteral("on"), Kw::On}, {QStringLiteral("option"), Kw::Option},
        {QStringLiteral("or"), Kw::Or}, {QStringLiteral("preserve"), Kw::Preserve},
        {QStringLiteral("private"), Kw::Private}, {QStringLiteral("property"), Kw::Property},
        {QStringLiteral("public"), Kw::Public}, {QStringLiteral("redim"), Kw::ReDim},
        {QStringLiteral("resume"), Kw::Resume}, {QStringLiteral("select"), Kw::Select},
        {QStringLiteral("set"), Kw::Set}, {QStringLiteral("step"), Kw::Step},
        {QStringLiteral("stop"), Kw::Stop}, {QStringLiteral("sub"), Kw::Sub},
        {QStringLiteral("then"), Kw::Then}, {QStringLiteral("to"), Kw::To},
        {QStringLiteral("true"), Kw::True}, {QStringLiteral("until"), Kw::Until},
        {QStringLiteral("wend"), Kw::Wend}, {QStringLiteral("while"), Kw::While},
        {QStringLiteral("with"), Kw::With}, {QStringLiteral("xor"), Kw::Xor},
    };
    return table;
}

bool isIdentStart(QChar c)
{
    // Only letters start a name, so a digit or "_" cannot; a lone "_" that is not a continuation
    // ends in the invalid-character error.
    return c.isLetter();
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

class Lexer {
public:
    explicit Lexer(const QString &source) : m_src(source) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        // A guess of one token per three characters, plus a few, to spare most reallocations.
        out.reserve(static_cast<std::size_t>(m_src.size() / 3 + 4));
        bool space = false;
        while (m_pos < m_src.size()) {
            const QChar c = m_src[m_pos];
            // Blanks, including no-break space, form feed and vertical tab, are dropped but set
            // spaceBefore on the next token.
            if (c == u' ' || c == u'\t' || c == QChar(0xA0) || c == u'\f' || c == u'\v') {
                ++m_pos;
                space = true;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                // The Newline token is placed at the line-end character, and newline then consumes
                // CR LF as a single line end.
                push(out, Tok::Newline, space);
                newline();
                space = false;
                continue;
            }
            // An apostrophe comment is skipped up to, not past, the line end, so its Newline token
            // is still produced.
            if (c == u'\'') {
                skipToLineEnd();
                continue;
            }
            if (c == u'_' && continuationAhead()) {
                space = true;
                continue;
            }
            Token t;
            t.spaceBefore = space;
            t.line = m_line;
            t.column = static_cast<qint32>(m_pos - m_lineStart);
            space = false;
            // A run of letters, digits and "_" is one identifier; past 255 characters it fails
            // with the identifier-too-long error at the name's start.
            if (isIdentStart(c)) {
                const qsizetype start = m_pos;
                while (m_pos < m_src.size() && isIdentChar(m_src[m_pos]))
                    ++m_pos;
                if (m_pos - start > 255)
                    fail(ErrIdentifierTooLong, start);
                t.type = Tok::Ident;
                t.text = m_src.mid(start, m_pos - start);
                t.keyword = keywords().value(t.text.toLower(), Kw::None);
                // Rem is recognised only where a whole identifier reads "rem", so "Remark" stays a
                // name; after Rem the rest of the line is a comment.
                if (t.keyword == Kw::None && t.text.compare(u"rem", Qt::CaseInsensitive) == 0) {
                    skipToLineEnd();
                    continue;
                }
                out.push_back(std::move(t));
                continue;
            }
            // "[...]" is an identifier taken verbatim, spaces included, without keyword lookup;
            // with no "]" on the same line it fails at the line end.
            if (c == u'[') {
                const qsizetype close = m_src.indexOf(u']', m_pos);
                const qsizetype eol = lineEnd(m_pos);
                if (close < 0 || close > eol)
                    fail(ErrExpectedIdentifier, eol);
                t.type = Tok::Ident;
                t.text = m_src.mid(m_pos + 1, close - m_pos - 1);
                m_pos = close + 1;
                out.push_back(std::move(t));
                continue;
            }
            // A dot followed by a digit starts a number unless the last token is a plain name or
            // ")": "= .5" gives the Double 0.5, but "x.5" gives x, Dot and the Integer 5.
            if (c.isDigit() || (c == u'.' && peekDigit(1) && !afterOperand(out)) || c == u'&') {
                // "&" begins a literal only when radixAhead sees H or O and a digit of that base
                // after it; otherwise it becomes an Amp token.
                if (c == u'&' && !radixAhead()) {
                    ++m_pos;
                    t.type = Tok::Amp;
                    out.push_back(std::move(t));
                    continue;
                }
                number(t);
                out.push_back(std::move(t));
                continue;
            }
            if (c == u'"') {
                string(t);
                out.push_back(std::move(t));
                continue;
            }
            if (c == u'#') {
                date(t);
                out.push_back(std::move(t));
                continue;
            }
            // Every remaining character is one- or two-character punctuation; anything not listed
            // fails with the invalid-character error at its own column, hence m_pos - 1 after the
            // early increment.
            ++m_pos;
            switch (c.unicode()) {
            case u':': t.type = Tok::Colon; break;
            case u'(': t.type = Tok::LParen; break;
            case u')': t.type = Tok::RParen; break;
            case u',': t.type = Tok::Comma; break;
            case u'.': t.type = Tok::Dot; break;
            case u'+': t.type = Tok::Plus; break;
            case u'-': t.type = Tok::Minus; break;
            case u'*': t.type = Tok::Star; break;
            case u'/': t.type = Tok::Slash; break;
            case u'\\': t.type = Tok::Backslash; break;
            case u'^': t.type = Tok::Caret; break;
            // Both spellings of the two-character operators are accepted: "<=" and "=<" give Le,
            // ">=" and "=>" give Ge, "<>" and "><" give Ne.
            case u'=':
                t.type = Tok::Eq;
                if (m_pos < m_src.size() && (m_src[m_pos] == u'<' || m_src[m_pos] == u'>')) {
                    t.type = m_src[m_pos] == u'<' ? Tok::Le : Tok::Ge;
                    ++m_pos;
                }
                break;
            case u'<':
                t.type = Tok::Lt;
                if (m_pos < m_src.size() && m_src[m_pos] == u'>') { t.type = Tok::Ne; ++m_pos; }
                else if (m_pos < m_src.size() && m_src[m_pos] == u'=') { t.type = Tok::Le; ++m_pos; }
                break;
            case u'>':
                t.type = Tok::Gt;
                if (m_pos < m_src.size() && m_src[m_pos] == u'=') { t.type = Tok::Ge; ++m_pos; }
                else if (m_pos < m_src.size() && m_src[m_pos] == u'<') { t.type = Tok::Ne; ++m_pos; }
                break;
            default: fail(ErrInvalidCharacter, m_pos - 1);
            }
            out.push_back(std::move(t));
        }
        // Every vector ends with exactly one Eof token, positioned just past the last character.
        Token eof;
        eof.type = Tok::Eof;
        eof.line = m_line;
        eof.column = static_cast<qint32>(m_pos - m_lineStart);
        out.push_back(std::move(eof));
        return out;
    }

private:
    // Throws instead of returning, so each caller carries on as if the check passed; the column is
    // counted from the start of the current line.
    [[noreturn]] void fail(qint32 number, qsizetype pos)
    {
        throw CompileError{number, m_line, static_cast<qint32>(pos - m_lineStart)};
    }

    void push(std::vector<Token> &out, Tok type, bool space)
    {
        Token t;
        t.type = type;
        t.spaceBefore = space;
        t.line = m_line;
        t.column = static_cast<qint32>(m_pos - m_lineStart);
        out.push_back(std::move(t));
    }

    void newline()
    {
        // CR followed by LF is one line end; a lone CR or a lone LF is also one.
        if (m_src[m_pos] == u'\r' && m_pos + 1 < m_src.size() && m_src[m_pos + 1] == u'\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
        m_lineStart = m_pos;
    }

    qsizetype lineEnd(qsizetype from) const
    {
        qsizetype p = from;
        while (p < m_src.size() && m_src[p] != u'\r' && m_src[p] != u'\n')
            ++p;
        return p;
    }

    void skipToLineEnd() { m_pos = lineEnd(m_pos); }

    // "_" followed by blanks and a line end joins the next line to this one.
    bool continuationAhead()
    {
        qsizetype p = m_pos + 1;
        while (p < m_src.size() && (m_src[p] == u' ' || m_src[p] == u'\t'))
            ++p;
        // Any other character after the blanks means "_" is no continuation and m_pos is left
        // unchanged; the end of the source counts as a line end, so a trailing "_" is simply
        // dropped.
        if (p < m_src.size() && m_src[p] != u'\r' && m_src[p] != u'\n')
            return false;
        m_pos = p;
        // Consuming the line end here emits no Newline token, so the two lines lex as one.
        if (m_pos < m_src.size())
            newline();
        return true;
    }

    bool peekDigit(qsizetype ahead) const
    {
        return m_pos + ahead < m_src.size() && m_src[m_pos + ahead].isDigit();
    }

    static bool afterOperand(const std::vector<Token> &out)
    {
        if (out.empty())
            return false;
        const Token &last = out.back();
        // Only a plain name or ")" counts as an operand; a keyword such as Then does not, so "Then
        // .5" still lexes a number.
        return (last.type == Tok::Ident && last.keyword == Kw::None) || last.type == Tok::RParen;
    }

    bool radixAhead() const
    {
        if (m_pos + 2 >= m_src.size() + 1)
            return false;
        const QChar p = m_pos + 1 < m_src.size() ? m_src[m_pos + 1].toUpper() : QChar();
        if (p != u'H' && p != u'O')
            return false;
        if (m_pos + 2 >= m_src.size())
            return false;
        const QChar d = m_src[m_pos + 2];
        return p == u'H' ? (d.isDigit() || (d.toUpper() >= u'A' && d.toUpper() <= u'F'))
                         : (d >= u'0' && d <= u'7');
    }

    void number(Token &t)
    {
        t.type = Tok::Number;
        const qsizetype start = m_pos;
        if (m_src[m_pos] == u'&') {
            const bool hex = m_src[m_pos + 1].toUpper() == u'H';
            m_pos += 2;
            const qsizetype digits = m_pos;
            while (m_pos < m_src.size()
                   && (hex ? (m_src[m_pos].isDigit() || (m_src[m_pos].toUpper() >= u'A' && m_src[m_pos].toUpper() <= u'F'))
                           : (m_src[m_pos] >= u'0' && m_src[m_pos] <= u'7')))
                ++m_pos;
            const qsizetype count = m_pos - digits;
            double d = 0;
            // More than 8 hex or 11 octal digits, or text that Com::readNumber does not read as a
            // number, fails with the invalid-number error at the "&".
            if (count > (hex ? 8 : 11)
                || Com::readNumber(QStringView(m_src).mid(start, m_pos - start), d) != Com::NumberText::Number)
                fail(ErrInvalidNumber, start);
            // A trailing "&" marks the literal as Long and is consumed with it: &HFFFF& is the
            // Long 65535, while &HFFFF is the Integer -1.
            const bool longSuffix = m_pos < m_src.size() && m_src[m_pos] == u'&';
            if (longSuffix)
                ++m_pos;
            // Up to four hexadecimal (six octal) digits make a 16-bit Integer: &HFFFF is -1,
            // &H8000 is -32768; longer literals, and those marked with &, are Long.
            t.value = !longSuffix && count <= (hex ? 4 : 6) && d >= 0 && d <= 0xFFFF
                          ? Variant::integer(static_cast<qint16>(static_cast<quint16>(d)))
                          : Variant(static_cast<qint32>(d));
            return;
        }
        // Decimal literal: digits, an optional fraction and an optional exponent; either of the
        // last two makes it a Double.
        bool real = false;
        while (m_pos < m_src.size() && m_src[m_pos].isDigit())
            ++m_pos;
        if (m_pos < m_src.size() && m_src[m_pos] == u'.') {
            real = true;
            ++m_pos;
            while (m_pos < m_src.size() && m_src[m_pos].isDigit())
                ++m_pos;
        }
        if (m_pos < m_src.size() && (m_src[m_pos] == u'e' || m_src[m_pos] == u'E')) {
            qsizetype p = m_pos + 1;
            if (p < m_src.size() && (m_src[p] == u'+' || m_src[p] == u'-'))
                ++p;
            // An "e" must be followed by digits, after an optional sign, so "1e" and "1e+" fail
            // with the invalid-number error.
            if (p < m_src.size() && m_src[p].isDigit()) {
                real = true;
                m_pos = p;
                while (m_pos < m_src.size() && m_src[m_pos].isDigit())
                    ++m_pos;
            } else {
                fail(ErrInvalidNumber, start);
            }
        }
        // A letter straight after a number, as in "12abc", fails with the
        // expected-end-of-statement error at the letter.
        if (m_pos < m_src.size() && isIdentStart(m_src[m_pos]))
            fail(ErrExpectedEndOfStatement, m_pos);
        bool ok = false;
        const double d = m_src.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            fail(ErrInvalidNumber, start);
        // Whole literals take the narrowest type: 32767 is an Integer, 32768 a Long, 2147483648 a
        // Double; the text here never holds a sign, so only upper bounds are checked.
        if (!real && d <= 32767)
            t.value = Variant::integer(static_cast<qint16>(d));
        else if (!real && d <= 2147483647.0)
            t.value = Variant(static_cast<qint32>(d));
        else
            t.value = Variant(d);
    }

    void string(Token &t)
    {
        t.type = Tok::String;
        ++m_pos;
        QString value;
        for (;;) {
            // Reaching a line end or the end of source before the closing quote fails with the
            // unterminated-string error at that point.
            if (m_pos >= m_src.size() || m_src[m_pos] == u'\r' || m_src[m_pos] == u'\n')
                fail(ErrUnterminatedString, m_pos);
            const QChar c = m_src[m_pos++];
            if (c == u'"') {
                // A doubled quote stands for one quote character: the source "a""b" yields the
                // value a"b.
                if (m_pos < m_src.size() && m_src[m_pos] == u'"') {
                    value += u'"';
                    ++m_pos;
                    continue;
                }
                break;
            }
            value += c;
        }
        t.value = Variant(value);
        t.text = std::move(value);
    }

    void date(Token &t)
    {
        t.type = Tok::Date;
        const qsizetype start = m_pos;
        // The closing "#" must lie on the same line, else the error is invalid character at the
        // opening "#"; text that parseDate rejects is a syntax error.
        const qsizetype close = m_src.indexOf(u'#', m_pos + 1);
        const qsizetype eol = lineEnd(m_pos);
        if (close < 0 || close > eol)
            fail(ErrInvalidCharacter, start);
        double serial = 0;
        if (!parseDate(QStringView(m_src).mid(start + 1, close - start - 1), serial))
            fail(ErrSyntax, start);
        t.value = Variant::date(serial);
        m_pos = close + 1;
    }

    // A reference to the caller's string, which must outlive the Lexer; tokenize keeps it alive
    // for the whole run.
    const QString &m_src;
    qsizetype m_pos = 0;
    qsizetype m_lineStart = 0;
    qint32 m_line = 1;
};

} // namespace

std::vector<Token> tokenize(const QString &source)
{
    return Lexer(source).run();
}

bool isContextualKeyword(Kw keyword)
{
    // Kw::None is included, so a plain identifier also answers true.
    switch (keyword) {
    case Kw::None:
    case Kw::Default:
    case Kw::Error:
    case Kw::Explicit:
    case Kw::Get:
    case Kw::Let:
    case Kw::Preserve:
    case Kw::Property:
    case Kw::Resume:
    case Kw::Step:
        return true;
    default:
        return false;
    }
}

} // namespace Script
