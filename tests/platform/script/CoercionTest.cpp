// Operators, precedence and coercions of VBScript values, as tables of expression → result.
#include "ScriptTestSupport.h"
#include "tests/support/NumberTexts.h"

using ScriptTest::evalExpr;
using ScriptTest::evalMain;

namespace {

struct Row {
    const char *expression;
    const char *expected;   // "<TypeName> <CStr>", or "error <number>"
};

// Evaluates each row's expression on its own and compares the "<TypeName> <CStr>" text; the
// expression is streamed with any mismatch, so a failure names its row, and count must not exceed
// the rows the array holds.
void checkTable(const Row *rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(evalExpr(QString::fromUtf8(rows[i].expression)), QString::fromUtf8(rows[i].expected))
            << rows[i].expression;
}

} // namespace

TEST(Coercion, PrecedenceTable)
{
    // The long logical row goes step by step: 2 And 0 = 0, 1 Or 0 = 1, 1 Xor 3 = 2, 2 Eqv 1 = -4,
    // -4 Imp 0 = 3, so the result is Integer 3.
    const Row rows[] = {
        {"-2^2", "Double -4"},
        {"2^-1", "Double 0.5"},
        {"2 + 3 * 4", "Integer 14"},
        {"7 \\ 2 * 2", "Integer 1"},
        {"7 Mod 4 \\ 2", "Integer 1"},
        {"1 + 2 & 3", "String 33"},
        {"True Or True And False", "Boolean True"},
        {"Not 1 = 2", "Boolean True"},
        {"Not 0", "Integer -1"},
        {"1 < 2 = True", "Boolean True"},
        {"True Xor True Or True", "Boolean False"},
        {"False Imp False", "Boolean True"},
        {"True Eqv False", "Boolean False"},
        {"6 And 3", "Integer 2"},
        {"5 Or 2", "Integer 7"},
        {"(1 + 2) * 3", "Integer 9"},
        {"2 ^ 3 ^ 2", "Double 64"},
        {"-3 Mod 2", "Integer -1"},
        {"10 / 4", "Double 2.5"},
        {"5.5 \\ 1", "Long 6"},
        {"2.5 Mod 10", "Long 2"},
        {"Not 1 + 1", "Integer -3"},
        {"-2 ^ -2", "Double -0.25"},
        {"- -3 * 2", "Integer 6"},
        {"+-+2 & 1", "String -21"},
        {"1 Or 2 And 0 Xor 3 Eqv 1 Imp 0", "Integer 3"},
    };
    checkTable(rows, std::size(rows));
}

// A result widens only when the narrower type overflows: 32767 + 1 becomes Long, 2147483647 + 1
// becomes Double, and two Bytes whose sum passes 255 give Integer 300 while 2 * 3 stays Byte.
TEST(Coercion, ArithmeticTypesAndOverflow)
{
    // CLng(2.5) is 2 and CLng(3.5) is 4, so halves round to the even neighbour; hex literals fit
    // Integer up to four digits (&HFFFF is -1), &H10000 or a leading zero makes them Long, and a
    // trailing & forces Long.
    const Row rows[] = {
        {"32767 + 1", "Long 32768"},
        {"2147483647 + 1", "Double 2147483648"},
        {"-32768 - 1", "Long -32769"},
        {"CByte(200) + CByte(100)", "Integer 300"},
        {"CByte(2) * CByte(3)", "Byte 6"},
        {"1 + 1.5", "Double 2.5"},
        {"CSng(1.5) + 1", "Single 2.5"},
        {"CCur(1.25) * 2", "Currency 2.5"},
        {"True + True", "Integer -2"},
        {"Empty + 1", "Integer 1"},
        {"Empty + Empty", "Integer 0"},
        {"\"1\" + 2", "Double 3"},
        {"\"a\" + \"b\"", "String ab"},
        {"\"a\" + 1", "error 13"},
        {"Empty & Empty", "String "},
        {"Null & \"x\"", "String x"},
        {"Null + 1", "Null"},
        {"1 / 0", "error 11"},
        {"0 / 0", "error 6"},
        {"5 \\ 0", "error 11"},
        {"5 Mod 0", "error 11"},
        {"CInt(40000)", "error 6"},
        {"CLng(2.5)", "Long 2"},
        {"CLng(3.5)", "Long 4"},
        {"CInt(\"12\")", "Integer 12"},
        {"CDbl(\"1e3\")", "Double 1000"},
        {"CDbl(\"&HFF\")", "Double 255"},
        {"&HFFFF", "Integer -1"},
        {"&H8000", "Integer -32768"},
        {"&O177777", "Integer -1"},
        {"&H10000", "Long 65536"},
        {"&H0FFFF", "Long 65535"},
        {"&HFFFF&", "Long 65535"},
        {"&HFF&", "Long 255"},
        {"&HFFFFFFFF", "Long -1"},
        {"&O17", "Integer 15"},
        {"#2026-12-14# + 1", "Date 12/15/2026"},
        {"#12/15/2026# - #12/14/2026#", "Double 1"},
        {"CDbl(#1/1/1900#)", "Double 2"},
        {"CDbl(\"x\")", "error 13"},
        {"CStr(Null)", "error 94"},
    };
    checkTable(rows, std::size(rows));
}

