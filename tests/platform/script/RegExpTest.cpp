// RegExp: the language's regular expressions over the engine's, and their dialect.
#include "ScriptTestSupport.h"

using ScriptTest::checkPrograms;
using ScriptTest::evalMain;
using ScriptTest::Program;

namespace {

// Main returns what `body` leaves in r, with re a RegExp of the given pattern and flags.
QString withRegExp(const char *pattern, const char *flags, const char *body)
{
    return evalMain(QStringLiteral("Function Main()\r\nSet re = New RegExp\r\nre.Pattern = \"%1\"\r\n%2\r\n%3\r\nMain = r\r\nEnd Function")
                        .arg(QString::fromUtf8(pattern), QString::fromUtf8(flags), QString::fromUtf8(body)));
}

} // namespace

TEST(RegExp, TestExecuteAndFlags)
{
    const struct {
        const char *pattern;
        const char *flags;
        const char *body;
        const char *expected;
    } cases[] = {
        {"b+", "", "r = re.Test(\"abbc\") & re.Test(\"ac\")", "String TrueFalse"},
        {"B", "", "r = re.Test(\"abc\")", "Boolean False"},
        {"B", "re.IgnoreCase = True", "r = re.Test(\"abc\")", "Boolean True"},
        // Execute finds the first match only unless Global.
        {"\\d+", "", "Set m = re.Execute(\"a12b345\") : r = m.Count & \":\" & m(0) & \"@\" & m(0).FirstIndex & \"+\" & m(0).Length",
         "String 1:12@1+2"},
        {"\\d+", "re.Global = True",
         "For Each x In re.Execute(\"a12b345c6\") : r = r & x.Value & \"@\" & x.FirstIndex & \";\" : Next", "String 12@1;345@4;6@8;"},
        {"x", "re.Global = True", "r = re.Execute(\"abc\").Count", "Long 0"},
        // After an empty match the next search starts one character on (a surrogate pair is one).
        {"x*", "re.Global = True",
         "For Each x In re.Execute(\"axb\") : r = r & x.Value & \"@\" & x.FirstIndex & \";\" : Next", "String @0;x@1;@2;@3;"},
        {"", "re.Global = True", "r = re.Execute(ChrW(55357) & ChrW(56832) & \"a\").Count & re.Replace(\"ab\", \"-\")",
         "String 3-a-b-"},
        {".", "re.Global = True", "r = re.Execute(\"a\" & ChrW(55357) & ChrW(56832)).Count & re.Execute(\"a\" & ChrW(55357) & ChrW(56832))(1).Length",
         "String 22"},
        // ^ and $ are the text's ends, or each line's with Multiline.
        {"^\\w+$", "re.Global = True", "r = re.Execute(\"ab\" & vbCrLf & \"cd\").Count", "Long 0"},
        {"^\\w+$", "re.Global = True : re.Multiline = True",
         "For Each x In re.Execute(\"ab\" & vbCrLf & \"cd\" & vbLf & \"ef\") : r = r & x & \",\" : Next", "String ab,cd,ef,"},
        {"c$", "", "r = re.Test(\"abc\" & vbLf)", "Boolean False"},
        // . stops at \r as well as \n; \u and \v as the dialect spells them.
        {"a.b", "", "r = re.Test(\"a\" & vbCr & \"b\") & re.Test(\"a-b\")", "String FalseTrue"},
        {"\\u0041\\v", "", "r = re.Test(\"A\" & Chr(11))", "Boolean True"},
        {"[]a]", "", "r = re.Test(\"]a\")", "Boolean False"},
        {"a[^]b", "", "r = re.Test(\"a\" & vbLf & \"b\")", "Boolean True"},
        {"[[:alpha:]]", "", "r = re.Test(\":\") & re.Test(\"b\")", "String FalseFalse"},
        // SubMatches: Count, items, Empty for a group that took no part.
        {"(\\w+)@(\\w+)(\\.com)?", "",
         "Set s = re.Execute(\"me@host\")(0).SubMatches : r = s.Count & s(0) & \"/\" & s.Item(1) & IsEmpty(s(2))",
         "String 3me/hostTrue"},
        {"(a)(b)", "", "For Each x In re.Execute(\"ab\")(0).SubMatches : r = r & x : Next", "String ab"},
        // Errors: a bad pattern, an index out of range.
        {"(", "", "r = re.Test(\"a\")", "error 5017"},
        {"a", "", "r = re.Execute(\"a\")(1)", "error 5"},
        {"a", "", "r = re.Nope", "error 438"},
        {"a", "", "r = re.Pattern & re.Global & re.IgnoreCase & re.Multiline & TypeName(re)", "String aFalseFalseFalseIRegExp2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withRegExp(c.pattern, c.flags, c.body), QString::fromUtf8(c.expected)) << c.pattern << " " << c.body;
}

TEST(RegExp, ReplacePatterns)
{
    const struct {
        const char *pattern;
        const char *flags;
        const char *text;
        const char *replacement;
        const char *expected;
    } cases[] = {
        {"o", "", "foo boo", "0", "f0o boo"},
        {"o", "re.Global = True", "foo boo", "0", "f00 b00"},
        {"(\\w+) (\\w+)", "", "hello world", "$2 $1", "world hello"},
        {"\\d+", "re.Global = True", "a1b22", "<$&>", "a<1>b<22>"},
        {"b", "", "abc", "[$`|$']", "a[a|c]c"},
        {"b", "", "abc", "$$", "a$c"},
        {"(b)", "", "abc", "$2$1$0", "a$2b$0c"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "", "abcdefghij", "$10-$1", "j-a"},
        {"(x)?b", "", "ab", "[$1]", "a[]"},
        {"B", "re.IgnoreCase = True : re.Global = True", "abAB", "-", "a-A-"},
    };
    for (const auto &c : cases) {
        const QString body = QStringLiteral("r = re.Replace(\"%1\", \"%2\")").arg(QString::fromUtf8(c.text), QString::fromUtf8(c.replacement));
        EXPECT_EQ(withRegExp(c.pattern, c.flags, body.toUtf8().constData()), QStringLiteral("String ") + QString::fromUtf8(c.expected))
            << c.pattern << " " << c.replacement;
    }
}

// A search over a long text, or a pattern that backtracks badly, ends at the run's deadline.
TEST(RegExp, LongSearchesEndAtTheDeadline)
{
    Script::ScriptHost host;
    host.setTimeLimit(std::chrono::milliseconds(300));
    ASSERT_TRUE(host.AddCode(QStringLiteral(
        "Function Main()\r\nSet re = New RegExp\r\nre.Pattern = \"(a|aa)+$\"\r\nre.Global = True\r\ns = String(40, \"a\") & \"b\"\r\n"
        "Do\r\nx = re.Test(s)\r\nLoop\r\nEnd Function")));
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 6000);
}
