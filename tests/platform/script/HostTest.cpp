// The host's members: language, error fields and report, guards, objects and message boxes.
#include "ScriptTestSupport.h"

#include "platform/script/ObjectFactory.h"

using namespace Script;

TEST(Host, RuntimeErrorFieldsAndReport)
{
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Main()\r\n\tDim x\r\n\tx = 1 / 0\r\nEnd Function")));
    // Run's return value is ignored here; the failure is read back through Error() and
    // errorReport().
    host.Run(QStringLiteral("Main"));
    const ScriptError &e = host.Error();
    EXPECT_EQ(e.Number, 11);
    EXPECT_EQ(e.Description, QStringLiteral("Division by zero"));
    EXPECT_EQ(e.Line, 3);
    EXPECT_EQ(e.Column, 0);
    EXPECT_EQ(e.Text, QString());
    // errorReport joins the fields with CRLF in a fixed order: Number, Desc, Column, Line, Text,
    // then Source. Source alone tells a runtime error from a compilation error.
    EXPECT_EQ(host.errorReport(), QStringLiteral("Error.\r\nNumber: 11\r\nDesc: Division by zero\r\nColumn: 0\r\n"
                                                 "Line: 3\r\nText: \r\nSource: VBScript runtime error"));
}

TEST(Host, CompileErrorFieldsAndClearing)
{
    ScriptHost host;
    // The If lacks Then, so AddCode returns false. Column is the zero-based offset in that line
    // where parsing stopped, with the tab counted as one character: tab 0, I 1, f 2, space 3, x 4,
    // space 5, so "Main" starts at 6.
    EXPECT_FALSE(host.AddCode(QStringLiteral("Function Main()\r\n\tIf x Main = 1\r\nEnd Function")));
    EXPECT_EQ(host.Error().Number, 1017);
    EXPECT_EQ(host.Error().Line, 2);
    EXPECT_EQ(host.Error().Column, 6);
    // Text holds the whole offending source line, with the tab kept and the CRLF dropped.
    EXPECT_EQ(host.Error().Text, QStringLiteral("\tIf x Main = 1"));
    EXPECT_EQ(host.errorReport(), QStringLiteral("Error.\r\nNumber: 1017\r\nDesc: Expected 'Then'\r\nColumn: 6\r\n"
                                                 "Line: 2\r\nText: \tIf x Main = 1\r\nSource: VBScript compilation error"));
    // setLanguage matches the name regardless of case, and a successful call resets the error
    // number to 0.
    EXPECT_TRUE(host.setLanguage(QStringLiteral("vbscript")));
    EXPECT_EQ(host.Error().Number, 0);
    // An unknown name fails with 5 and leaves the current language in place, which Language()
    // reports in its canonical spelling.
    EXPECT_FALSE(host.setLanguage(QStringLiteral("Perl")));
    EXPECT_EQ(host.Error().Number, 5);
    EXPECT_EQ(host.Language(), QStringLiteral("VBScript"));
    // A failed block defines nothing.
    host.Run(QStringLiteral("Main"));
    // Running a name that was never defined gives 35.
    EXPECT_EQ(host.Error().Number, 35);
}

TEST(Host, DeadlineEndsARunawayLoop)
{
    ScriptHost host;
    host.setTimeLimit(std::chrono::milliseconds(200));
    // On Error Resume Next inside Main does not swallow the timeout: Run still ends with 6000.
    ASSERT_TRUE(host.AddCode(QStringLiteral(
        "Function Main()\r\nOn Error Resume Next\r\nDo\r\nx = x + 1\r\nLoop\r\nEnd Function")));
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 6000);
    EXPECT_EQ(host.Error().Description, QStringLiteral("Script timed out"));
    // Top-level statements run while the block is added, so the deadline also covers AddCode,
    // which then returns false with the same 6000.
    EXPECT_FALSE(host.AddCode(QStringLiteral("While True\r\nWend")));
    EXPECT_EQ(host.Error().Number, 6000);
    // The host stays usable.
    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Main()\r\nMain = 1\r\nEnd Function")));
    // The later Main replaces the looping one, and neither earlier timeout carries over into this
    // run, which returns 1.
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("1"));
}

