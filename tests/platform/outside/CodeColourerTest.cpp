#include "platform/com/Registry.h"
#include "platform/outside/CodeColourer.h"
#include "platform/outside/Registration.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The text of the rich text, tags taken out and entities read back.
QString plainOf(const QString &html)
{
    QString text = html;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QString span(const char *colour, const char *text)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(QString::fromLatin1(colour), QString::fromLatin1(text));
}

} // namespace

// Each language's words, comments and strings get their colour; the script itself is unchanged.
TEST(CodeColourer, ColoursEachLanguageAndKeepsTheText)
{
    Outside::registerAll();
    const auto engine = Com::Registry::create<Brisvold::Engine>(QStringLiteral("brisvold.engine"));
    struct Case {
        const char *language;
        const char *code;
        std::vector<QString> spans;
        std::vector<QString> plainWords; // words that stay uncoloured
    };
    const Case cases[] = {
        {"VBScript", "Function Main()\r\n\tMain = \"a \"\" <b>\" ' if then\r\nEND function",
         {span("#0000ff", "Function"), span("#800000", "&quot;a &quot;&quot; &lt;b&gt;&quot;"), span("#008000", "' if then"),
          span("#0000ff", "END"), span("#0000ff", "function")},
         {QStringLiteral("Main")}},
        {"VBScript", "x = 10 Rem note\nrem", {span("#800080", "10"), span("#008000", "Rem note"), span("#008000", "rem")}, {}},
        {"JScript", "function Main() { return 'it\\'s'; } // end\n/* a\nb */ If",
         {span("#0000ff", "function"), span("#0000ff", "return"), span("#800000", "'it\\'s'"), span("#008000", "// end"),
          span("#008000", "/* a\nb */")},
         {QStringLiteral("If")}},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        const QString html = engine->ParseCode(code, QString::fromLatin1(c.language));
        for (const QString &expected : c.spans)
            EXPECT_TRUE(html.contains(expected)) << c.language << ": " << expected.toStdString() << "\n" << html.toStdString();
        for (const QString &word : c.plainWords)
            EXPECT_FALSE(html.contains(QStringLiteral(">") + word + QStringLiteral("</span>"))) << word.toStdString();
        EXPECT_EQ(plainOf(html), QString(code).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) << c.language;
    }
    // An unterminated string or comment ends with the line or the text.
    EXPECT_EQ(plainOf(engine->ParseCode(QStringLiteral("s = \"open\nnext"))), QStringLiteral("s = \"open\nnext"));
    EXPECT_EQ(plainOf(engine->ParseCode(QStringLiteral("/* open"), QStringLiteral("jscript"))), QStringLiteral("/* open"));
}

// The stretches a box colours itself with: over the text with single line breaks, in order, the
// same colours as the rich text.
TEST(CodeColourer, ColouredStretchesMatchTheRichText)
{
    const Brisvold::Engine engine;
    const QString code = QStringLiteral("Dim s ' c\r\nx = \"a\" & 10\rEnd");
    const Brisvold::Colouring colouring = engine.Colour(code);
    EXPECT_EQ(colouring.text, QStringLiteral("Dim s ' c\nx = \"a\" & 10\nEnd"));
    QStringList stretches;
    for (const Brisvold::ColouredRun &run : colouring.runs)
        stretches.append(QStringLiteral("%1:%2").arg(run.colour, 6, 16, QLatin1Char('0')).arg(colouring.text.mid(run.start, run.length)));
    EXPECT_EQ(stretches, (QStringList{QStringLiteral("0000ff:Dim"), QStringLiteral("008000:' c"),
                                      QStringLiteral("800000:\"a\""), QStringLiteral("800080:10"),
                                      QStringLiteral("0000ff:End")}));
    const QString html = engine.ParseCode(code);
    for (const QString &stretch : stretches) {
        const QString colour = stretch.section(QLatin1Char(':'), 0, 0);
        const QString text = stretch.section(QLatin1Char(':'), 1).toHtmlEscaped();
        EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:#%1\">%2</span>").arg(colour, text))) << stretch.toStdString();
    }
}

// Coloured line by line, each line given what the lines before it left open, a script gets the
// colours of the whole: also across a block comment, a string continued by a backslash, an empty
// line and the end of the text.
TEST(CodeColourer, LineByLineGivesTheColoursOfTheWhole)
{
    const Brisvold::Engine engine;
    const struct {
        const char *language;
        const char *code;
    } cases[] = {
        {"JScript", "a = 1; /* one\n\ntwo */ b = 'x\\\ny\\\n\nz' + \"q\\\n\"; // end\n/* open"},
        {"JScript", "s = 'ends with \\\\'\nx = 2 /*/ still */"},
        {"VBScript", "Dim s ' c\nx = \"a\"\"\nREM all\nIf 1.5e3 Then End If"},
    };
    for (const auto &c : cases) {
        const QString language = QString::fromLatin1(c.language);
        const Brisvold::Colouring whole = engine.Colour(QString::fromLatin1(c.code), language);
        QList<std::pair<qsizetype, quint32>> byCharacter; // (position, colour) of every coloured character
        for (const Brisvold::ColouredRun &run : whole.runs)
            for (qsizetype at = run.start; at < run.start + run.length; ++at)
                if (whole.text[at] != QLatin1Char('\n'))
                    byCharacter.append({at, run.colour});
        QList<std::pair<qsizetype, quint32>> byLine;
        Brisvold::LineState open = Brisvold::LineState::Code;
        qsizetype offset = 0;
        for (const QString &line : whole.text.split(QLatin1Char('\n'))) {
            const Brisvold::LineColouring coloured = engine.ColourLine(line, language, open);
            for (const Brisvold::ColouredRun &run : coloured.runs)
                for (qsizetype at = run.start; at < run.start + run.length; ++at)
                    byLine.append({offset + at, run.colour});
            open = coloured.next;
            offset += line.size() + 1;
        }
        EXPECT_EQ(byLine, byCharacter) << c.code;
    }
}
