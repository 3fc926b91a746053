// Execute, ExecuteGlobal, Eval and GetRef: code made while the script runs.
#include "ScriptTestSupport.h"

using ScriptTest::checkPrograms;
using ScriptTest::errorOfMain;
using ScriptTest::Program;

TEST(DynamicCode, ExecuteAndEvalScoping)
{
    const Program programs[] = {
        // Execute runs in the procedure's scope; ExecuteGlobal in the global one.
        {"Function Main()\nx = 1\nExecute \"x = x + 1\"\nMain = x\nEnd Function", "Integer 2"},
        {"Function Main()\nDim x\nx = 1\nExecuteGlobal \"x = 5\"\nMain = x & \"/\" & G()\nEnd Function\n"
         "Function G()\nG = x\nEnd Function",
         "String 1/5"},
        // What Execute declares in a procedure is local to that call: the procedure's own code
        // sees it, before a global of that name; other procedures, the procedures the text
        // defines, and later calls of the same procedure do not.
        {"Function Main()\nExecute \"Dim y : y = 3\"\nMain = G()\nEnd Function\nFunction G()\nG = y\nEnd Function",
         "Empty "},
        {"Dim y\ny = \"global\"\nFunction Main()\nMain = y\nExecute \"Dim y : y = 3\"\nMain = Main & y\ny = y + 1\n"
         "Main = Main & y & G()\nEnd Function\nFunction G()\nG = y\nEnd Function",
         "String global34global"},
        {"Sub Bump(v)\nv = v + 1\nEnd Sub\nFunction Main()\nExecute \"k = 5 : Dim a(2) : a(1) = 7\"\nBump k\n"
         "Main = k & a(1)\nEnd Function",
         "String 67"},
        {"Function Main()\nExecute \"Dim y : y = 3\"\nExecute \"y = y + 1 : z = y * 2 : Const C = 10\"\n"
         "Main = Eval(\"y & z & C\") & \"/\" & G()\nEnd Function\nFunction G()\nG = TypeName(y) & TypeName(z) & TypeName(C)\nEnd Function",
         "String 4810/EmptyEmptyEmpty"},
        {"Function Main()\nExecute \"Dim q : q = 1\" & vbCrLf & \"Function ReadQ() : ReadQ = TypeName(q) : End Function\"\n"
         "Main = ReadQ() & Eval(\"q\")\nEnd Function",
         "String Empty1"},
        {"Function F(n)\nIf n = 0 Then\nF = Eval(\"TypeName(w)\")\nElse\nExecute \"w = n\"\nF = F(n - 1) & Eval(\"w\")\nEnd If\n"
         "End Function\nFunction Main()\nMain = F(2) & \"/\" & F(1)\nEnd Function",
         "String Empty12/Empty1"},
        // They go when the call ends, objects and all.
        {"Dim ended\nClass K\nPrivate Sub Class_Terminate()\nended = ended + 1\nEnd Sub\nEnd Class\n"
         "Sub S()\nExecute \"Dim o : Set o = New K\"\nEnd Sub\nFunction Main()\nS\nS\nMain = ended\nEnd Function",
         "Integer 2"},
        {"Function Main()\nExecuteGlobal \"Dim v : v = 4\"\nMain = G()\nEnd Function\nFunction G()\nG = v\nEnd Function",
         "Integer 4"},
        // Inside ExecuteGlobal an Execute is global code too: it sees no locals of the procedure.
        {"Function Main()\nx = 1\nExecuteGlobal \"Execute \"\"x = 2\"\"\"\nMain = x & G()\nEnd Function\n"
         "Function G()\nG = x\nEnd Function",
         "String 12"},
        // A name the procedure has is not declared again.
        {"Function Main()\nDim x\nExecute \"Dim x\"\nEnd Function", "error 1041"},
        {"Function Main()\nExecute \"Dim x : Dim x\"\nEnd Function", "error 1041"},
        // Procedures and classes defined at run time are there for the code that follows.
        {"Function Main()\nExecuteGlobal \"Function Sq(n) : Sq = n * n : End Function\"\nMain = Sq(4) + Eval(\"Sq(2)\")\nEnd Function",
         "Integer 20"},
        {"Function Main()\nExecuteGlobal \"Class Z : Public v : End Class\"\nSet o = New Z\no.v = 9\nMain = TypeName(o) & o.v\nEnd Function",
         "String Z9"},
        // A procedure replaced while it runs finishes as it was.
        {"Function F()\nExecuteGlobal \"Function F() : F = 2 : End Function\"\nF = 1\nEnd Function\n"
         "Function Main()\nMain = F() & F()\nEnd Function",
         "String 12"},
        // Eval reads an expression, where = compares.
        {"Function Main()\nx = 3\nMain = Eval(\"x = 3\") & Eval(\"x * 2 + 1\")\nEnd Function", "String True7"},
        {"Const K = 10\nFunction Main()\nConst L = 5\nMain = Eval(\"K + L\")\nEnd Function", "Integer 15"},
        // Inside a method: fields, other members and Me.
        {"Class Acc\nPrivate total\nPublic Function Run()\nExecute \"total = 7\"\nRun = Eval(\"total * 2\") + Eval(\"Me.Half\")\nEnd Function\n"
         "Public Property Get Half()\nHalf = total / 2\nEnd Property\nEnd Class\n"
         "Function Main()\nSet o = New Acc\nMain = o.Run()\nEnd Function",
         "Double 17.5"},
    };
    checkPrograms(programs, std::size(programs));
}

