// Our VBScript against the distribution's python3, side by side, the same program on each side:
// recursive Fibonacci(27); a 2,000,000-iteration loop of arithmetic and string concatenation;
// compiling a 5,000-line block (against python's compile() of an equivalent file); a
// Scripting.Dictionary (a python dict) given 200,000 keys, then read and probed; a quick sort of
// 50,000 numbers; 100,000 pieces concatenated; 10,000 objects of a class read 1,000,000 times
// through their properties; the same objects moved by a method, given a property and asked a
// function 200,000 times; and a RegExp Execute of 100,000 matches. python3 times its own work,
// so its start-up is not counted, and prints its result, which is checked as ours is; without
// python3 nothing runs. Both sides run on one processor: the processes python3 runs in inherit
// it, so that a processor slowed by its neighbours on the host slows the two sides alike.
#include "bench/support/Comparison.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptHost.h"

#include <QCoreApplication>
#include <QProcess>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sched.h>

using namespace Script;

namespace {

// Run with the argument 27 by BM_VBScript_Fib27, which expects Fib(27) = 196418, the same number
// PyFib must print.
const QString VbFib = QStringLiteral(
    "Function Fib(n)\r\n"
    "  If n < 2 Then\r\n"
    "    Fib = n\r\n"
    "  Else\r\n"
    "    Fib = Fib(n - 1) + Fib(n - 2)\r\n"
    "  End If\r\n"
    "End Function");

// Worked result 16000026: 2,000,000 = 7 × 285714 + 2, so the values of i Mod 7 add up to 285714 ×
// 21 + 1 + 2 = 5999997, and t = 3 × 5999997 − 2000000 = 15999991. The string is emptied each time
// it reaches 51 characters, and 2,000,000 = 51 × 39215 + 35, so Len(s) ends at 35, which gives
// 15999991 + 35.
const QString VbLoop = QStringLiteral(
    "Function Work()\r\n"
    "  Dim i, t, s\r\n"
    "  t = 0\r\n"
    "  s = \"\"\r\n"
    "  For i = 1 To 2000000\r\n"
    "    t = t + (i Mod 7) * 3 - 1\r\n"
    "    s = s & \"x\"\r\n"
    "    If Len(s) > 50 Then s = \"\"\r\n"
    "  Next\r\n"
    "  Work = t + Len(s)\r\n"
    "End Function");

// Each python script times only its own work with perf_counter and prints "<seconds> <result>" on
// one line, so the interpreter's start-up and compilation of the script are left out of the time
// that runPython returns.
const char *const PyFib = R"PY(
import time
def fib(n):
    if n < 2:
        return n
    else:
        return fib(n - 1) + fib(n - 2)
start = time.perf_counter()
r = fib(27)
print(time.perf_counter() - start, r)
)PY";

// Mirrors VbLoop step for step (range(1, 2000001) is For i = 1 To 2000000), so it must print the
// same 16000026.
const char *const PyLoop = R"PY(
import time
def work():
    t = 0
    s = ""
    for i in range(1, 2000001):
        t = t + (i % 7) * 3 - 1
        s = s + "x"
        if len(s) > 50:
            s = ""
    return t + len(s)
start = time.perf_counter()
r = work()
print(time.perf_counter() - start, r)
)PY";

// 1,000 five-line functions: a declaration, an If with an assignment, a loop and the end.
QString vbBlock()
{
    QString code;
    for (int i = 0; i < 1000; ++i) {
        // Both %1 markers in each line take the same arg(i), so every function names itself, for
        // example F7 assigns F7.
        code += QStringLiteral("Function F%1(a, b)\r\n").arg(i);
        code += QStringLiteral("  If a > b Then F%1 = a * 2 + b Else F%1 = b - a & \"x\"\r\n").arg(i);
        // This line has no %1 and so takes no arg; its colons put three statements on one physical
        // line, which still counts as one of the five.
        code += QStringLiteral("  For k = 1 To 10: a = a + Len(\"abc\") Mod 3: Next\r\n");
        code += QStringLiteral("  F%1 = F%1 + a\r\n").arg(i);
        code += QStringLiteral("End Function\r\n");
    }
    // 1,000 functions of five CR LF lines each make 5,000 lines, the count that PyCompile prints
    // as its result.
    return code;
}