TEST(Host, DepthLimitEndsRunawayRecursion)
{
    ScriptHost host;
    host.setMaxDepth(200);
    // Down has no base case, so only the depth limit of 200 ends it. The resume-next handler in
    // Main does not keep the error from reaching Error().
    ASSERT_TRUE(host.AddCode(QStringLiteral(
        "Function Main()\r\nOn Error Resume Next\r\nMain = Down(0)\r\nEnd Function\r\n"
        "Function Down(n)\r\nDown = Down(n + 1)\r\nEnd Function")));
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 28);
    EXPECT_EQ(host.Error().Description, QStringLiteral("Out of stack space"));
    EXPECT_EQ(host.Error().Line, 6);
}

TEST(Host, DefaultDepthLimitHoldsWithoutExhaustingTheStack)
{
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(QStringLiteral(
        "Function Down(n)\r\nIf n = 0 Then\r\nDown = 0\r\nElse\r\nDown = 1 + Down(n - 1)\r\nEnd If\r\nEnd Function")));
    // Each level adds 1 to the result of the level below, and Down(0) is 0, so 900 levels return
    // 900 under the default limit. The 100000 levels that follow end with 28 instead of a crash.
    EXPECT_EQ(toString(host.Run(QStringLiteral("Down"), {Variant(900)})), QStringLiteral("900"));
    host.Run(QStringLiteral("Down"), {Variant(100000)});
    EXPECT_EQ(host.Error().Number, 28);
}

// Each call of this recursion evaluates a deep expression: the stack runs out long before the
// call depth limit, and the run ends with 28 instead of a crash.
TEST(Host, DeepExpressionsInDeepRecursionEndWithOutOfStack)
{
    ScriptHost host;
    // The call limit is raised to a million so it cannot be what stops the run; the 28 must come
    // from the stack guard.
    host.setMaxDepth(1000000);
    // The body is Down(n - 1) followed by 900 copies of " + 1", giving one deep expression per
    // call.
    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Down(n)\r\nIf n > 0 Then Down = Down(n - 1)")
                             + QStringLiteral(" + 1").repeated(900) + QStringLiteral("\r\nEnd Function")));
    host.Run(QStringLiteral("Down"), {Variant(100000)});
    EXPECT_EQ(host.Error().Number, 28);
    // Down(0) skips the assignment and returns Empty. Down(1) adds 900 ones to that, giving 900,
    // and Down(2) adds another 900, giving 1800. This also shows the host still runs after running
    // out of stack.
    EXPECT_EQ(toString(host.Run(QStringLiteral("Down"), {Variant(2)})), QStringLiteral("1800"));
}

// A run that keeps growing ends with 7 once it holds more than the limit, and the host goes on.
TEST(Host, MemoryLimitEndsARunawayWithOutOfMemory)
{
    // The limit is 32 MiB, and the check below lets the process peak grow by less than four times
    // that, 128 MiB.
    constexpr qint64 Limit = 32 * 1024 * 1024;
    // The cases grow a text by doubling, both directly and through a second variable. Others fill
    // a dictionary, chain class instances, or double an array with ReDim Preserve. The rest make
    // single huge requests through ReDim, Space and an executed String.
    const char *const runaways[] = {
        "Function Main()\r\ns = \"x\"\r\nDo\r\ns = s & s\r\nLoop\r\nEnd Function",
        "Function Main()\r\ns = \"x\"\r\nDo\r\nt = s & s\r\ns = t\r\nLoop\r\nEnd Function",
        "Function Main()\r\nSet d = CreateObject(\"Scripting.Dictionary\")\r\nDo\r\nd.Add i, \"item \" & i\r\n"
        "i = i + 1\r\nLoop\r\nEnd Function",
        "Class Node\r\nPublic nxt, text\r\nEnd Class\r\nFunction Main()\r\nSet head = Nothing\r\nDo\r\n"
        "Set n = New Node\r\nSet n.nxt = head\r\nn.text = Space(50)\r\nSet head = n\r\nLoop\r\nEnd Function",
        "Function Main()\r\nReDim a(0)\r\nDo\r\nReDim Preserve a(UBound(a) * 2 + 1)\r\nLoop\r\nEnd Function",
        "Function Main()\r\nReDim a(100000, 100000)\r\nEnd Function",
        "Function Main()\r\ns = Space(100000000)\r\nEnd Function",
        "Function Main()\r\nExecute \"s = String(100000000, \"\"x\"\")\"\r\nEnd Function",
    };
    for (const char *runaway : runaways) {
        ScriptHost host;
        host.setMemoryLimit(Limit);
        ASSERT_TRUE(host.AddCode(QString::fromUtf8(runaway)));
        const qint64 peakBefore = ScriptTest::peakResidentBytes();
        host.Run(QStringLiteral("Main"));
        EXPECT_EQ(host.Error().Number, 7) << runaway;
        EXPECT_EQ(host.Error().Description, QStringLiteral("Out of memory"));
        // The peak bound means a single huge request, such as the 100000 by 100000 array, has to
        // be refused rather than allocated and then counted.
        EXPECT_LT(ScriptTest::peakResidentBytes() - peakBefore, 4 * Limit) << runaway;
        ASSERT_TRUE(host.AddCode(QStringLiteral("Function Two()\r\nTwo = 1 + 1\r\nEnd Function")));
        EXPECT_EQ(toString(host.Run(QStringLiteral("Two"))), QStringLiteral("2"));
    }
}

