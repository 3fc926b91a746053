// Classes: members, properties, default members, Me, New, and the two events.
#include "ScriptTestSupport.h"

using ScriptTest::checkPrograms;
using ScriptTest::errorOfMain;
using ScriptTest::evalMain;
using ScriptTest::Program;

namespace {

// A class whose events leave a trace in the global t.
const char *const Traced = "Dim t\n"
                           "Class C\n"
                           "  Public Tag\n"
                           "  Private Sub Class_Initialize() : t = t & \"I\" : End Sub\n"
                           "  Private Sub Class_Terminate() : t = t & \"T\" & Tag : End Sub\n"
                           "End Class\n";

QString crlf(QString code)
{
    code.replace(u'\n', QStringLiteral("\r\n"));
    return code;
}

QString traced(const char *rest)
{
    return crlf(QString::fromUtf8(Traced) + QString::fromUtf8(rest));
}

} // namespace

// Class_Initialize runs at New; Class_Terminate when the last reference goes, whatever held it.
TEST(Class, LifeCycleOrder)
{
    const struct {
        const char *main;
        const char *trace;
    } cases[] = {
        {"Function Main()\nSet a = New C\nt = t & \"1\"\nSet b = a\nSet a = Nothing\nt = t & \"2\"\n"
         "Set b = Nothing\nt = t & \"3\"\nMain = t\nEnd Function",
         "I12T3"},
        {"Sub Use()\nSet x = New C\nt = t & \"u\"\nEnd Sub\nFunction Main()\nUse\nt = t & \"a\"\nMain = t\nEnd Function",
         "IuTa"},
        {"Dim g\nFunction Main()\nSet g = New C\ng.Tag = 1\nSet g = New C\nt = t & \"x\"\nMain = t\nEnd Function",
         "IIT1x"},
        // a's terminate fails on its object Tag (no default member): the error is dropped.
        {"Function Main()\nSet a = New C\na.Tag = \"a\"\nSet b = New C\nb.Tag = \"b\"\nSet a.Tag = b\n"
         "Set b = Nothing\nt = t & \"-\"\nSet a = Nothing\nt = t & \"!\"\nMain = t\nEnd Function",
         "II-Tb!"},
        {"Function Main()\nSet a = New C\na.Tag = \"a\"\nSet b = New C\nb.Tag = \"b\"\nSet l = New C\n"
         "Set l.Tag = Nothing\nl.Tag = Empty\nSet d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, a\n"
         "Set a = Nothing\nt = t & \"-\"\nd.RemoveAll\nt = t & \"!\"\nMain = t\nEnd Function",
         "III-Ta!"},
        {"Function Main()\nDim arr(1)\nSet arr(0) = New C\narr(0).Tag = 0\nErase arr\nMain = t\nEnd Function", "IT0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(evalMain(traced(c.main)), c.trace[0] == 'e' ? QString::fromUtf8(c.trace)
                                                                 : QStringLiteral("String ") + QString::fromUtf8(c.trace))
            << c.main;
}

// What a run's frames held ends with the run; globals live on to the next run, and Reset ends them.
TEST(Class, TerminateAtTheEndOfRunAndReset)
{
    Script::ScriptHost host;
    ASSERT_TRUE(host.AddCode(traced("Dim g\nFunction Main()\nSet x = New C\nx.Tag = \"L\"\nSet g = New C\ng.Tag = \"G\"\n"
                                    "Main = t\nEnd Function\nFunction Trace()\nTrace = t\nEnd Function")));
    EXPECT_EQ(Script::toString(host.Run(QStringLiteral("Main"))), QStringLiteral("II"));
    EXPECT_EQ(Script::toString(host.Run(QStringLiteral("Trace"))), QStringLiteral("IITL"));
    host.Reset();
    EXPECT_EQ(host.Error().Number, 0);
}

// A failed run still ends the objects its frames held.
TEST(Class, TerminateAfterAFailedRun)
{
    Script::ScriptHost host;
    ASSERT_TRUE(host.AddCode(traced("Function Main()\nSet x = New C\nx.Tag = 1\nMain = 1 / 0\nEnd Function\n"
                                    "Function Trace()\nTrace = t\nEnd Function")));
    host.Run(QStringLiteral("Main"));
    EXPECT_EQ(host.Error().Number, 11);
    EXPECT_EQ(Script::toString(host.Run(QStringLiteral("Trace"))), QStringLiteral("IT1"));
}

TEST(Class, MembersPropertiesAndDefaults)
{
    const Program programs[] = {
        // Property Let for a value, Property Set for an object.
        {"Class P\nPrivate v\nPublic Property Get Value()\nIf IsObject(v) Then Set Value = v Else Value = v\nEnd Property\n"
         "Public Property Let Value(x)\nv = \"let:\" & x\nEnd Property\n"
         "Public Property Set Value(x)\nSet v = x\nEnd Property\nEnd Class\n"
         "Function Main()\nSet o = New P\no.Value = 5\nr = o.Value\nSet o.Value = New P\nMain = r & \" \" & TypeName(o.Value)\nEnd Function",
         "String let:5 P"},
        // Properties with arguments; a field that is an array.
        {"Class Bag\nPrivate items(3)\nPublic Property Get Item(i)\nItem = items(i)\nEnd Property\n"
         "Public Property Let Item(i, x)\nitems(i) = x\nEnd Property\nEnd Class\n"
         "Function Main()\nSet b = New Bag\nb.Item(2) = \"z\"\nMain = b.Item(2) & IsEmpty(b.Item(1))\nEnd Function",
         "String zTrue"},
        // Public fields (Dim is public), methods returning Me, Private state.
        {"Class Acc\nDim n\nPrivate total\nPrivate Sub Class_Initialize()\ntotal = 0\nEnd Sub\n"
         "Public Function Add(x)\ntotal = total + x\nSet Add = Me\nEnd Function\n"
         "Public Property Get Sum()\nSum = total\nEnd Property\nEnd Class\n"
         "Function Main()\nSet a = New Acc\na.n = 10\nMain = a.Add(1).Add(2).Add(3).Sum + a.n\nEnd Function",
         "Integer 16"},
        // Members call each other by their bare names and through Me.
        {"Class K\nPrivate Function Twice(x)\nTwice = 2 * x\nEnd Function\n"
         "Public Property Get Four()\nFour = Twice(2)\nEnd Property\n"
         "Public Function Eight()\nEight = Me.Four + Four\nEnd Function\nEnd Class\n"
         "Function Main()\nSet o = New K\nMain = o.Eight()\nEnd Function",
         "Integer 8"},
        // A method's Me and private state hold across a call out to a procedure, a method of
        // another instance inside it, and the error that ends that method.
        {"Class N\nPublic Tag\nPrivate secret\nPublic Function Run(other)\nsecret = Tag\n"
         "Run = Outside(other) & secret & Me.Tag\nEnd Function\n"
         "Public Function Fail()\nFail = 1 / 0\nEnd Function\nEnd Class\n"
         "Function Outside(o)\nOn Error Resume Next\nx = o.Fail()\nOutside = Err.Number & \":\" & o.Tag & \":\"\nEnd Function\n"
         "Function Main()\nSet a = New N\na.Tag = \"a\"\nSet b = New N\nb.Tag = \"b\"\nMain = a.Run(b)\nEnd Function",
         "String 11:b:aa"},
        // A Default property reached through the object itself; a Default method with arguments.
        {"Class D\nPublic Default Property Get Name()\nName = \"dflt\"\nEnd Property\nEnd Class\n"
         "Function Main()\nSet o = New D\nx = o\nMain = x & \"/\" & o() & \"/\" & o.Name\nEnd Function",
         "String dflt/dflt/dflt"},
        {"Class M\nPublic Default Function Twice(n)\nTwice = 2 * n\nEnd Function\nEnd Class\n"
         "Function Main()\nSet o = New M\nMain = o(4)\nEnd Function",
         "Integer 8"},
        // Identity, TypeName, IsObject.
        {"Class Thing\nEnd Class\nFunction Main()\nSet a = New Thing\nSet b = a\n"
         "Main = (a Is b) & (a Is New Thing) & TypeName(a) & IsObject(a) & VarType(a)\nEnd Function",
         "String TrueFalseThingTrue9"},
        // Set x = Nothing, then Is Nothing.
        {"Class Thing\nEnd Class\nFunction Main()\nSet a = New Thing\nSet a = Nothing\nMain = a Is Nothing\nEnd Function",
         "Boolean True"},
        // Properties of one object assigned in a With block.
        {"Class Thing\nPublic x, y\nEnd Class\nFunction Main()\nSet a = New Thing\nWith a\n.x = 1\n.y = .x + 1\nEnd With\n"
         "Main = a.x & a.y\nEnd Function",
         "String 12"},
        // Recursion through a method hits the depth guard.
        {"Class R\nPublic Function Down(n)\nDown = Down(n + 1)\nEnd Function\nEnd Class\n"
         "Function Main()\nSet o = New R\nMain = o.Down(1)\nEnd Function",
         "error 28"},
    };
    checkPrograms(programs, std::size(programs));
}

// Each place in the code that reaches a member follows the object it meets: other classes, names
// in any case, members private to other instances, and objects released while their member runs.
TEST(Class, MembersReachedFromOnePlace)
{
    const Program programs[] = {
        // One loop meets a field, a property and methods of that name in two classes.
        {"Class A\nPublic Name\nPublic Function Area(k)\nArea = 10 * k\nEnd Function\n"
         "Public Sub Go(x)\nName = Name & x\nEnd Sub\nEnd Class\n"
         "Class B\nPrivate m\nPublic Property Get NAME()\nNAME = \"b\" & m\nEnd Property\n"
         "Public Property Let NAME(v)\nm = v\nEnd Property\nPublic Property Get area(k)\narea = k\nEnd Property\n"
         "Public Sub GO(x)\nm = m & x & x\nEnd Sub\nEnd Class\n"
         "Function Main()\nFor Each o In Array(New A, New B, New A)\no.name = \"n\"\no.Go 1\n"
         "s = s & o.NAME & o.Area(2) & \";\"\nNext\nMain = s\nEnd Function",
         "String n120;bn112;n120;"},
        // A member public in one class and private in the next.
        {"Class C\nPublic v\nEnd Class\nClass D\nPrivate v\nEnd Class\n"
         "Function Main()\nOn Error Resume Next\nFor Each o In Array(New C, New D)\no.v = 1\nr = r & Err.Number & \",\"\n"
         "Err.Clear\nx = o.v\nr = r & Err.Number & \";\"\nErr.Clear\nNext\nMain = r\nEnd Function",
         "String 0,0;438,438;"},
        // A private member through a reference to the running instance, then to another one.
        {"Class E\nPrivate secret\nPublic Function Peek(other)\nPeek = other.secret\nEnd Function\n"
         "Public Sub Init(v)\nsecret = v\nEnd Sub\nEnd Class\n"
         "Function Main()\nOn Error Resume Next\nSet a = New E\na.Init 1\nSet b = New E\nb.Init 2\n"
         "r = a.Peek(a)\nx = a.Peek(b)\nMain = r & \",\" & Err.Number\nEnd Function",
         "String 1,438"},
        // A property without arguments whose value takes them.
        {"Class L\nPrivate a\nPrivate Sub Class_Initialize()\na = Array(\"x\", \"y\")\nEnd Sub\n"
         "Public Property Get Items()\nItems = a\nEnd Property\nEnd Class\n"
         "Function Main()\nSet o = New L\nFor i = 0 To 1\nMain = Main & o.Items(i)\nNext\nEnd Function",
         "String xy"},
        // The only reference goes while the member runs, reached through a ByRef parameter.
        {"Dim g\nClass K\nPublic v\nPublic Function Drop()\nSet g = Nothing\nv = \"kept\"\nDrop = v & TypeName(g)\n"
         "End Function\nPublic Function DropWith(x)\nDropWith = Drop() & x\nEnd Function\nEnd Class\n"
         "Function Through(o)\nThrough = o.Drop()\nSet g = New K\nSet o = g\nThrough = Through & o.DropWith(1)\n"
         "End Function\nFunction Main()\nSet g = New K\nMain = Through(g)\nEnd Function",
         "String keptNothingkeptNothing1"},
    };
    checkPrograms(programs, std::size(programs));
}

// The run-time errors of objects, with the language's texts and the failing line.
TEST(Class, RunTimeErrors)
{
    const char *const cls = "Class Thing\nPublic Sub Go(x)\nEnd Sub\nPrivate secret\nEnd Class\n";
    const struct {
        const char *main;
        const char *error;
    } cases[] = {
        {"Function Main()\nSet a = New Thing\nx = a.Nope\nEnd Function", "438 line 8: Object doesn't support this property or method: 'Nope'"},
        {"Function Main()\nSet a = New Thing\nx = a.secret\nEnd Function", "438 line 8: Object doesn't support this property or method: 'secret'"},
        {"Function Main()\nSet a = New Thing\na.Go 1, 2\nEnd Function", "450 line 8: Wrong number of arguments or invalid property assignment: 'Go'"},
        {"Function Main()\nSet a = New Thing\nx = a\nEnd Function", "438 line 8: Object doesn't support this property or method: 'Thing'"},
        {"Function Main()\nx = 5\nx.Go 1\nEnd Function", "424 line 8: Object required: 'Go'"},
        {"Function Main()\nSet a = Nothing\na.Go 1\nEnd Function", "91 line 8: Object variable not set"},
        {"Function Main()\nSet a = New Missing\nEnd Function", "506 line 7: Class not defined: 'Missing'"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOfMain(crlf(QString::fromUtf8(cls) + QString::fromUtf8(c.main))), QString::fromUtf8(c.error))
            << c.main;
}

// An error in Class_Initialize fails New (and no Class_Terminate follows); an error in
// Class_Terminate is dropped.
TEST(Class, ErrorsInTheEvents)
{
    const Program programs[] = {
        {"Dim t\nClass Thing\nSub Class_Initialize()\nErr.Raise 5\nEnd Sub\nSub Class_Terminate()\nt = \"T\"\nEnd Sub\nEnd Class\n"
         "Function Main()\nOn Error Resume Next\nSet a = New Thing\nMain = Err.Number & TypeName(a) & t\nEnd Function",
         "String 5Empty"},
        {"Class Thing\nSub Class_Terminate()\nx = 1 / 0\nEnd Sub\nEnd Class\n"
         "Function Main()\nSet a = New Thing\nSet a = Nothing\nMain = \"on\"\nEnd Function",
         "String on"},
    };
    checkPrograms(programs, std::size(programs));
}

// Class_Terminate that keeps Me alive, and long chains of instances, are safe.
TEST(Class, TerminateKeepingMeAndLongChains)
{
    const Program programs[] = {
        {"Dim keep, n\nClass Thing\nSub Class_Terminate()\nn = n + 1\nSet keep = Me\nEnd Sub\nEnd Class\n"
         "Function Main()\nSet a = New Thing\nSet a = Nothing\nSet keep = Nothing\nMain = n & TypeName(keep)\nEnd Function",
         "String 1Nothing"},
        {"Dim n\nClass Node\nPublic nxt\nSub Class_Terminate()\nn = n + 1\nEnd Sub\nEnd Class\n"
         "Function Main()\nSet head = Nothing\nFor i = 1 To 50000\nSet e = New Node\nSet e.nxt = head\nSet head = e\nNext\n"
         "Set e = Nothing\nSet head = Nothing\nMain = n\nEnd Function",
         "Long 50000"},
    };
    checkPrograms(programs, std::size(programs));
}

TEST(Class, CompileErrors)
{
    const struct {
        const char *code;
        qint32 number;
    } cases[] = {
        {"Class A\nPublic Default Property Get X()\nEnd Property\nPublic Default Function Y()\nEnd Function\nEnd Class", 1052},
        {"Class A\nProperty Let X()\nEnd Property\nEnd Class", 1054},
        {"Class A\nSub Class_Initialize(x)\nEnd Sub\nEnd Class", 1053},
        {"Class A\nPublic Default Property Let X(v)\nEnd Property\nEnd Class", 1058},
        {"Class A\nDim x\nSub X()\nEnd Sub\nEnd Class", 1041},
        {"Sub F()\nSet x = Me\nEnd Sub", 1037},
    };
    for (const auto &c : cases) {
        Script::ScriptHost host;
        EXPECT_FALSE(host.AddCode(crlf(QString::fromUtf8(c.code)))) << c.code;
        EXPECT_EQ(host.Error().Number, c.number) << c.code;
    }
}