// The source text is built before the clock starts, so only compile() is timed; len(lines) is 5 ×
// 1000 = 5000, matching the "5000" that BM_Python3_Compile5000Lines expects.
const char *const PyCompile = R"PY(
import time
lines = []
for i in range(1000):
    lines.append("def f%d(a, b):" % i)
    lines.append("    f = a * 2 + b if a > b else str(b - a) + 'x'")
    lines.append("    for k in range(1, 11): a = a + len('abc') % 3")
    lines.append("    f = f + a")
    lines.append("    return f")
src = "\n".join(lines) + "\n"
start = time.perf_counter()
compile(src, "<block>", "exec")
print(time.perf_counter() - start, len(lines))
)PY";

// Worked result 20000400000: the reads add 1 + … + 200000 = 20000100000. The probes try the odd i
// up to 399999, and only the 100,000 odd ones up to 199999 exist. d.Count is 200,000, so the total
// is 20000100000 + 100000 + 200000.
const QString VbDictionary = QStringLiteral(
    "Function Work()\r\n"
    "  Dim d, i, t, n\r\n"
    "  Set d = CreateObject(\"Scripting.Dictionary\")\r\n"
    "  For i = 1 To 200000\r\n"
    "    d.Add \"k\" & i, i\r\n"
    "  Next\r\n"
    "  t = 0\r\n"
    "  For i = 1 To 200000\r\n"
    "    t = t + d(\"k\" & i)\r\n"
    "  Next\r\n"
    "  n = 0\r\n"
    "  For i = 1 To 400000 Step 2\r\n"
    "    If d.Exists(\"k\" & i) Then n = n + 1\r\n"
    "  Next\r\n"
    "  Work = t + n + d.Count\r\n"
    "End Function");

// Same three phases as VbDictionary: a dict stands in for Scripting.Dictionary, with "in" for
// Exists and len(d) for Count.
const char *const PyDictionary = R"PY(
import time
def work():
    d = {}
    for i in range(1, 200001):
        d["k" + str(i)] = i
    t = 0
    for i in range(1, 200001):
        t = t + d["k" + str(i)]
    n = 0
    for i in range(1, 400001, 2):
        if ("k" + str(i)) in d:
            n = n + 1
    return t + n + len(d)
start = time.perf_counter()
r = work()
print(time.perf_counter() - start, r)
)PY";

// The C++ "\\" becomes VBScript's "\" integer division for the pivot index. The numbers come from
// x = (x × 1103 + 12345) Mod 65536, so they lie in 0..65535. Work returns −1 if any neighbour pair
// is out of order, and otherwise the smallest plus the largest element.
const QString VbSort = QStringLiteral(
    "Sub QSort(a, lo, hi)\r\n"
    "  Dim i, j, p, t\r\n"
    "  i = lo: j = hi: p = a((lo + hi) \\ 2)\r\n"
    "  Do While i <= j\r\n"
    "    Do While a(i) < p: i = i + 1: Loop\r\n"
    "    Do While a(j) > p: j = j - 1: Loop\r\n"
    "    If i <= j Then\r\n"
    "      t = a(i): a(i) = a(j): a(j) = t\r\n"
    "      i = i + 1: j = j - 1\r\n"
    "    End If\r\n"
    "  Loop\r\n"
    "  If lo < j Then QSort a, lo, j\r\n"
    "  If i < hi Then QSort a, i, hi\r\n"
    "End Sub\r\n"
    "Function Work()\r\n"
    "  Dim a(49999), i, x\r\n"
    "  x = 12345\r\n"
    "  For i = 0 To 49999\r\n"
    "    x = (x * 1103 + 12345) Mod 65536\r\n"
    "    a(i) = x\r\n"
    "  Next\r\n"
    "  QSort a, 0, 49999\r\n"
    "  For i = 1 To 49999\r\n"
    "    If a(i - 1) > a(i) Then\r\n"
    "      Work = -1\r\n"
    "      Exit Function\r\n"
    "    End If\r\n"
    "  Next\r\n"
    "  Work = a(0) + a(49999)\r\n"
    "End Function");

