/*
 * Scans window sources for two breaches of the command rule. The first is a chain of if
 * conditions, or a switch, on tool IDs inside one function. The second is a catch in an event
 * handler or a connect call, or a catch whose body reports the error itself. codeOf first makes
 * two copies of each file with comments and preprocessor lines blanked, one with literal contents
 * blanked as well. Scanner walks them once with stacks of open braces and parentheses and turns
 * positions into line numbers. readCatchAllowances lists the file-and-function pairs whose catches
 * are let through.
 */
#include "tests/layering/WindowRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>

namespace Layering {

namespace {

// The text with its comments and preprocessor lines blanked out, line breaks kept, so that
// positions and line numbers stay those of the file. With `blankLiterals`, the contents of texts
// and characters are blanked too, so that no brace or parenthesis in them counts.
QString codeOf(const QString &text, bool blankLiterals)
{
    QString code = text;
    enum { Code, LineComment, BlockComment, Text, Char } state = Code;
    bool lineStart = true;
    // Characters are only replaced, never removed or inserted, so each position in the result is
    // the same position in the text. Scanner relies on this to read its two copies side by side. c
    // and next come from the untouched text, so blanking never changes how later characters are
    // classed.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        const auto blank = [&] {
            if (code[i] != QLatin1Char('\n'))
                code[i] = QLatin1Char(' ');
        };
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = LineComment;
                blank();
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                blank();
            } else if (c == QLatin1Char('#') && lineStart) {
                state = LineComment;
                blank();
            } else if (c == QLatin1Char('"')) {
                state = Text;
            } else if (c == QLatin1Char('\'') && !(i > 0 && text[i - 1].isLetterOrNumber())) {
                state = Char;
            }
            break;
        case LineComment:
            if (c == QLatin1Char('\n'))
                state = Code;
            else
                blank();
            break;
        case BlockComment:
            blank();
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                code[i + 1] = QLatin1Char(' ');
                ++i;
                state = Code;
            }
            break;
        case Text:
        case Char:
            if (c == (state == Text ? QLatin1Char('"') : QLatin1Char('\''))) {
                state = Code;
            } else if (blankLiterals) {
                blank();
                // An escaped character is blanked with its backslash, and without blanking it is
                // skipped; either way \" or \' does not end the literal.
                if (c == QLatin1Char('\\') && i + 1 < code.size()) {
                    ++i;
                    code[i] = QLatin1Char(' ');
                }
            } else if (c == QLatin1Char('\\')) {
                ++i;
            }
            break;
        }
        if (c == QLatin1Char('\n'))
            lineStart = true;
        else if (!c.isSpace())
            lineStart = false;
    }
    return code;
}

// A comparison with a tool ID: an "ID_…" text, or a name that ends in "Tool".
const QRegularExpression toolIdComparison(QStringLiteral(
    R"((==|!=)\s*(\w+\s*\(\s*)?u?"ID_|"ID_[^"]*"\s*\)?\s*(==|!=)|(==|!=)\s*[\w:]*[a-z0-9]Tool\b|[a-z0-9]Tool\s*(==|!=))"));
// A switch on a tool ID.
const QRegularExpression toolIdSwitch(QStringLiteral(R"(\b(id|toolId|\w+ToolId)\b(?!\s*\())"));
// An event handler's name: "<control>_<Event>".
const QRegularExpression handlerName(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9]*_[A-Z][A-Za-z0-9]*$)"));
// What reports an error by hand.
const QRegularExpression reportCall(QStringLiteral(R"(\b(ShowError|LogError|MsgBox|RecordError)\s*\()"));
// A head holding any of these words never opens a function body, even when it contains a
// parenthesis.
const QRegularExpression namespaceOrType(QStringLiteral(R"(\b(namespace|class|struct|enum|union)\b)"));

