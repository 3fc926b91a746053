// Compile errors: number, 1-based line, 0-based column and the line's text, found by a check
// that runs nothing.
#include "ScriptTestSupport.h"

#include "platform/script/ScriptEngine.h"

using namespace Script;

namespace {

// line is 1-based and column 0-based; for "Dim 5" the column 4 points at the 5, and for "x = (1 +
// 2" the column 10 is the end of the text.
struct Row {
    const char *code;
    qint32 number;
    qint32 line;
    qint32 column;
};

} // namespace

TEST(CompileErrors, NumbersLinesAndColumns)
{
    const Row rows[] = {
        {"x = (1 + 2", 1006, 1, 10},
        {"Dim 5", 1010, 1, 4},
        {"Function Main()\r\nMain = 1", 1014, 2, 8},
        {"Function Main()\r\nEnd Sub", 1015, 2, 4},
        {"If x Then\r\ny = 1\r\nEnd Function", 1012, 3, 4},
        {"If x = 1\r\nEnd If", 1017, 1, 8},
        {"x = ", 1023, 1, 4},
        {"x = 1 +", 1023, 1, 7},
        {"Then", 1024, 1, 0},
        {"x = 1 2", 1025, 1, 6},
        {"x = \"abc", 1033, 1, 8},
        {"Dim a\r\nDim a", 1041, 2, 4},
        {"Function F(a, a)\r\nEnd Function", 1041, 1, 14},
        {"Sub S(a, b)\r\nEnd Sub\r\nS(1, 2)", 1044, 3, 7},
        {"For i = 1 10\r\nNext", 1013, 1, 10},
        {"For i 1 To 10\r\nNext", 1011, 1, 6},
        {"For i = 1 To 2\r\nx = 1", 1020, 2, 5},
        {"Do\r\nx = 1", 1019, 2, 5},
        {"While x\r\ny = 1", 1018, 2, 5},
        {"Loop", 1038, 1, 0},
        {"Next", 1055, 1, 0},
        {"Exit Do", 1039, 1, 5},
        {"Function F()\r\nExit Sub\r\nEnd Function", 1039, 2, 5},
        {"Select Case x\r\nx = 1\r\nEnd Select", 1021, 2, 0},
        {"Dim a(n)", 1026, 1, 6},
        {"Const c = x", 1045, 1, 10},
        {"Property Get P\r\nEnd Property", 1048, 1, 0},
        {"x = Me", 1037, 1, 4},
        {"x = 1 $ 2", 1032, 1, 6},
        {"x = 12abc", 1025, 1, 6},
        {"For Each x On y\r\nNext", 1046, 1, 11},
        {"On Error Goto Label", 1002, 1, 14},
        {"Class C\r\nx = 1\r\nEnd Class", 1024, 2, 0},
        {"Do While x\r\nLoop Until y", 1025, 2, 5},
        {"Call", 1010, 1, 4},
        {"x = 1\ny = (2\nz = 3", 1006, 2, 6},
        {"x = 1\ry = (2\rz = 3", 1006, 2, 6},
        {"x = 1 _\r\n  + (2\r\nz = 3", 1006, 2, 6},
    };
    // A fresh host per row keeps one row's error from carrying into the next.
    for (const Row &row : rows) {
        ScriptHost host;
        const QString code = QString::fromUtf8(row.code);
        EXPECT_FALSE(host.CheckSyntax(code)) << row.code;
        const ScriptError &e = host.Error();
        EXPECT_EQ(e.Number, row.number) << row.code << " / " << e.Description.toStdString();
        EXPECT_EQ(e.Line, row.line) << row.code;
        EXPECT_EQ(e.Column, row.column) << row.code;
        // The reported text must be the whole source line that holds the error, as sourceLine
        // gives it for that line number.
        EXPECT_EQ(e.Text, sourceLine(code, row.line)) << row.code;
        EXPECT_EQ(e.Source, QStringLiteral("VBScript compilation error"));
        EXPECT_EQ(e.Description, errorText(row.number));
    }
}