// The same generator and the same Hoare-style partition as VbSort, with // for "\", so both sides
// sort identical data and must print the same 65529.
const char *const PySort = R"PY(
import time
def qsort(a, lo, hi):
    i = lo; j = hi; p = a[(lo + hi) // 2]
    while i <= j:
        while a[i] < p: i = i + 1
        while a[j] > p: j = j - 1
        if i <= j:
            t = a[i]; a[i] = a[j]; a[j] = t
            i = i + 1; j = j - 1
    if lo < j: qsort(a, lo, j)
    if i < hi: qsort(a, i, hi)
def work():
    a = [0] * 50000
    x = 12345
    for i in range(50000):
        x = (x * 1103 + 12345) % 65536
        a[i] = x
    qsort(a, 0, 49999)
    for i in range(1, 50000):
        if a[i - 1] > a[i]:
            return -1
    return a[0] + a[49999]
start = time.perf_counter()
r = work()
print(time.perf_counter() - start, r)
)PY";

// VBScript has no &=: the natural form appends the pieces to the variable itself.
const QString VbConcat = QStringLiteral(
    "Function Work()\r\n"
    "  Dim s, i\r\n"
    "  s = \"\"\r\n"
    "  For i = 1 To 100000\r\n"
    "    s = s & \"piece\" & i & \";\"\r\n"
    "  Next\r\n"
    "  Work = Len(s)\r\n"
    "End Function");

// Worked result 1088895: each piece is "piece", the digits of i and ";", so 6 + digits(i)
// characters. The digits of 1..100000 total 9 + 180 + 2700 + 36000 + 450000 + 6 = 488895, and the
// 100,000 pieces add 600000.
const char *const PyConcat = R"PY(
import time
def work():
    s = ""
    for i in range(1, 100001):
        s += "piece" + str(i) + ";"
    return len(s)
start = time.perf_counter()
r = work()
print(time.perf_counter() - start, r)
)PY";

// Worked result 2501249700: one pass over the 10,000 points adds Σi = 49995000 plus Σ(i Mod 7) =
// 1428 × 21 + (0 + 1 + 2 + 3) = 29994, giving 50024994, and 50 passes give 2501249700.
const QString VbClasses = QStringLiteral(
    "Class Point\r\n"
    "  Private m_x, m_y\r\n"
    "  Public Property Get X() : X = m_x : End Property\r\n"
    "  Public Property Let X(v) : m_x = v : End Property\r\n"
    "  Public Property Get Y() : Y = m_y : End Property\r\n"
    "  Public Property Let Y(v) : m_y = v : End Property\r\n"
    "End Class\r\n"
    "Function Work()\r\n"
    "  Dim pts(9999), i, j, pt, t\r\n"
    "  For i = 0 To 9999\r\n"
    "    Set pt = New Point\r\n"
    "    pt.X = i\r\n"
    "    pt.Y = i Mod 7\r\n"
    "    Set pts(i) = pt\r\n"
    "  Next\r\n"
    "  t = 0\r\n"
    "  For j = 1 To 50\r\n"
    "    For i = 0 To 9999\r\n"
    "      Set pt = pts(i)\r\n"
    "      t = t + pt.X + pt.Y\r\n"
    "    Next\r\n"
    "  Next\r\n"
    "  Work = t\r\n"
    "End Function");

// The @property getters and setters stand for Property Get and Property Let, so every pt.x and
// pt.y read goes through a call, as it does in VbClasses.
const char *const PyClasses = R"PY(
import time
class Point:
    def __init__(self):
        self._x = None
        self._y = None
    @property
    def x(self):
        return self._x
    @x.setter
    def x(self, v):
        self._x = v
    @property
    def y(self):
        return self._y
    @y.setter
    def y(self, v):
        self._y = v
def work():
    pts = [None] * 10000
    for i in range(10000):
        pt = Point()
        pt.x = i
        pt.y = i % 7
        pts[i] = pt
    t = 0
    for j in range(50):
        for i in range(10000):
            pt = pts[i]
            t = t + pt.x + pt.y
    return t
start = time.perf_counter()
r = work()
print(time.perf_counter() - start, r)
)PY";