// A value nested a few hundred thousand deep is released without exhausting the stack.
TEST(Host, DeeplyNestedValuesAreReleased)
{
    // The first program wraps the previous a in a new one-element array 200000 times, so the
    // outermost UBound is 0. The second chains 100000 dictionaries through the key "next", so the
    // head has Count 1 and Main is 0.
    const char *const programs[] = {
        "Function Main()\r\nFor i = 1 To 200000\r\na = Array(a)\r\nNext\r\nMain = UBound(a)\r\nEnd Function",
        "Function Main()\r\nFor i = 1 To 100000\r\nSet e = CreateObject(\"Scripting.Dictionary\")\r\n"
        "e.Add \"next\", d\r\nSet d = e\r\nNext\r\nMain = d.Count - 1\r\nEnd Function",
    };
    for (const char *program : programs)
        EXPECT_EQ(ScriptTest::evalMain(QString::fromUtf8(program)), QStringLiteral("Long 0")) << program;
}

TEST(Host, CreateObjectFollowsTheAllowList)
{
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Main(id)\r\nSet Main = CreateObject(id)\r\nEnd Function")));
    // WScript.Shell is refused with 429, and the description quotes the requested id.
    host.Run(QStringLiteral("Main"), {Variant(QStringLiteral("WScript.Shell"))});
    EXPECT_EQ(host.Error().Number, 429);
    EXPECT_EQ(host.Error().Description, QStringLiteral("ActiveX component can't create object: 'WScript.Shell'"));
    // The id is matched regardless of case, and a successful Run resets the error number to 0.
    const Variant d = host.Run(QStringLiteral("Main"), {Variant(QStringLiteral("scripting.dictionary"))});
    EXPECT_EQ(host.Error().Number, 0);
    EXPECT_TRUE(d.isObject());
    EXPECT_TRUE(ObjectFactory::contains(QStringLiteral("Scripting.Dictionary")));
}

TEST(Host, DictionaryMembers)
{
    // Under vbTextCompare, "A" and "a" are one key: Item("a") = 3 overwrites the value of "A" but
    // keeps its spelling, and d("b") = 2 adds a key. Keys come back in insertion order, giving
    // "A=3;b=2;". Exists("B") then gives True and Count gives 2. After "a" is removed, Items joins
    // to "2", and RemoveAll leaves Count 0.
    const QString code = QStringLiteral(
        "Function Main()\r\nSet d = CreateObject(\"Scripting.Dictionary\")\r\nd.CompareMode = vbTextCompare\r\n"
        "d.Add \"A\", 1\r\nd(\"b\") = 2\r\nd.Item(\"a\") = 3\r\nFor Each k In d.Keys\r\ns = s & k & \"=\" & d(k) & \";\"\r\nNext\r\n"
        "s = s & d.Exists(\"B\") & d.Count\r\nd.Remove \"a\"\r\ns = s & Join(d.Items, \",\")\r\nd.RemoveAll\r\n"
        "Main = s & d.Count\r\nEnd Function");
    EXPECT_EQ(ScriptTest::evalMain(code), QStringLiteral("String A=3;b=2;True220"));
    // Adding a key that already exists gives 457.
    EXPECT_EQ(ScriptTest::evalMain(QStringLiteral("Function Main()\r\nSet d = CreateObject(\"Scripting.Dictionary\")\r\n"
                                                  "d.Add 1, 1\r\nd.Add 1, 2\r\nEnd Function")),
              QStringLiteral("error 457"));
}

