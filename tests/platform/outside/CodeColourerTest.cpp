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