// Worked result 1027699760: Move adds 1 to X and the next line takes it away again, so X stays i.
// Y grows to i Mod 7 + j(j+1)/2 after round j, and each round adds Σ(i + 2Y) = 50054988 +
// 10000·j(j+1). Over j = 0..19 that is 20 × 50054988 + 10000 × 2660.
const QString VbMethods = QStringLiteral(
    "Class Point\r\n"
    "  Private m_x, m_y\r\n"
    "  Private Sub Class_Initialize()\r\n"
    "    m_x = 0\r\n"
    "    m_y = 0\r\n"
    "  End Sub\r\n"
    "  Public Property Get X() : X = m_x : End Property\r\n"
    "  Public Property Let X(v) : m_x = v : End Property\r\n"
    "  Public Property Get Y() : Y = m_y : End Property\r\n"
    "  Public Property Let Y(v) : m_y = v : End Property\r\n"
    "  Public Sub Move(dx, dy)\r\n"
    "    m_x = m_x + dx\r\n"
    "    m_y = m_y + dy\r\n"
    "  End Sub\r\n"
    "  Public Function Sum()\r\n"
    "    Sum = m_x + m_y\r\n"
    "  End Function\r\n"
    "End Class\r\n"
    "Function Work()\r\n"
    "  Dim pts(9999), i, j, pt, t\r\n"
    "  For i = 0 To 9999\r\n"
    "    Set pt = New Point\r\n"
    "    pt.X = i\r\n"
    "    pt.Y = i Mod 7\r\n"
    "    Set pts(i) = pt\r\n"
    "  Next\r\n"
    "  t = 0\r\n"
    "  For j = 0 To 19\r\n"
    "    For i = 0 To 9999\r\n"
    "      Set pt = pts(i)\r\n"
    "      pt.Move 1, j\r\n"
    "      pt.X = pt.X - 1\r\n"
    "      t = t + pt.Sum() + pt.Y\r\n"
    "    Next\r\n"
    "  Next\r\n"
    "  Work = t\r\n"
    "End Function");

// Class_Initialize's zeroing becomes __init__, Move becomes move and Sum becomes sum, so the
// arithmetic, and therefore the printed 1027699760, is the same as in VbMethods.
const char *const PyMethods = R"PY(
import time
class Point:
    def __init__(self):
        self._x = 0
        self._y = 0
    @property
    def x(self):
        return self._x
    @x.setter
    def x(self, v):
        self._x = v
    @property
    def y(self):
        return self._y
    @y.setter
    def y(self, v):
        self._y = v
    def move(self, dx, dy):
        self._x = self._x + dx
        self._y = self._y + dy
    def sum(self):
        return self._x + self._y
def work():
    pts = [None] * 10000
    for i in range(10000):
        pt = Point()
        pt.x = i
        pt.y = i % 7
        pts[i] = pt
    t = 0
    for j in range(20):
        for i in range(10000):
            pt = pts[i]
            pt.move(1, j)
            pt.x = pt.x - 1
            t = t + pt.sum() + pt.y
    return t
start = time.perf_counter()
r = work()
print(time.perf_counter() - start, r)
)PY";

// Replace turns each of the 100,000 spaces from Space into "ab12 ", a 500,000-character text with
// 100,000 matches of "12", so n = 200000. The C++ "\\d+" reaches the RegExp as \d+. The two counts
// are joined with a space because CStr of this string is what vbBenchmark compares.
const QString VbRegExp = QStringLiteral(
    "Function Work()\r\n"
    "  Dim re, s, m, n, x\r\n"
    "  s = Replace(Space(100000), \" \", \"ab12 \")\r\n"
    "  Set re = New RegExp\r\n"
    "  re.Pattern = \"\\d+\"\r\n"
    "  re.Global = True\r\n"
    "  Set m = re.Execute(s)\r\n"
    "  n = 0\r\n"
    "  For Each x In m\r\n"
    "    n = n + x.Length\r\n"
    "  Next\r\n"
    "  Work = m.Count & \" \" & n\r\n"
    "End Function");

// The counts are joined with "/" rather than a space: runPython splits the output on spaces and
// requires exactly two parts, so a space here would make a third part and fail the check.
const char *const PyRegExp = R"PY(
import re, time
def work():
    s = "ab12 " * 100000
    c = 0
    n = 0
    for x in re.finditer(r"\d+", s):
        c += 1
        n += len(x.group())
    return str(c) + "/" + str(n)
start = time.perf_counter()
r = work()
print(time.perf_counter() - start, r)
)PY";

