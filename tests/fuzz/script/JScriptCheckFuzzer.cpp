// Feeds arbitrary text to the JScript syntax check: it accepts the text or reports a compile
// error, never runs the text's code, and leaves the host usable.
#include "platform/script/Coerce.h"
#include "platform/script/ScriptHost.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace {

Script::ScriptHost *host;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    host = new Script::ScriptHost;
    std::atexit([] { delete host; });   // before the leak check at exit, after the last input
    host->setTimeLimit(std::chrono::milliseconds(2000));
    if (!host->setLanguage(QStringLiteral("JScript"))
        || !host->AddCode(QStringLiteral("var ran = 0; function Ran() { return ran; }")))
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Whatever the text holds, checking it must not run it: a run would change `ran`.
    const QString code = QStringLiteral("ran = 1;\n")
                         + QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!host->CheckSyntax(code) && (host->Error().Number != 1002 || host->Error().Line < 1))
        __builtin_trap();
    if (Script::toString(host->Run(QStringLiteral("Ran"))) != QStringLiteral("0"))
        __builtin_trap();
    return 0;
}