// A compile error in the text is a run-time error of the statement that ran it, with the
// compiler's number, text and source; errors inside are reported at that statement's line.
TEST(DynamicCode, ErrorsInTheText)
{
    const Program programs[] = {
        {"Function Main()\nOn Error Resume Next\nExecute \"x = \"\nMain = Err.Number & \"|\" & Err.Description & \"|\" & Err.Source\nEnd Function",
         "String 1023|Expected expression|VBScript compilation error"},
        {"Function Main()\nOn Error Resume Next\nx = Eval(\"1 +\")\nMain = Err.Number\nEnd Function", "Long 1023"},
        {"Function Main()\nOn Error Resume Next\nExecute \"x = 1 / 0\"\nMain = Err.Number\nEnd Function", "Long 11"},
    };
    checkPrograms(programs, std::size(programs));
    const struct {
        const char *code;
        const char *error;
    } failures[] = {
        {"Function Main()\r\nx = 1\r\nExecute \"If x Then\"\r\nEnd Function", "1014 line 3: Expected 'End'"},
        {"Function Main()\r\n\r\nExecute \"a = 1\" & vbCrLf & \"b = 1 / 0\"\r\nEnd Function", "11 line 3: Division by zero"},
        // Text that runs itself hits the depth guard, not the stack.
        {"Function Main()\r\ns = \"Execute s\"\r\nExecute s\r\nEnd Function", "28 line 3: Out of stack space"},
        {"Function Main()\r\ns = \"Eval(s)\"\r\nx = Eval(s)\r\nEnd Function", "28 line 3: Out of stack space"},
    };
    for (const auto &f : failures)
        EXPECT_EQ(errorOfMain(QString::fromUtf8(f.code)), QString::fromUtf8(f.error)) << f.code;
}

TEST(DynamicCode, DeadlineAppliesInside)
{
    Script::ScriptHost host;
    host.setTimeLimit(std::chrono::milliseconds(200));
    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Main()\r\nExecute \"Do : Loop\"\r\nEnd Function\r\n"
                                            "Function Spin()\r\nOn Error Resume Next\r\nSpin = Eval(\"Forever()\")\r\nEnd Function\r\n"
                                            "Function Forever()\r\nDo : Loop\r\nEnd Function")));
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 6000);
    host.Run(QStringLiteral("Spin"));
    EXPECT_EQ(host.Error().Number, 6000);
}

TEST(DynamicCode, GetRefCallsTheProcedure)
{
    const Program programs[] = {
        {"Function Add(a, b)\nAdd = a + b\nEnd Function\nFunction Main()\nSet f = GetRef(\"add\")\nMain = f(2, 3)\nEnd Function",
         "Integer 5"},
        // A callback handed to a procedure, called as a statement and in an expression.
        {"Dim t\nSub Collect(v)\nt = t & v\nEnd Sub\nFunction Twice(v)\nTwice = v & v\nEnd Function\n"
         "Sub Visit(arr, fn, g)\nFor Each x In arr\nfn g(x)\nNext\nEnd Sub\n"
         "Function Main()\nVisit Array(1, 2), GetRef(\"Collect\"), GetRef(\"Twice\")\nMain = t\nEnd Function",
         "String 1122"},
        {"Dim hits\nSub Tick\nhits = hits + 1\nEnd Sub\nSet g = GetRef(\"Tick\")\n"
         "Function Main()\ng\nCall g()\nMain = hits & TypeName(g)\nEnd Function",
         "String 2Object"},
        {"Function Main()\nSet f = GetRef(\"Nope\")\nEnd Function", "error 5"},
        {"Sub One(a)\nEnd Sub\nFunction Main()\nSet f = GetRef(\"One\")\nf 1, 2\nEnd Function", "error 450"},
    };
    checkPrograms(programs, std::size(programs));
}