// The member table's rules: argument counts, read-only and write-only members, the default member.
TEST(Host, DictionaryMemberRules)
{
    // Each body runs after d holds "a" mapped to 1. Count cannot be assigned and Key cannot be
    // read, both giving 438. A missing key given to Key or Remove gives 32811, and renaming onto a
    // key in use gives 457. Key keeps the value, so renaming "a" to "z" yields "z1".
    const std::pair<const char *, const char *> rows[] = {
        {"d.Add \"k\"", "error 450"},
        {"x = d.Exists()", "error 450"},
        {"x = d.Count(1)", "error 13"},      // 1 applied to the Long that Count gives
        {"d.Count = 3", "error 438"},
        {"x = d.Key(\"a\")", "error 438"},
        {"d.Key(\"a\") = \"z\"\r\nMain = d.Keys()(0) & d(\"z\")", "String z1"},
        {"d.Key(\"q\") = \"z\"", "error 32811"},
        {"d.Add \"b\", 2\r\nd.Key(\"a\") = \"b\"", "error 457"},
        {"d.Remove \"q\"", "error 32811"},
        {"d.CompareMode = 1", "error 5"},
        {"Main = d(\"a\") + d.Item(\"b\") + d.Count", "Long 3"},   // reading "b" added it
        {"Set e = CreateObject(\"Scripting.Dictionary\")\r\nSet d(\"o\") = e\r\nMain = d(\"o\") Is e", "Boolean True"},
        {"Main = d.Frob", "error 438"},
    };
    for (const auto &[body, expected] : rows) {
        const QString code = QStringLiteral("Function Main()\r\nSet d = CreateObject(\"Scripting.Dictionary\")\r\n"
                                            "d.Add \"a\", 1\r\n")
                             + QString::fromUtf8(body) + QStringLiteral("\r\nEnd Function");
        EXPECT_EQ(ScriptTest::evalMain(code), QString::fromUtf8(expected)) << body;
    }
}

TEST(Host, MessageBoxesGoThroughTheHost)
{
    QStringList seen;
    ScriptHost host;
    // setServices takes a MsgBox callback (prompt, buttons, title) that returns the button code,
    // and an InputBox callback (prompt, title, default) that returns the typed text. Both
    // callbacks record their arguments.
    host.setServices({[&](const QString &prompt, qint32 buttons, const QString &title) {
                          seen << prompt << QString::number(buttons) << title;
                          return 6;
                      },
                      [&](const QString &prompt, const QString &title, const QString &fallback) {
                          seen << prompt << title << fallback;
                          return QStringLiteral("typed");
                      }});
    ASSERT_TRUE(host.AddCode(QStringLiteral(
        "Function Main()\r\nMain = MsgBox(\"Go?\", vbYesNo, \"T\") & InputBox(\"Name\", \"T2\", \"d\")\r\nEnd Function")));
    // MsgBox's 6 is concatenated with InputBox's "typed", and vbYesNo reaches the callback as 4.
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("6typed"));
    // The recorded order shows MsgBox was called before InputBox, left to right.
    EXPECT_EQ(seen, QStringList({QStringLiteral("Go?"), QStringLiteral("4"), QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("T2"), QStringLiteral("d")}));
}

TEST(Host, GlobalsPersistAcrossBlocksAndCalls)
{
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(QStringLiteral("Dim total\r\ntotal = 10\r\nSub Add(n)\r\ntotal = total + n\r\nEnd Sub")));
    // Top-level "Add 5" runs when this block is added and calls Add from the earlier block, so
    // total is 15 before Main runs.
    ASSERT_TRUE(host.AddCode(QStringLiteral("Add 5\r\nFunction Main()\r\nAdd 1\r\nMain = total\r\nEnd Function")));
    // Each Run adds 1 to the persisted total: first 16, then 17.
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("16"));
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("17"));
}

TEST(Host, LanguagesKeepSeparateNamespaces)
{
    ScriptHost host;
    ASSERT_TRUE(host.AddCode(QStringLiteral("Function Main()\r\nMain = \"vb\"\r\nEnd Function")));
    // Each language keeps its own definitions, so the JScript Main neither replaces nor hides the
    // VBScript one.
    ASSERT_TRUE(host.setLanguage(QStringLiteral("JScript")));
    ASSERT_TRUE(host.AddCode(QStringLiteral("function Main() { return 'js'; }")));
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("js"));
    ASSERT_TRUE(host.setLanguage(QStringLiteral("VBScript")));
    EXPECT_EQ(toString(host.Run(QStringLiteral("Main"))), QStringLiteral("vb"));
    // Reset drops the VBScript definitions, so Main is undefined again and Run gives 35.
    host.Reset();
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 35);
}
