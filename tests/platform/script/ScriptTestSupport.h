#pragma once

#include "platform/script/Coerce.h"
#include "platform/script/ScriptHost.h"
#include "tests/support/ComErrorTesting.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/resource.h>

namespace Script {

inline void PrintTo(const Variant &v, std::ostream *os)
{
    *os << typeName(v).toStdString();
    if (!v.isNull() && !v.isArray() && !v.isObject())
        *os << " " << toString(v).toStdString();
}

} // namespace Script


namespace ScriptTest {

// The highest resident set the process has had so far, in bytes.
inline qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

// Adds `code` to a fresh VBScript host and runs Main without arguments; the result as
// "<TypeName> <CStr>" (or the error as "error <number>") so that tables can state both.
inline QString evalMain(const QString &code, Script::ScriptHost *useHost = nullptr)
{
    Script::ScriptHost local;
    Script::ScriptHost &host = useHost ? *useHost : local;
    if (!host.AddCode(code))
        return QStringLiteral("error %1").arg(host.Error().Number);
    const Script::Variant v = host.Run(QStringLiteral("Main"));
    if (host.Error().Number != 0)
        return QStringLiteral("error %1").arg(host.Error().Number);
    if (v.isNull() || v.isArray() || v.isObject())
        return Script::typeName(v);
    return Script::typeName(v) + u' ' + Script::toString(v);
}

// How Main fails: "<number> line <line>: <description>" (or "ok" when it does not).
inline QString errorOfMain(const QString &code)
{
    Script::ScriptHost host;
    if (host.AddCode(code))
        host.Run(QStringLiteral("Main"));
    const Script::ScriptError &e = host.Error();
    if (e.Number == 0)
        return QStringLiteral("ok");
    return QStringLiteral("%1 line %2: %3").arg(e.Number).arg(e.Line).arg(e.Description);
}

// The value of one VBScript expression, as evalMain shows it.
inline QString evalExpr(const QString &expression)
{
    return evalMain(QStringLiteral("Function Main()\r\nMain = ") + expression + QStringLiteral("\r\nEnd Function"));
}

struct Program {
    const char *code;       // a block defining Main(), lines ending in \n
    const char *expected;   // as evalMain shows it
};

// Runs each program in a fresh host and compares what Main returns.
inline void checkPrograms(const Program *programs, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        QString code = QString::fromUtf8(programs[i].code);
        code.replace(u'\n', QStringLiteral("\r\n"));
        EXPECT_EQ(evalMain(code), QString::fromUtf8(programs[i].expected)) << programs[i].code;
    }
}

} // namespace ScriptTest
