// Statements, procedures, On Error and the built-in functions of the evaluator.
#include "ScriptTestSupport.h"

using ScriptTest::checkPrograms;
using ScriptTest::evalExpr;
using ScriptTest::evalMain;
using ScriptTest::Program;

// s = s & a & b … appends in place when it may; the result is always that of the plain rules.
TEST(Language, AppendingToAText)
{
    // These programs use bare LF line ends. The right side reads s as "ab" three times before any
    // append, giving "ababab". Null and Empty append nothing, while True appends "True". F sets s
    // to "changed", but s was already read as "a", so the result is "ax". An object operand gives
    // 450 and an array gives 13.
    const Program programs[] = {
        {"Function Main()\ns = \"ab\"\ns = s & s & s\nMain = s\nEnd Function", "String ababab"},
        {"Function Main()\ns = \"a\"\nn = 5\ns = s & n & Null & Empty & True & 1.5\nMain = s\nEnd Function",
         "String a5True1.5"},
        {"Function Main()\ns = s & \"x\" & 1\nMain = s\nEnd Function", "String x1"},
        {"Dim s\nFunction F()\ns = \"changed\"\nF = \"x\"\nEnd Function\n"
         "Function Main()\ns = \"a\"\ns = s & F\nMain = s\nEnd Function", "String ax"},
        {"Function Main()\ns = \"a\"\nSet d = CreateObject(\"Scripting.Dictionary\")\ns = s & d\nEnd Function", "error 450"},
        {"Function Main()\ns = \"a\"\nx = Array(1)\ns = s & x\nEnd Function", "error 13"},
        {"Const K = \"k\"\nFunction Main()\ns = \"a\"\nFor i = 1 To 3\ns = s & K & i & \";\"\nNext\nMain = s\nEnd Function",
         "String ak1;k2;k3;"},
    };
    checkPrograms(programs, std::size(programs));
}

TEST(Language, Statements)
{
    // For 1 To 10 Step 3 visits 1, 4, 7 and 10, then leaves i at 13. Stepping -1 from 3 adds 3 and
    // 2 before Exit For, giving 5. A 0.25 step from 0.5 to 1.5 runs 5 times. The Loop Until takes
    // n from 5 to 35 in steps of 10. If Null takes the Else branch.
    const Program programs[] = {
        {"Function Main()\nFor i = 1 To 10 Step 3\ns = s & i\nNext\nMain = s & \"/\" & i\nEnd Function", "String 14710/13"},
        {"Function Main()\nFor i = 3 To 1 Step -1\nt = t + i\nIf i = 2 Then Exit For\nNext\nMain = t\nEnd Function", "Integer 5"},
        {"Function Main()\nFor x = 0.5 To 1.5 Step 0.25\nn = n + 1\nNext\nMain = n\nEnd Function", "Integer 5"},
        {"Function Main()\nDo While n < 5\nn = n + 1\nLoop\nDo\nn = n + 10\nLoop Until n > 30\nMain = n\nEnd Function", "Integer 35"},
        {"Function Main()\nDo\nn = n + 1\nIf n = 4 Then Exit Do\nLoop\nWhile n < 7\nn = n + 1\nWend\nMain = n\nEnd Function", "Integer 7"},
        {"Function Main()\nFor Each v In Array(1, \"a\", 2.5)\ns = s & TypeName(v)\nNext\nMain = s\nEnd Function", "String IntegerStringDouble"},
        {"Function Main()\nSelect Case 3\nCase 1, 2\nMain = \"low\"\nCase 3, 4: Main = \"mid\"\nCase Else\nMain = \"high\"\nEnd Select\nEnd Function", "String mid"},
        {"Function Main()\nSelect Case \"z\"\nCase \"a\"\nMain = 1\nCase Else\nMain = 2\nEnd Select\nEnd Function", "Integer 2"},
        {"Function Main()\nIf False Then Main = 1 Else Main = 2\nEnd Function", "Integer 2"},
        {"Function Main()\nIf 0 Then\nMain = 1\nElseIf 1 Then\nMain = 2\nElse\nMain = 3\nEnd If\nEnd Function", "Integer 2"},
        {"Function Main()\nIf Null Then Main = 1 Else Main = 2\nEnd Function", "Integer 2"},
        {"Function Main()\nDim a(2)\na(0) = 1 : a(2) = 3\nMain = a(0) + a(2) + UBound(a)\nEnd Function", "Long 6"},
        {"Function Main()\nDim a()\nReDim a(1)\na(1) = 5\nReDim Preserve a(3)\nMain = a(1) & UBound(a)\nEnd Function", "String 53"},
        {"Function Main()\nDim m(1, 2)\nm(1, 2) = 7\nMain = m(1, 2) + UBound(m, 2)\nEnd Function", "Long 9"},
        {"Function Main()\nDim a(1)\nMain = a(2)\nEnd Function", "error 9"},
        {"Function Main()\na = Array(1, 2)\nb = a\nb(0) = 9\nMain = a(0) & b(0)\nEnd Function", "String 19"},
        {"Function Main()\nDim a(1)\nReDim a(3)\nEnd Function", "error 10"},
        {"Function Main()\nConst K = 5\nMain = K * 2\nEnd Function", "Integer 10"},
        {"Function Main()\nSet d = CreateObject(\"Scripting.Dictionary\")\nWith d\n.Add \"a\", 1\n.Item(\"b\") = 2\nMain = .Count & .Item(\"a\") & d(\"b\")\nEnd With\nEnd Function", "String 212"},
        {"Function Main()\nx = 1 : y = 2 : Main = x + _\n y\nEnd Function", "Integer 3"},
        {"Function Main()\nMain = \"say \"\"hi\"\"\" ' comment\nEnd Function", "String say \"hi\""},
        {"Function Main()\nMain = 1\nExit Function\nMain = 2\nEnd Function", "Integer 1"},
        {"Function Main()\nMain = Nothing\nEnd Function", "error 91"},
        {"Function Main()\nSet Main = Nothing\nEnd Function", "Nothing"},
        {"Function Main()\nDim d\nd.Add 1\nEnd Function", "error 424"},
        {"Function Main()\nSet d = CreateObject(\"Scripting.Dictionary\")\nd.Frob\nEnd Function", "error 438"},
        {"Function Main()\nMain = Undefined(1)\nEnd Function", "error 13"},
    };
    // Dim a(2) has UBound 2, so 1 + 3 + 2 gives Long 6. ReDim Preserve keeps a(1) = 5 and grows
    // UBound to 3. b = a copies the array, so a(0) stays 1. ReDim of an array declared with a
    // fixed size gives 10. Assigning Nothing without Set gives 91.
    checkPrograms(programs, std::size(programs));
}