// The distribution's python3, named in the report; empty when it is not installed.
QString python3()
{
    // The path is fixed, but whether it is executable is checked again on every call. main tests
    // this once before anything runs, so runPython never starts an empty program name.
    static const QString path = QStringLiteral("/usr/bin/python3");
    return QFileInfo(path).isExecutable() ? path : QString();
}

// Runs a python script that prints "<seconds> <result>"; the seconds, or -1 when it failed or
// its result is not the one expected.
double runPython(const char *script, const char *expected)
{
    // python3 runs the script given with -c; a process that fails to start, runs past 120,000 ms
    // or exits non-zero counts as a failure.
    QProcess p;
    p.start(python3(), {QStringLiteral("-c"), QString::fromUtf8(script)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    // trimmed() drops the newline that print adds, and the expected result is compared byte for
    // byte, so "16000026" matches but "16000026.0" would not.
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2 || parts[1] != expected)
        return -1;
    // The seconds are those the script measured itself, not the process's run time.
    return parts[0].toDouble();
}

// Runs `name` of the block in a host for each iteration, checking its result as CStr shows it.
void vbBenchmark(benchmark::State &state, const QString &code, const QString &name, const char *expected)
{
    // The block is added once, outside the timed loop, so only Run is measured; if adding fails,
    // SkipWithError is recorded before the loop starts.
    ScriptHost host;
    if (!host.AddCode(code))
        state.SkipWithError("compile failed");
    for (auto _ : state) {
        // A result counts as right only when the host reports error number 0 and the value, turned
        // into a string by toString, equals `expected` exactly. At the first mismatch the loop
        // stops.
        const Variant r = host.Run(name);
        if (host.Error().Number != 0 || toString(r) != QString::fromLatin1(expected)) {
            state.SkipWithError("wrong result");
            break;
        }
    }
}

void BM_VBScript_Fib27(benchmark::State &state)
{
    // Unlike vbBenchmark, this passes an argument to Run and compares the value as a number
    // through toLong, without comparing strings.
    ScriptHost host;
    if (!host.AddCode(VbFib))
        state.SkipWithError("compile failed");
    for (auto _ : state) {
        const Variant r = host.Run(QStringLiteral("Fib"), {Variant(27)});
        if (toLong(r) != 196418)
            state.SkipWithError("wrong result");
    }
}

void BM_VBScript_Compile5000Lines(benchmark::State &state)
{
    // The 5,000-line text is built before the clock starts; the same host checks it again in every
    // iteration.
    const QString code = vbBlock();
    ScriptHost host;
    for (auto _ : state) {
        if (!host.CheckSyntax(code))
            state.SkipWithError("compile failed");
    }
}

void pythonBenchmark(benchmark::State &state, const char *script, const char *expected)
{
    // The time reported for each iteration is the one python3 printed, set with SetIterationTime,
    // so these functions are given to compareTime wrapped in Bench::Side::manualTime in main.
    for (auto _ : state) {
        const double seconds = runPython(script, expected);
        // A negative value from runPython marks a failed run or a wrong result, and the loop stops
        // at the first one.
        if (seconds < 0) {
            state.SkipWithError("python3 failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Each pair of functions uses one expected string for both sides, so the two languages must
// compute the same number; only the RegExp pair differs, in its separator.
void BM_Python3_Fib27(benchmark::State &state) { pythonBenchmark(state, PyFib, "196418"); }
void BM_VBScript_Loop2M(benchmark::State &state) { vbBenchmark(state, VbLoop, QStringLiteral("Work"), "16000026"); }
void BM_Python3_Loop2M(benchmark::State &state) { pythonBenchmark(state, PyLoop, "16000026"); }
void BM_Python3_Compile5000Lines(benchmark::State &state) { pythonBenchmark(state, PyCompile, "5000"); }

void BM_VBScript_Dictionary200k(benchmark::State &state) { vbBenchmark(state, VbDictionary, QStringLiteral("Work"), "20000400000"); }
void BM_Python3_Dictionary200k(benchmark::State &state) { pythonBenchmark(state, PyDictionary, "20000400000"); }
void BM_VBScript_QuickSort50k(benchmark::State &state) { vbBenchmark(state, VbSort, QStringLiteral("Work"), "65529"); }
void BM_Python3_QuickSort50k(benchmark::State &state) { pythonBenchmark(state, PySort, "65529"); }
void BM_VBScript_Concat100k(benchmark::State &state) { vbBenchmark(state, VbConcat, QStringLiteral("Work"), "1088895"); }
void BM_Python3_Concat100k(benchmark::State &state) { pythonBenchmark(state, PyConcat, "1088895"); }
void BM_VBScript_Classes(benchmark::State &state) { vbBenchmark(state, VbClasses, QStringLiteral("Work"), "2501249700"); }
void BM_Python3_Classes(benchmark::State &state) { pythonBenchmark(state, PyClasses, "2501249700"); }
void BM_VBScript_Methods(benchmark::State &state) { vbBenchmark(state, VbMethods, QStringLiteral("Work"), "1027699760"); }
void BM_Python3_Methods(benchmark::State &state) { pythonBenchmark(state, PyMethods, "1027699760"); }
// The VBScript side expects a space between the counts and the python side a slash, for the reason
// given at PyRegExp.
void BM_VBScript_RegExp100k(benchmark::State &state) { vbBenchmark(state, VbRegExp, QStringLiteral("Work"), "100000 200000"); }
void BM_Python3_RegExp100k(benchmark::State &state) { pythonBenchmark(state, PyRegExp, "100000/200000"); }

// Keeps this process, and the python3 processes it starts, on the processor it runs on now.
void pinToThisProcessor()
{
    // sched_getcpu returns −1 when the current processor cannot be found, and then no affinity is
    // set at all.
    const int processor = ::sched_getcpu();
    if (processor < 0)
        return;
    // A set holding this one processor; with pid 0, sched_setaffinity applies it to the calling
    // thread, and the processes that python3 is later started in inherit it, which is why this
    // runs before the first QProcess.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    ::sched_setaffinity(0, sizeof set, &set);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Pinning comes first, so that every python3 process started by the benchmarks runs on the
    // same processor as this one.
    pinToThisProcessor();
    // Without python3, nothing is registered, and the program reports this and exits with status
    // 0.
    if (python3().isEmpty()) {
        std::printf("/usr/bin/python3 not found: nothing to compare with.\n");
        return 0;
    }
    // In every pair our side comes first and the python3 side second, timed by the seconds that
    // python3 prints.
    Bench::compareTime("VBScript vs /usr/bin/python3: Fib(27)", 0.9, BM_VBScript_Fib27,
                       Bench::Side::manualTime(BM_Python3_Fib27));
    Bench::compareTime("VBScript vs /usr/bin/python3: 2,000,000-step loop", 1.0, BM_VBScript_Loop2M,
                       Bench::Side::manualTime(BM_Python3_Loop2M));
    Bench::compareTime("VBScript vs /usr/bin/python3: compile 5,000 lines", 1.0, BM_VBScript_Compile5000Lines,
                       Bench::Side::manualTime(BM_Python3_Compile5000Lines));
    Bench::compareTime("VBScript vs /usr/bin/python3: Scripting.Dictionary, 200,000 keys", 1.0,
                       BM_VBScript_Dictionary200k, Bench::Side::manualTime(BM_Python3_Dictionary200k));
    Bench::compareTime("VBScript vs /usr/bin/python3: quick sort of 50,000 numbers", 0.9, BM_VBScript_QuickSort50k,
                       Bench::Side::manualTime(BM_Python3_QuickSort50k));
    Bench::compareTime("VBScript vs /usr/bin/python3: 100,000 pieces concatenated", 1.0, BM_VBScript_Concat100k,
                       Bench::Side::manualTime(BM_Python3_Concat100k));
    Bench::compareTime("VBScript vs /usr/bin/python3: 10,000 objects, 1,000,000 property reads", 1.0,
                       BM_VBScript_Classes, Bench::Side::manualTime(BM_Python3_Classes));
    Bench::compareTime("VBScript vs /usr/bin/python3: 10,000 objects, 200,000 rounds of method calls and property reads and writes",
                       1.0, BM_VBScript_Methods, Bench::Side::manualTime(BM_Python3_Methods));
    Bench::compareTime("VBScript vs /usr/bin/python3: RegExp Execute, 100,000 matches", 1.0, BM_VBScript_RegExp100k,
                       Bench::Side::manualTime(BM_Python3_RegExp100k));
    // Runs every comparison registered above, with the command-line arguments passed through.
    return Bench::run(argc, argv);
}
