// Feeds arbitrary text to the VBScript compiler through the host's syntax check: it accepts the
// text or reports a compile error with its place, and never crashes or runs anything.
#include "platform/script/ScriptHost.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString code = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Script::ScriptHost host;
    if (host.CheckSyntax(code)) {
        if (host.Error().Number != 0)
            __builtin_trap();
        return 0;
    }
    const Script::ScriptError &error = host.Error();
    if (error.Number < 1001 || error.Number > 1058 || error.Line < 1 || error.Column < 0
        || error.Description.isEmpty())
        __builtin_trap();
    return 0;
}