// Operands read where they are (elements, fields) give what evaluating them gives, errors too.
TEST(Language, OperandsReadInPlace)
{
    // Index 1.5 rounds to 2, so a(2) is 3, which is not below 3, and Else gives 3 + 1 = 4. "10" <
    // "9" compares as text. Count adds 2 + 3 = 5. In the class, n is read as 1 before Bump adds
    // 10, so Run is 2; n is then 11, giving "2/11".
    const Program programs[] = {
        {"Function Main()\nDim a(1)\ni = 2\nIf a(i) < 1 Then Main = 1\nEnd Function", "error 9"},
        {"Function Main()\na = Array(1, 2, 3)\ni = 1.5\nIf a(i) < 3 Then Main = \"lt\" Else Main = a(i) + 1\nEnd Function",
         "Integer 4"},
        {"Function Main()\na = Array(\"10\", \"9\")\np = \"9\"\nIf a(0) < p Then Main = \"lt\" Else Main = \"ge\"\nEnd Function",
         "String lt"},
        {"Function Count(a)\nFor i = 0 To UBound(a)\nIf a(i) > 1 Then Count = Count + a(i)\nNext\nEnd Function\n"
         "Function Main()\nMain = Count(Array(1, 2, 3))\nEnd Function",
         "Integer 5"},
        {"Function Main()\nSet d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, 5\nk = 1\n"
         "If d(k) > 4 Then Main = d(k) + 1\nEnd Function",
         "Integer 6"},
        // A field is read before the call on its right changes it.
        {"Class C\nPrivate n\nPublic Function Bump()\nn = n + 10\nBump = 1\nEnd Function\n"
         "Public Function Run()\nn = 1\nRun = n + Bump()\nIf n > 10 Then Run = Run & \"/\" & n\nEnd Function\nEnd Class\n"
         "Function Main()\nSet o = New C\nMain = o.Run()\nEnd Function",
         "String 2/11"},
    };
    checkPrograms(programs, std::size(programs));
}

