// Our VBScript against the machine's python3, side by side: recursive Fibonacci(27), a
// 2,000,000-iteration loop of arithmetic and string concatenation, and compiling a 5,000-line
// block (against python's compile() of an equivalent file). python3 times its own work, so its
// start-up is not counted; without python3 only our side runs.
#include "bench/support/Comparison.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptHost.h"

#include <QCoreApplication>
#include <QProcess>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Script;

namespace {

const QString VbFib = QStringLiteral(
    "Function Fib(n)\r\n"
    "  If n < 2 Then\r\n"
    "    Fib = n\r\n"
    "  Else\r\n"
    "    Fib = Fib(n - 1) + Fib(n - 2)\r\n"
    "  End If\r\n"
    "End Function");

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
        code += QStringLiteral("Function F%1(a, b)\r\n").arg(i);
        code += QStringLiteral("  If a > b Then F%1 = a * 2 + b Else F%1 = b - a & \"x\"\r\n").arg(i);
        code += QStringLiteral("  For k = 1 To 10: a = a + Len(\"abc\") Mod 3: Next\r\n");
        code += QStringLiteral("  F%1 = F%1 + a\r\n").arg(i);
        code += QStringLiteral("End Function\r\n");
    }
    return code;
}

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

// The distribution's python3, named in the report; empty when it is not installed.
QString python3()
{
    static const QString path = QStringLiteral("/usr/bin/python3");
    return QFileInfo(path).isExecutable() ? path : QString();
}

// Runs a python script that prints "<seconds> <result>"; the seconds, or -1 on failure.
double runPython(const char *script)
{
    QProcess p;
    p.start(python3(), {QStringLiteral("-c"), QString::fromUtf8(script)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    return parts.isEmpty() ? -1 : parts[0].toDouble();
}

void BM_VBScript_Fib27(benchmark::State &state)
{
    ScriptHost host;
    if (!host.AddCode(VbFib))
        state.SkipWithError("compile failed");
    for (auto _ : state) {
        const Variant r = host.Run(QStringLiteral("Fib"), {Variant(27)});
        if (toLong(r) != 196418)
            state.SkipWithError("wrong result");
    }
}

void BM_VBScript_Loop2M(benchmark::State &state)
{
    ScriptHost host;
    if (!host.AddCode(VbLoop))
        state.SkipWithError("compile failed");
    for (auto _ : state) {
        const Variant r = host.Run(QStringLiteral("Work"));
        if (host.Error().Number != 0)
            state.SkipWithError("script failed");
        benchmark::DoNotOptimize(r);
    }
}

void BM_VBScript_Compile5000Lines(benchmark::State &state)
{
    const QString code = vbBlock();
    ScriptHost host;
    for (auto _ : state) {
        if (!host.CheckSyntax(code))
            state.SkipWithError("compile failed");
    }
}

void pythonBenchmark(benchmark::State &state, const char *script)
{
    for (auto _ : state) {
        const double seconds = runPython(script);
        if (seconds < 0) {
            state.SkipWithError("python3 failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Python3_Fib27(benchmark::State &state) { pythonBenchmark(state, PyFib); }
void BM_Python3_Loop2M(benchmark::State &state) { pythonBenchmark(state, PyLoop); }
void BM_Python3_Compile5000Lines(benchmark::State &state) { pythonBenchmark(state, PyCompile); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (python3().isEmpty()) {
        std::printf("/usr/bin/python3 not found: nothing to compare with.\n");
        return 0;
    }
    Bench::compareTime("VBScript vs /usr/bin/python3: Fib(27)", 1.0, BM_VBScript_Fib27,
                       Bench::Side::manualTime(BM_Python3_Fib27));
    Bench::compareTime("VBScript vs /usr/bin/python3: 2,000,000-step loop", 1.0, BM_VBScript_Loop2M,
                       Bench::Side::manualTime(BM_Python3_Loop2M));
    Bench::compareTime("VBScript vs /usr/bin/python3: compile 5,000 lines", 1.0, BM_VBScript_Compile5000Lines,
                       Bench::Side::manualTime(BM_Python3_Compile5000Lines));
    return Bench::run(argc, argv);
}