// Each script must pass CheckSyntax on its own host; on failure the host's errorReport is printed,
// so the failing construct shows. The empty script, blank lines and trailing spaces after Dim must
// pass too.
TEST(CompileErrors, ValidScriptsOfTheWholeGrammarPass)
{
    const char *scripts[] = {
        "Option Explicit\r\nDim a, b(3), c()\r\nConst K = -5, T = \"x\"\r\nReDim c(2, 2)\r\nReDim Preserve c(2, 3)\r\nErase b",
        "Class Account\r\n  Private m_total\r\n  Public Default Property Get Total()\r\n    Total = m_total\r\n"
        "  End Property\r\n  Public Property Let Total(v)\r\n    m_total = v\r\n  End Property\r\n"
        "  Private Sub Class_Initialize()\r\n    m_total = 0\r\n  End Sub\r\n  Public Function Add(n)\r\n"
        "    Me.Total = Me.Total + n : Set Add = Me\r\n  End Function\r\nEnd Class\r\nSet a = New Account",
        "If a Then b = 1 Else b = 2\r\nIf a Then b = 1: c = 2 Else d = 3\r\nIf a Then\r\nElseIf b Then\r\nElse\r\nEnd If",
        "Select Case x\r\nCase 1, 2: y = 1\r\nCase \"a\"\r\ny = 2\r\nCase Else\r\ny = 3\r\nEnd Select",
        "Do Until x > 3\r\nx = x + 1\r\nIf x = 2 Then Exit Do\r\nLoop\r\nDo\r\nLoop While False\r\nWhile False\r\nWend",
        "For i = 10 To 1 Step -2 : Next\r\nFor Each v In Array(1, 2)\r\nExit For\r\nNext",
        "With CreateObject(\"Scripting.Dictionary\")\r\n.Add \"k\", 1\r\nx = .Item(\"k\")\r\nEnd With",
        "On Error Resume Next\r\nErr.Raise vbObjectError + 1, \"me\", \"desc\"\r\nOn Error GoTo 0",
        "Sub S(ByVal a, ByRef b)\r\nb = a\r\nEnd Sub\r\nCall S(1, x)\r\nS 1, x\r\nS (1), x",
        "x = 1 _\r\n  + 2 ' comment\r\nRem another\r\ny = \"He said \"\"hi\"\"\"\r\nz = #1/2/2003# : w = &HFF& + &O7 + 1.5E3",
        "Public Function F(a)\r\nF = a\r\nEnd Function\r\nPrivate Sub G\r\nEnd Sub\r\nPublic x, y\r\nPrivate Const Z = 1",
        ("Function Main(pSsrValue)\r\nIF cdbl(pSsrValue) > 10 Or cdbl(pSsrValue) = 0 THEN\r\n\t\tMain=TRUE\r\nELSE\r\n"
         "\t\tMain=FALSE\r\nEND IF\r\nEnd Function"),
        "x = a.b(1).c.d(2, 3)\r\na.b(1).c = 5\r\nSet a.b = Nothing\r\nx = f(1)(2)\r\nx = [my var] + 1",
        "Stop\r\nExecute \"x = 1\"\r\nx = Eval(\"1\")\r\nx = -y ^ 2 Imp Not z Eqv w",
        "If x Then y = 1 End If",
        "x = \"a\" & vbCrLf & _\r\n\"b\"",
        "",
        "\r\n\r\n",
        "Dim Cnn \r\nDim Rs ",
        "Function Main()\n\tMain=True\nEnd Function",
        "Function Main()\r\tMain=True\rEnd Function",
    };
    for (const char *script : scripts) {
        ScriptHost host;
        EXPECT_TRUE(host.CheckSyntax(QString::fromUtf8(script)))
            << script << "\n" << host.errorReport().toStdString();
    }
}

// Every recursive production, and every chain that nests the tree (a + b + c, a.b.c, f(1)(2)),
// goes through one depth guard: too deep is compile error 1001, never a crash.
TEST(CompileErrors, DeepNestingIsAnErrorNotACrash)
{
    // A case's code is head, then repeated times copies of repeated, then tail.
    struct Deep {
        const char *head;
        const char *repeated;
        const char *tail;
        int times;
    };
    const Deep cases[] = {
        {"x = ", "(", "1", 5000},
        {"x = ", "Not ", "1", 100000},
        {"x = ", "+", "1", 200000},
        {"x = ", "-", "1", 200000},
        {"x = ", "f(", "1", 20000},
        {"x = 1", " + 1", "", 20000},
        {"x = \"a\"", " & \"a\"", "", 20000},
        {"x = 2", " ^ 2", "", 20000},
        {"x = a", ".b", "", 20000},
        {"x = a(1)", "(1)", "", 20000},
        {"", "If x Then\r\n", "", 5000},
        {"", "If x Then ", "y = 1", 20000},
        {"", "Do\r\n", "", 20000},
        {"", "With a\r\n", "", 20000},
        {"", "Select Case 1\r\nCase 1\r\n", "", 20000},
        {"", "For i = 1 To 2\r\n", "", 20000},
    };
    for (const Deep &c : cases) {
        QString code = QString::fromUtf8(c.head);
        const QString piece = QString::fromUtf8(c.repeated);
        // Reserving the final size up front avoids repeated growth while up to 200000 pieces are
        // appended.
        code.reserve(code.size() + piece.size() * c.times + 16);
        for (int i = 0; i < c.times; ++i)
            code += piece;
        code += QString::fromUtf8(c.tail);
        ScriptHost host;
        // Even the unclosed parentheses must give 1001, so the depth guard stops the parse before
        // the missing ')' at the end is ever reported.
        EXPECT_FALSE(host.CheckSyntax(code)) << c.repeated;
        EXPECT_EQ(host.Error().Number, 1001) << c.repeated;
    }
    // Nesting that real scripts use stays well inside the limit.
    ScriptHost host;
    // 300 parentheses pass while 5000 fail, and 500 chained additions pass while 20000 fail, so
    // the limit lies between those counts.
    EXPECT_TRUE(host.CheckSyntax(QStringLiteral("x = ") + QString(300, u'(') + u'1' + QString(300, u')')));
    EXPECT_TRUE(host.CheckSyntax(QStringLiteral("x = 1") + QStringLiteral(" + 1").repeated(500)));
}