TEST(Language, ProceduresAndArguments)
{
    // Bump x passes x by reference, so it becomes 2. Bump (x) passes a parenthesized value, so x
    // stays 1, and ByVal also leaves 1. Twice reads its own return value, 3 then 6. A second
    // argument to the one-parameter F gives 450.
    const Program programs[] = {
        // Hoisting: a function defined after its use; calling without parentheses.
        {"Function Main()\nMain = Helper + 1\nEnd Function\nFunction Helper\nHelper = 41\nEnd Function", "Integer 42"},
        {"Function Main()\nx = 1\nBump x\nMain = x\nEnd Function\nSub Bump(n)\nn = n + 1\nEnd Sub", "Integer 2"},
        {"Function Main()\nx = 1\nBump (x)\nMain = x\nEnd Function\nSub Bump(n)\nn = n + 1\nEnd Sub", "Integer 1"},
        {"Function Main()\nx = 1\nCall Keep(x)\nMain = x\nEnd Function\nSub Keep(ByVal n)\nn = n + 1\nEnd Sub", "Integer 1"},
        {"Function Main()\nMain = Fact(10)\nEnd Function\nFunction Fact(n)\nIf n <= 1 Then\nFact = 1\nElse\nFact = n * Fact(n - 1)\nEnd If\nEnd Function", "Long 3628800"},
        {"Function Main()\nMain = Twice(3)\nEnd Function\nFunction Twice(n)\nTwice = n\nTwice = Twice + n\nEnd Function", "Integer 6"},
        {"Dim g\ng = 5\nFunction Main()\nMain = g + Local()\nEnd Function\nFunction Local()\nq = 1\nLocal = q\nEnd Function", "Integer 6"},
        {"Function Main()\nMain = F(1, 2)\nEnd Function\nFunction F(a)\nEnd Function", "error 450"},
        // Operators between the results of two calls, of any kind.
        {"Function Half(n)\nHalf = n / 2\nEnd Function\nFunction Main()\nMain = Half(3) + Half(4)\nEnd Function",
         "Double 3.5"},
        {"Function Big()\nBig = 65536\nEnd Function\nFunction Main()\nMain = Big() * Big() - Big()\nEnd Function",
         "Double 4294901760"},
        {"Function Id(x)\nId = x\nEnd Function\nFunction Main()\nMain = Id(\"a\") & Id(1) + Id(2) & (Id(5) Mod Id(3))\nEnd Function",
         "String a32"},
        {"Function Id(x)\nId = x\nEnd Function\nFunction Main()\nIf Id(2) < Id(10) And Id(\"2\") > Id(\"10\") Then Main = Id(1) - Id(Null)\nEnd Function",
         "Null"},
        {"Function Id(x)\nId = x\nEnd Function\nFunction Main()\nMain = Id(1) / Id(0)\nEnd Function", "error 11"},
        {"Function Main()\nS\nMain = counter\nEnd Function\nSub S\ncounter = 3\nEnd Sub\nDim counter", "Integer 3"},
        // One-argument functions given a variable: its value, which they leave as it was.
        {"Function Main()\ns = \" ab \"\nMain = Len(s) & UCase(s) & Trim(s) & Asc(s) & TypeName(s) & s\nEnd Function",
         "String 4 AB ab32String ab "},
        {"Function Main()\nx = \"hello\"\nMain = L(x) & x\nEnd Function\nFunction L(p)\nL = Len(p) & CStr(p)\nEnd Function",
         "String 5hellohello"},
        {"Function Main()\nn = Null\nMain = Len(n)\nEnd Function", "Null"},
        {"Function Main()\nn = 12.5\nMain = Len(n) + CLng(n) + Abs(n)\nEnd Function", "Double 28.5"},
        {"Function Main()\nn = Null\nIf Len(n) > 2 Then Main = 1 Else Main = 2\nEnd Function", "Integer 2"},
        {"Function Main()\ns = \"abc\"\nIf Len(s) * 2 - 1 = 5 And Len(s) > CByte(2) Then Main = Len(s) Mod 2\nEnd Function", "Long 1"},
        {"Function Main()\ns = \"\"\nIf Asc(s) > 0 Then Main = 1\nEnd Function", "error 5"},
        {"Function Main()\nDim v(1)\nv(0) = 3\nIf v(0) + 1 > v(1) Then Main = v(0) - v(1)\nEnd Function", "Integer 3"},
    };
    // Half gives 1.5 + 2 = 3.5. 65536 * 65536 leaves Long and becomes Double, and minus 65536 that
    // is 4294901760. + binds tighter than &, so "a" & 3 & 2 gives "a32". 1 - Null is Null.
    // Len(12.5) 4 plus CLng 12 plus Abs 12.5 gives 28.5. 4 > Empty holds, and 3 - Empty is 3.
    checkPrograms(programs, std::size(programs));
}