// Comparisons with Null give Null rather than False, and text comparison is case-sensitive here
// ("a" = "A" is False).
TEST(Coercion, ComparisonTable)
{
    const Row rows[] = {
        {"1 = 1.0", "Boolean True"},
        {"\"abc\" < \"abd\"", "Boolean True"},
        {"\"a\" = \"A\"", "Boolean False"},
        {"Empty = 0", "Boolean True"},
        {"Empty = \"\"", "Boolean True"},
        {"Null = Null", "Null"},
        {"1 = Null", "Null"},
        {"True = -1", "Boolean True"},
        {"True = 1", "Boolean False"},
        {"#1/2/2000# > #1/1/2000#", "Boolean True"},
        {"Nothing Is Nothing", "Boolean True"},
        {"1 Is Nothing", "error 424"},
    };
    checkTable(rows, std::size(rows));
}

// Traced: with n = 10 and s = "10", n < s is True because the number sorts before the string;
// against the literal "9" n is compared as text, so "10" < "9" is True, while s = "9" against the
// literal 10 is compared as the number 9.
TEST(Coercion, NumberAgainstStringDependsOnLiterals)
{
    // Two variables: a number is less than any string. A literal decides the other's type.
    const struct {
        const char *body;
        const char *expected;
    } rows[] = {
        {"n = 10 : s = \"10\" : Main = (n = s)", "Boolean False"},
        {"n = 10 : s = \"10\" : Main = (n < s)", "Boolean True"},
        {"n = 10 : Main = (n = \"10\")", "Boolean True"},
        {"n = 10 : Main = (n < \"9\")", "Boolean True"},
        {"s = \"10\" : Main = (s = 10)", "Boolean True"},
        {"s = \"9\" : Main = (s < 10)", "Boolean True"},
        {"s = \"x\" : Main = (s = 10)", "error 13"},
        {"Const C = \"10\" : n = 10 : Main = (n = C)", "Boolean True"},
    };
    // Each body is wrapped as the statements of Function Main with CRLF line ends and run through
    // evalMain.
    for (const auto &row : rows)
        EXPECT_EQ(evalMain(QStringLiteral("Function Main()\r\n") + QString::fromUtf8(row.body)
                           + QStringLiteral("\r\nEnd Function")),
                  QString::fromUtf8(row.expected))
            << row.body;
}