// The function that a head ("void frmX::cmdOk_Click()") defines: the name before its first
// parenthesis, without its class.
QString functionName(const QString &head)
{
    // For example, "void frmX::cmdOk_Click()" stops the backward scan at ":" and gives
    // "cmdOk_Click".
    const qsizetype open = head.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    qsizetype end = open;
    while (end > 0 && head[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && (head[start - 1].isLetterOrNumber() || head[start - 1] == QLatin1Char('_')))
        --start;
    return head.mid(start, end - start);
}

// This is the identifier that ends just before position, with spaces skipped. For the "(" of "if
// (" it gives "if", for "connect(" it gives "connect", and after an operator it gives "".
QString wordBefore(const QString &code, qsizetype position)
{
    qsizetype end = position;
    while (end > 0 && code[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && (code[start - 1].isLetterOrNumber() || code[start - 1] == QLatin1Char('_')))
        --start;
    return code.mid(start, end - start);
}

// True only for a whole word, so "catcher" or "my_catch" do not count.
bool isWordAt(const QString &code, qsizetype position, QLatin1String word)
{
    if (!QStringView(code).mid(position).startsWith(word))
        return false;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    const qsizetype after = position + word.size();
    return (position == 0 || !isWordChar(code[position - 1])) && (after >= code.size() || !isWordChar(code[after]));
}

// Walks one file's code character by character. Braces form a stack: the first brace opened
// outside a function under a function-like head is that function's body. The first brace after a
// catch keyword is the catch's body. A second stack remembers the word before each "(", so the
// matching ")" knows whether it closed an if, a switch or a connect call.
class Scanner {
public:
    // m_code, with literals blanked, drives the brace, parenthesis, catch and switch tests. If
    // conditions and catch bodies are read from m_texts, which keeps "ID_…" texts.
    Scanner(const QString &file, const QString &text, const QList<CatchAllowance> &allowances)
        : m_file(file), m_code(codeOf(text, true)), m_texts(codeOf(text, false)), m_allowances(allowances)
    {
    }

    QList<Violation> run()
    {
        // headStart is where the text after the last "{", "}" or ";" begins, so at a "{" the text
        // from it is that block's head.
        qsizetype headStart = 0;
        for (qsizetype i = 0; i < m_code.size(); ++i) {
            const QChar c = m_code[i];
            if (c == QLatin1Char('{')) {
                openBrace(i, headStart);
                headStart = i + 1;
            } else if (c == QLatin1Char('}')) {
                closeBrace(i);
                headStart = i + 1;
            } else if (c == QLatin1Char(';')) {
                headStart = i + 1;
            } else if (c == QLatin1Char('(')) {
                m_parens.append({wordBefore(m_code, i), i});
            } else if (c == QLatin1Char(')') && !m_parens.isEmpty()) {
                closeParen(m_parens.takeLast(), i);
            } else if (inFunction() && isWordAt(m_code, i, QLatin1String("catch"))) {
                caught(i);
            }
        }
        return m_violations;
    }

private:
    // Fields of Brace: function marks a function's body, and catchAt is the position of the catch
    // keyword whose body this brace is. toolIdConditions counts that function's if conditions on
    // tool IDs.
    struct Brace {
        bool function = false;
        QString name;
        qsizetype catchAt = -1; // the body of the catch there
        qint32 toolIdConditions = 0;
    };
    struct Paren {
        QString callee;
        qsizetype open;
    };

    // openBrace sets function only when no function brace is open. At most one is ever on the
    // stack, and nested blocks and lambdas belong to it.
    bool inFunction() const
    {
        return std::any_of(m_braces.cbegin(), m_braces.cend(), [](const Brace &brace) { return brace.function; });
    }

    Brace *function()
    {
        for (Brace &brace : m_braces) {
            if (brace.function)
                return &brace;
        }
        return nullptr;
    }

    void openBrace(qsizetype at, qsizetype headStart)
    {
        Brace brace;
        if (!inFunction()) {
            // A head ending in "=" or ",", as in "int a[] = {", is an initializer and does not
            // open a function.
            const QString head = m_code.mid(headStart, at - headStart).trimmed();
            const bool initializer = head.endsWith(QLatin1Char('=')) || head.endsWith(QLatin1Char(','));
            if (!head.contains(namespaceOrType) && !initializer && head.contains(QLatin1Char('('))) {
                brace.function = true;
                brace.name = functionName(head);
            }
        } else if (m_pendingCatch >= 0) {
            brace.catchAt = m_pendingCatch;
            m_pendingCatch = -1;
        }
        m_braces.append(brace);
        m_opened.append(at);
    }

    void closeBrace(qsizetype at)
    {
        if (m_braces.isEmpty())
            return;
        const Brace brace = m_braces.takeLast();
        const qsizetype open = m_opened.takeLast();
        // A catch already reported as a handler catch is not reported again for its body. The
        // report call is sought with comments blanked, so one inside a comment does not count.
        if (brace.catchAt >= 0 && !m_flagged.contains(brace.catchAt)
            && m_texts.mid(open, at - open).contains(reportCall) && !allowed()) {
            add(brace.catchAt, QStringLiteral("a catch that reports the error itself: run the work through the "
                                              "window's slot guard"));
        }
    }

    void closeParen(const Paren &paren, qsizetype close)
    {
        Brace *inside = function();
        if (!inside)
            return;
        const QString condition = m_texts.mid(paren.open + 1, close - paren.open - 1);
        if (paren.callee == QLatin1String("if") && condition.contains(toolIdComparison)) {
            // Only the second tool-ID if in a function is reported, at its own line; later ones
            // add nothing. In if (id == "ID_Open") … else if (id == "ID_Save"), the second if is
            // the one named.
            if (++inside->toolIdConditions == 2)
                add(paren.open, QStringLiteral("%1 compares tool IDs in a chain: give each tool its command in the "
                                               "window's command table")
                                    .arg(inside->name));
        } else if (paren.callee == QLatin1String("switch") && m_code.mid(paren.open + 1, close - paren.open - 1).contains(toolIdSwitch)) {
            // Each switch on id, toolId or a name ending in ToolId is reported. The name must not
            // be followed by "(", so id() does not count.
            add(paren.open, QStringLiteral("%1 switches on a tool ID: give each tool its command in the window's "
                                           "command table")
                                .arg(inside->name));
        }
    }

    void caught(qsizetype at)
    {
        m_pendingCatch = at;
        const QString name = function()->name;
        // A catch inside the open parentheses of a connect call, such as in a lambda passed to it,
        // counts as a handler catch whatever the function's name.
        const bool connected = std::any_of(m_parens.cbegin(), m_parens.cend(),
                                           [](const Paren &paren) { return paren.callee == QLatin1String("connect"); });
        // Handler names look like cmdOk_Click. m_value is not one, since the part after "_" must
        // start with an uppercase letter.
        if ((connected || handlerName.match(name).hasMatch()) && !allowed()) {
            m_flagged.insert(at);
            add(at, QStringLiteral("a catch in the handler %1: run its work through the window's slot guard")
                        .arg(connected ? QStringLiteral("given to connect") : name));
        }
    }

    bool allowed()
    {
        // Allowances match the file path as given and the function name without its class, so one
        // entry covers every function of that name in the file.
        const QString name = function()->name;
        return std::any_of(m_allowances.cbegin(), m_allowances.cend(), [&](const CatchAllowance &allowance) {
            return allowance.file == m_file && allowance.function == name;
        });
    }

    void add(qsizetype at, const QString &reason)
    {
        // The line is the count of newlines before the position, plus one.
        m_violations.append({m_file, static_cast<qint32>(m_code.left(at).count(QLatin1Char('\n')) + 1), reason});
    }

    QString m_file;
    QString m_code;
    QString m_texts;
    // The list is held by reference, so it must outlive the scanner; checkWindowSource uses a
    // scanner only within one expression.
    const QList<CatchAllowance> &m_allowances;
    QList<Brace> m_braces;
    QList<qsizetype> m_opened;
    QList<Paren> m_parens;
    qsizetype m_pendingCatch = -1;
    QSet<qsizetype> m_flagged;
    QList<Violation> m_violations;
};

} // namespace

QList<CatchAllowance> readCatchAllowances(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    static const QRegularExpression line(QStringLiteral(R"(^(\S+)\s+(\w+):\s*\S.*$)"));
    QList<CatchAllowance> allowances;
    QTextStream in(&file);
    for (qint32 number = 1; !in.atEnd(); ++number) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            throw std::runtime_error(
                QStringLiteral("%1:%2: expected \"<file> <function>: <reason>\"").arg(path).arg(number).toStdString());
        allowances.append({match.captured(1), match.captured(2)});
    }
    return allowances;
}

QList<Violation> checkWindowSource(const QString &file, const QString &text, const QList<CatchAllowance> &allowances)
{
    return Scanner(file, text, allowances).run();
}

QList<Violation> checkWindowRules(const QString &root, const QStringList &folders, const QList<CatchAllowance> &allowances)
{
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(root.size() + 1));
    }
    // Files are reported in path order. Within a file, violations keep the order found, and a
    // catch that reports the error is added only when its body closes.
    files.sort();
    QList<Violation> violations;
    for (const QString &name : std::as_const(files)) {
        QFile file(root + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(name).toStdString());
        violations += checkWindowSource(name, QString::fromUtf8(file.readAll()), allowances);
    }
    return violations;
}

} // namespace Layering