TEST(Language, OnErrorAndErr)
{
    // Raising vbObjectError + 5 reads back as 5 once vbObjectError is subtracted. Err.Clear and On
    // Error GoTo 0 both reset Err.Number to 0. An error inside Fails reaches Main's Resume Next,
    // which goes on with 13. After GoTo 0, the second division ends the run with 11.
    const Program programs[] = {
        {"Function Main()\nOn Error Resume Next\nx = 1 / 0\nMain = Err.Number & \" \" & Err.Description & \" \" & Err.Source\nEnd Function", "String 11 Division by zero VBScript runtime error"},
        {"Function Main()\nOn Error Resume Next\nErr.Raise vbObjectError + 5, \"Mine\", \"Custom\"\nMain = Err.Number - vbObjectError & Err.Source & Err.Description\nEnd Function", "String 5MineCustom"},
        {"Function Main()\nOn Error Resume Next\nx = 1 / 0\nErr.Clear\nMain = Err.Number\nEnd Function", "Long 0"},
        {"Function Main()\nOn Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nMain = Err.Number\nEnd Function", "Long 0"},
        {"Function Main()\nOn Error Resume Next\nFails\nMain = \"after \" & Err.Number\nEnd Function\nSub Fails\nx = CInt(\"q\")\nx = 5\nEnd Sub", "String after 13"},
        {"Function Main()\nOn Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\ny = 1 / 0\nMain = 1\nEnd Function", "error 11"},
        {"Function Main()\nErr.Raise 1234\nEnd Function", "error 1234"},
    };
    checkPrograms(programs, std::size(programs));
}

// No debugger is attached to a test run: Stop goes on to the next statement.
TEST(Language, StopDoesNothing)
{
    const Program programs[] = {
        {"Function Main()\nStop\nMain = 1\nEnd Function", "Integer 1"},
        {"Function Main()\nIf True Then Stop: Main = 2\nEnd Function", "Integer 2"},
    };
    checkPrograms(programs, std::size(programs));
}

TEST(Language, OptionExplicit)
{
    // Under Option Explicit, assigning to an undeclared x fails with 500; declaring it with Dim
    // lets the same code return 1.
    EXPECT_EQ(evalMain(QStringLiteral("Option Explicit\r\nFunction Main()\r\nx = 1\r\nEnd Function")), QStringLiteral("error 500"));
    EXPECT_EQ(evalMain(QStringLiteral("Option Explicit\r\nFunction Main()\r\nDim x\r\nx = 1\r\nMain = x\r\nEnd Function")),
              QStringLiteral("Integer 1"));
}