// Traced: 200 * 200 overflows Integer, so that step is Long 40000 and + 1 keeps Long 40001; 32767
// + 1 turns Long and - 1 stays Long; 65536 * 65536 overflows Long to Double, which Mod cannot take
// back to Long, so error 6. An unassigned a acts as 0, giving Integer -4.
TEST(Coercion, ArithmeticOfVariablesKeepsTheTypesOfEachStep)
{
    // Chains of variables, elements and literals, where every step decides its own type.
    const struct {
        const char *body;
        const char *expected;
    } rows[] = {
        {"a = 2 : b = 3 : c = 4 : Main = (a + b) * c - 1", "Integer 19"},
        {"a = 200 : b = 200 : c = 1 : Main = c + a * b", "Long 40001"},
        {"a = 32767 : Main = a + 1 - 1", "Long 32767"},
        {"a = 65536 : Main = 1 + a * a - 1", "Double 4294967296"},
        {"a = 65536 : Main = a * a Mod 7", "error 6"},
        {"a = 5 : b = 0 : Main = 1 + a Mod b", "error 11"},
        {"a = 1.5 : b = 2 : Main = b + a * b", "Double 5"},
        {"a = \"4\" : b = 2 : Main = (a - b) * b", "Double 4"},
        {"b = 2 : Main = (a - b) * b", "Integer -4"},
        {"Dim v(2) : v(1) = 7 : i = 1 : Main = v(i) * 2 + v(i) Mod 4", "Integer 17"},
        {"Dim v(2) : i = 5 : Main = 1 + v(i) * 2", "error 9"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(evalMain(QStringLiteral("Function Main()\r\n") + QString::fromUtf8(row.body)
                           + QStringLiteral("\r\nEnd Function")),
                  QString::fromUtf8(row.expected))
            << row.body;
}

// Doubles print with at most 15 significant digits and Singles with 7, as 1/3 shows; very large or
// small values switch to E notation.
TEST(Coercion, CStrFormsOfValues)
{
    const Row rows[] = {
        {"CStr(1/3)", "String 0.333333333333333"},
        {"CStr(1E+20)", "String 1E+20"},
        {"CStr(0.00001)", "String 1E-05"},
        {"CStr(123456789012345)", "String 123456789012345"},
        {"CStr(2.5)", "String 2.5"},
        {"CStr(True)", "String True"},
        {"CStr(Empty)", "String "},
        {"CStr(#12/14/2026 9:05:03 AM#)", "String 12/14/2026 9:05:03 AM"},
        {"CStr(#12/14/2026#)", "String 12/14/2026"},
        {"CStr(#13:30:00#)", "String 1:30:00 PM"},
        {"CStr(CSng(1/3))", "String 0.3333333"},
        {"CBool(\"true\")", "Boolean True"},
        {"CBool(\"0\")", "Boolean False"},
        {"CBool(\"maybe\")", "error 13"},
    };
    checkTable(rows, std::size(rows));
}

// Only True and -1 reach the level, whether -1 comes as a number, an Integer, a Double or the text
// "-1", or "True" as text; 1, other text, Empty, Null and Nothing do not.
TEST(Coercion, LevelIsReachedOnlyByTrueOrMinusOne)
{
    using Script::Variant;
    const struct {
        Variant value;
        bool reached;
    } rows[] = {
        {Variant(true), true}, {Variant(false), false}, {Variant(-1), true}, {Variant(1), false},
        {Variant(-1.0), true}, {Variant::integer(-1), true}, {Variant(QStringLiteral("-1")), true},
        {Variant(QStringLiteral("True")), true}, {Variant(QStringLiteral("yes")), false}, {Variant(), false},
        {Variant::null(), false}, {Variant::nothing(), false},
    };
    // The value's type name is streamed on failure, as the row's value alone would not identify
    // it.
    for (const auto &row : rows)
        EXPECT_EQ(Script::reachesLevel(row.value), row.reached) << Script::typeName(row.value).toStdString();
}

// Texts become numbers by the same rules as Com::cvDouble: one table for both.
TEST(Coercion, TextToNumberFollowsTheSharedTable)
{
    // Each shared text becomes a VBScript string literal and goes through CDbl, through + 0 and
    // through IsNumeric, which must agree with one expected outcome.
    for (const NumberTexts::Case &c : NumberTexts::cases) {
        QString literal = QString::fromUtf8(c.text);
        // Quotes are doubled before the line breaks are replaced, so the quotes that the vbCr and
        // vbLf joins insert are not doubled too. Example: a"b becomes ("a""b").
        literal.replace(u'"', QStringLiteral("\"\""));
        // Each CR and LF becomes a concatenation with vbCr or vbLf, so "1" followed by CRLF
        // becomes ("1" & vbCr & "" & vbLf & "").
        literal = QStringLiteral("(\"") + literal.replace(QStringLiteral("\r"), QStringLiteral("\" & vbCr & \""))
                                           .replace(QStringLiteral("\n"), QStringLiteral("\" & vbLf & \""))
                  + QStringLiteral("\")");
        // The expected Double is printed with Script::formatDouble, so both sides format the
        // number the same way.
        const QString expected = c.error ? QStringLiteral("error %1").arg(c.error)
                                         : QStringLiteral("Double ") + Script::formatDouble(c.value);
        EXPECT_EQ(evalExpr(QStringLiteral("CDbl(") + literal + u')'), expected) << c.text;
        EXPECT_EQ(evalExpr(literal + QStringLiteral(" + 0")), expected) << c.text;
        // IsNumeric must be False exactly for the texts that make CDbl fail.
        EXPECT_EQ(evalExpr(QStringLiteral("IsNumeric(") + literal + u')'),
                  c.error ? QStringLiteral("Boolean False") : QStringLiteral("Boolean True"))
            << c.text;
    }
}
