#pragma once

#include "platform/script/Runtime.h"
#include "platform/script/ScriptErrors.h"
#include "platform/script/Variant.h"

#include <QString>
#include <chrono>
#include <span>

namespace Script {

// One language of a script host. Every member reports a failure by filling `error` and
// returning false; nothing is thrown to the caller.
class ScriptEngine {
public:
    virtual ~ScriptEngine() = default;

    // Compiles a block and runs its global code; its procedures replace earlier ones.
    [[nodiscard]] virtual bool addCode(const QString &code, ScriptError &error) = 0;
    // Compiles a block without running anything or keeping anything.
    [[nodiscard]] virtual bool checkSyntax(const QString &code, ScriptError &error) = 0;
    [[nodiscard]] virtual bool run(const QString &name, std::span<const Variant> args, Variant &result, ScriptError &error) = 0;

    virtual void setTimeLimit(std::chrono::milliseconds limit) = 0;
    virtual void setMaxDepth(qint32 depth) = 0;
    virtual void setServices(const HostServices &services) = 0;
};

// The text of a 1-based line of a block (CR LF, LF or CR end a line).
QString sourceLine(const QString &code, qint32 line);

} // namespace Script