TEST(Language, BuiltinFunctions)
{
    const struct {
        const char *expression;
        const char *expected;
    } rows[] = {
        {"Len(\"abc\")", "Long 3"},
        {"Left(\"abcdef\", 2) & Right(\"abcdef\", 2) & Mid(\"abcdef\", 3, 2) & Mid(\"abc\", 2)", "String abefcdbc"},
        {"Mid(\"abc\", 0)", "error 5"},
        {"InStr(\"hello\", \"l\") & InStr(4, \"hello\", \"l\") & InStr(\"Hello\", \"h\") & InStr(1, \"Hello\", \"h\", 1)", "String 3401"},
        {"InStrRev(\"a,b,c\", \",\")", "Long 4"},
        {"UCase(\"abc\") & LCase(\"DEF\")", "String ABCdef"},
        {"\"[\" & Trim(\"  a  \") & LTrim(\" b\") & RTrim(\"c \") & \"]\"", "String [abc]"},
        {"Replace(\"a-b-c\", \"-\", \"+\")", "String a+b+c"},
        {"Replace(\"aAa\", \"a\", \"x\", 1, -1, vbTextCompare)", "String xxx"},
        {"Join(Split(\"a,b,c\", \",\"), \"|\")", "String a|b|c"},
        {"UBound(Split(\"\"))", "Long -1"},
        {"UBound(Split(\"a b  c\"))", "Long 3"},
        {"Space(3) & String(2, \"x\") & StrReverse(\"abc\")", "String    xxcba"},
        {"StrComp(\"a\", \"B\", 1)", "Integer -1"},
        {"Join(Filter(Array(\"ab\", \"cd\", \"ae\"), \"a\"), \",\")", "String ab,ae"},
        {"Asc(\"A\") & Chr(66) & ChrW(67)", "String 65BC"},
        {"Hex(255) & \" \" & Hex(-1) & \" \" & Oct(8)", "String FF FFFF 10"},
        {"Abs(-2.5)", "Double 2.5"},
        {"Int(-2.5) & Fix(-2.5)", "String -3-2"},
        {"Round(2.5) & Round(3.5) & Round(2.25, 1)", "String 242.2"},
        {"Sgn(-3) & Sqr(16) & Exp(0) & Log(1)", "String -1410"},
        {"Sqr(-1)", "error 5"},
        {"IsNumeric(\"12.5\") & IsNumeric(\"abc\") & IsNumeric(Empty)", "String TrueFalseTrue"},
        {"IsDate(\"12/14/2026\") & IsEmpty(Empty) & IsNull(Null) & IsArray(Array()) & IsObject(Nothing)", "String TrueTrueTrueTrueTrue"},
        {"TypeName(CreateObject(\"Scripting.Dictionary\"))", "String Dictionary"},
        {"VarType(\"s\") & VarType(1) & VarType(1.5) & VarType(Array())", "String 8258204"},
        {"Year(#12/14/2026#) & Month(#12/14/2026#) & Day(#12/14/2026#)", "String 20261214"},
        {"Hour(#1:02:03 PM#) & Minute(#1:02:03 PM#) & Second(#1:02:03 PM#)", "String 1323"},
        {"Weekday(#12/14/2026#) & WeekdayName(2) & MonthName(12, True)", "String 2MondayDec"},
        {"DateAdd(\"m\", 1, #1/31/2026#)", "Date 2/28/2026"},
        {"DateAdd(\"d\", -1, #3/1/2026#)", "Date 2/28/2026"},
        {"DateDiff(\"d\", #12/1/2026#, #12/14/2026#) & \" \" & DateDiff(\"m\", #1/31/2026#, #2/1/2026#)", "String 13 1"},
        {"DatePart(\"q\", #8/1/2026#) & DatePart(\"y\", #2/1/2026#)", "String 332"},
        {"DateSerial(2026, 13, 1)", "Date 1/1/2027"},
        {"TimeSerial(13, 30, 0)", "Date 1:30:00 PM"},
        {"DateValue(\"12/14/2026 10:00:00 AM\")", "Date 12/14/2026"},
        {"FormatDateTime(#12/14/2026 1:05:00 PM#, vbShortTime)", "String 13:05"},
        {"FormatDateTime(#12/14/2026#, vbLongDate)", "String Monday, December 14, 2026"},
        {"FormatNumber(1234.567) & \" \" & FormatNumber(-0.5, 1, 0)", "String 1,234.57 -.5"},
        {"FormatPercent(0.256, 1)", "String 25.6%"},
        {"LBound(Array(1)) & UBound(Array(1, 2, 3))", "String 02"},
        {"UBound(1)", "error 13"},
        {"CreateObject(\"WScript.Shell\")", "error 429"},
        {"MsgBox(\"x\")", "Integer 1"},
        {"Len(Null)", "Null"},
        {"Len(12345)", "Long 5"},
        {"Rnd() < 1", "Boolean True"},
        {"vbCrLf = Chr(13) & Chr(10)", "Boolean True"},
        {"vbObjectError", "Long -2147221504"},
        {"Timer() >= 0", "Boolean True"},
        {"Year(Now) >= 2024", "Boolean True"},
    };
    // Round(2.5) is 2 and Round(3.5) is 4, so halves go to the even digit, and Round(2.25, 1) is
    // 2.2. Hex(-1) is FFFF. VarType gives 8, 2, 5 and 8204. Adding a month to the 31st clamps to
    // the shorter month's last day. DateDiff in months counts one boundary crossed a day apart.
    // DatePart gives quarter 3 and day 32. FormatNumber without a leading digit writes -.5.
    for (const auto &row : rows)
        EXPECT_EQ(evalExpr(QString::fromUtf8(row.expression)), QString::fromUtf8(row.expected)) << row.expression;
}
